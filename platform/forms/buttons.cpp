#include "platform/forms/buttons.h"

#include "platform/forms/control.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace platform {
namespace {

// The button Enter presses is the one drawn as the default: the button that has the focus, or
// else the window's default button.
bool DrawnAsDefault(const QPushButton &button)
{
    if (button.hasFocus())
        return true;
    if (!button.isDefault())
        return false;
    const QWidget *focus = button.window()->focusWidget();
    return !(focus && focus != &button && qobject_cast<const CommandButton *>(focus));
}

// A command button whose caption is wider than the button, in a button tall enough for two
// lines, writes it on as many lines as it needs, centred, words kept whole. A caption that fits
// one line, or a button one line high, is drawn as any push button.
class CaptionWrap : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto *button = static_cast<CommandButton *>(watched);
        QStyleOptionButton option = button->StyleOption();
        const QStyle *style = button->style();
        const QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QFontMetrics m(button->font());
        const QString caption = option.text;
        if (m.size(Qt::TextShowMnemonic, caption).width() <= room.width()
            || room.height() < 2 * m.height() || !option.icon.isNull())
            return false;

        // The button as usual without its caption (bevel, pressed and focus look), then the
        // caption on its lines.
        option.text.clear();
        QPainter painter(button);
        style->drawControl(QStyle::CE_PushButton, &option, &painter, button);
        QRect lines = room;
        if (option.state & (QStyle::State_Sunken | QStyle::State_On))
            lines.translate(style->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, button),
                            style->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, button));
        int flags = Qt::AlignCenter | Qt::TextWordWrap;
        flags |= style->styleHint(QStyle::SH_UnderlineShortcut, &option, button)
                     ? Qt::TextShowMnemonic
                     : Qt::TextHideMnemonic;
        style->drawItemText(&painter, lines, flags, option.palette, button->isEnabled(), caption,
                            QPalette::ButtonText);
        return true;
    }
};

}   // namespace

CommandButton::CommandButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    // Only the button marked Default answers Enter pressed elsewhere in the window (a box that
    // wants Enter gets it otherwise).
    setAutoDefault(false);
    installEventFilter(new CaptionWrap(this));
    connect(this, &QPushButton::clicked, this, &CommandButton::Click);
}

bool CommandButton::Visible() const
{
    return ControlVisible(*this);
}

void CommandButton::SetValue(bool pressed)
{
    if (pressed)
        click();
}

void CommandButton::initStyleOption(QStyleOptionButton *option) const
{
    QPushButton::initStyleOption(option);
    if (DrawnAsDefault(*this))
        option->features |= QStyleOptionButton::DefaultButton;
    else
        option->features &= ~QStyleOptionButton::DefaultButton;
}

QStyleOptionButton CommandButton::StyleOption() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return option;
}

void CommandButton::focusInEvent(QFocusEvent *event)
{
    QPushButton::focusInEvent(event);
    RepaintDefaultButtons();
}

void CommandButton::focusOutEvent(QFocusEvent *event)
{
    QPushButton::focusOutEvent(event);
    RepaintDefaultButtons();
}

void CommandButton::RepaintDefaultButtons() const
{
    for (CommandButton *button : window()->findChildren<CommandButton *>())
        if (button != this && button->isDefault())
            button->update();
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

OptionButton::OptionButton(const QString &caption, QWidget *parent) : QRadioButton(caption, parent)
{
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            emit Click();
    });
}

void OptionButton::SetValue(bool on)
{
    setChecked(on);
}

}   // namespace platform

#include "buttons.moc"
