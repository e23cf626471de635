// The plain controls of the windows, with the names the windows use: Label and Frame (a caption;
// "&" marks the access key, "&&" writes one "&") and ProgressBar (Min, Max, Value).
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>

namespace platform {

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(const QString &caption = QString(), QWidget *parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString &caption);
    // The control that the caption's access key gives the focus to; the key shows underlined.
    void SetBuddy(QWidget *control);

private:
    QString caption_;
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

} // namespace platform
