#include "platform/forms/buttons.h"

#include "platform/forms/control.h"

#include <QKeyEvent>

namespace platform {

CommandButton::CommandButton(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
    // Only the button marked Default answers Enter pressed elsewhere in the window (a box that
    // wants Enter gets it otherwise).
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &CommandButton::Click);
}

bool CommandButton::Visible() const { return ControlVisible(*this); }

void CommandButton::SetValue(bool pressed)
{
    if (pressed)
        click();
}

void CommandButton::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && event->modifiers() == Qt::NoModifier) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

CheckBox::CheckBox(const QString &caption, QWidget *parent) : QCheckBox(caption, parent)
{
    connect(this, &QCheckBox::toggled, this, &CheckBox::Click);
}

OptionButton::OptionButton(const QString &caption, QWidget *parent)
    : QRadioButton(caption, parent)
{
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            emit Click();
    });
}

void OptionButton::SetValue(bool on) { setChecked(on); }

} // namespace platform
