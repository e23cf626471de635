// The buttons of the windows, with the names the windows use: CommandButton (Click, Default,
// Cancel), CheckBox (Value 0/1) and OptionButton (Value, one of a frame's options at a time).
// Each raises Click when the user presses it, and also, as the original controls did, when the
// program changes its Value.
#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>

namespace platform {

class CommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit CommandButton(const QString &caption = QString(), QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    bool Visible() const;
    void SetVisible(bool visible) { setVisible(visible); }
    // Enter anywhere in the window presses the default button, unless the focus is on another
    // button; Escape presses the cancel button (see Form).
    bool Default() const { return isDefault(); }
    void SetDefault(bool on) { setDefault(on); }
    bool Cancel() const { return cancel_; }
    void SetCancel(bool on) { cancel_ = on; }
    // Presses the button from the program (nothing when it is disabled).
    void SetValue(bool pressed);
    // What the button hands the style to draw it.
    QStyleOptionButton StyleOption() const;

signals:
    void Click();

protected:
    // The button drawn as the default is the one Enter presses: this button while it has the
    // focus (the window's default button is then drawn as any other), else the default button.
    void initStyleOption(QStyleOptionButton *option) const override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void RepaintDefaultButtons() const;

    bool cancel_ = false;
};

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(const QString &caption = QString(), QWidget *parent = nullptr);

    // 0 unchecked, 1 checked.
    int Value() const { return isChecked() ? 1 : 0; }
    void SetValue(int value) { setChecked(value != 0); }
    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }

signals:
    void Click();
};

class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(const QString &caption = QString(), QWidget *parent = nullptr);

    // Setting one option of a container clears the others of the same container.
    bool Value() const { return isChecked(); }
    void SetValue(bool on);
    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }

signals:
    // The option became the chosen one, by the user or by the program.
    void Click();
};

}   // namespace platform
