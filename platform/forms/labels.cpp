#include "platform/forms/labels.h"

namespace platform {

Label::Label(const QString &caption, QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    SetCaption(caption);
}

void Label::SetCaption(const QString &caption)
{
    caption_ = caption;
    // QLabel shows "&" as it stands unless it has a buddy: write the access key the same way
    // whether or not the label names a control.
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    setText(buddy() ? caption : shown);
}

void Label::SetBuddy(QWidget *control)
{
    setBuddy(control);
    SetCaption(caption_);
}

Frame::Frame(const QString &caption, QWidget *parent) : QGroupBox(caption, parent) {}

ProgressBar::ProgressBar(QWidget *parent) : QProgressBar(parent)
{
    setRange(0, 100);
    setValue(0);
}

} // namespace platform
