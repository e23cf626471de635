// The plain controls of the windows, with the names the windows use: Label and Frame (a caption;
// "&" marks the access key, "&&" writes one "&") and ProgressBar (Min, Max, Value).
//
// A caption's access key shows underlined, with or without a buddy, as QLabel shows it for a
// label with one; the label measures the caption as it reads ("&Mot de passe:" is as wide as
// "Mot de passe:").
//
// A label never grows with its text: a caption with no room in the label's fixed box is shown
// shortened at its end with "…" (a centred or right-aligned one then starts at the left edge, so
// that no text loses both ends; a label that wraps its words shortens its last line) and shows
// whole, as it reads, in the label's tooltip.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>

namespace platform {

// A caption as it reads: without the "&" that marks its access key, "&&" as one "&".
QString WithoutAccessKeys(const QString &caption);

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(const QString &caption = QString(), QWidget *parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString &caption);
    // The control that the caption's access key gives the focus to; the key shows underlined.
    void SetBuddy(QWidget *control);

    // Shows `text` as it stands ("&" included), as a title or a name read from a file.
    void SetPlainText(const QString &text);

    // The caption has no room in the label's box and shows shortened.
    bool Shortened() const;

    // The label shows the user's own text (a piece label, an account name, a file name), which
    // may have no room and show shortened; a text the program writes itself must have room.
    bool UserText() const { return userText_; }
    void SetUserText(bool userText) { userText_ = userText; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateToolTip();

    QString caption_;
    QString shown_;             // the caption as it reads: differs when it marks an access key
    bool ownToolTip_ = false;   // the tooltip is the shortened caption's
    bool userText_ = false;
};

class Frame : public QGroupBox {
    Q_OBJECT
public:
    explicit Frame(const QString &caption = QString(), QWidget *parent = nullptr);

    QString Caption() const { return title(); }
    void SetCaption(const QString &caption) { setTitle(caption); }
};

class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget *parent = nullptr);

    int Min() const { return minimum(); }
    void SetMin(int value) { setMinimum(value); }
    int Max() const { return maximum(); }
    void SetMax(int value) { setMaximum(value); }
    int Value() const { return value(); }
    void SetValue(int value) { setValue(value); }
};

}   // namespace platform
