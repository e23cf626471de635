#include "platform/forms/labels.h"
#include "platform/forms/text_room.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>

namespace platform {

Label::Label(const QString &caption, QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    // QLabel measures a label that never held a text as an empty box lower than a line, and one
    // whose text was emptied as one empty line; a caption, even empty, always measures as a line,
    // so that the places a window's layouts give never depend on whether its load wrote a text.
    setText(QStringLiteral(" "));
    SetCaption(caption);
}

QString WithoutAccessKeys(const QString &caption)
{
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

void Label::SetCaption(const QString &caption)
{
    caption_ = caption;
    shown_ = WithoutAccessKeys(caption);
    // QLabel reads the marks only when it has a buddy; without one it holds the caption as it
    // reads, so that it measures it so, and the label draws the marks itself.
    setText(buddy() ? caption : shown_);
    updateToolTip();
}

void Label::SetPlainText(const QString &text)
{
    caption_ = text;
    shown_ = text;
    setText(text);
    updateToolTip();
}

bool Label::Shortened() const
{
    const QString &shown = shown_;
    if (shown.isEmpty())
        return false;
    const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    if (!wordWrap())
        return !FitsLines(fontMetrics(), shown, box.width());
    const QRect lines = fontMetrics().boundingRect(QRect(box.topLeft(), QSize(box.width(), 100000)),
                                                   Qt::TextWordWrap, shown);
    return lines.width() > box.width() || lines.height() > box.height();
}

void Label::updateToolTip()
{
    if (Shortened()) {
        setToolTip(shown_);
        ownToolTip_ = true;
    } else if (ownToolTip_) {
        setToolTip(QString());
        ownToolTip_ = false;
    }
}

void Label::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    updateToolTip();
}

void Label::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateToolTip();
}

void Label::paintEvent(QPaintEvent *event)
{
    const bool shortened = Shortened();
    // QLabel draws a caption with no access key, or one whose buddy it knows.
    const bool plain = shown_ == caption_ || buddy();
    if (!shortened && plain) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    if (!shortened) {
        // The access key underlined, as QLabel draws it for a label with a buddy.
        QStyleOption option;
        option.initFrom(this);
        const int mnemonic = style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this)
                                 ? Qt::TextShowMnemonic
                                 : Qt::TextHideMnemonic;
        const int wrap = wordWrap() ? int(Qt::TextWordWrap) : 0;
        style()->drawItemText(&painter, box,
                              QStyle::visualAlignment(layoutDirection(), alignment()) | mnemonic
                                  | wrap,
                              palette(), isEnabled(), caption_, foregroundRole());
        return;
    }
    const QFontMetrics metrics = fontMetrics();
    QString shown;
    if (wordWrap()) {
        // The lines that have room, the last one shortened with what follows it.
        QTextLayout layout(shown_, font());
        layout.beginLayout();
        int y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(box.width());
            const bool last = y + 2 * metrics.lineSpacing() > box.height();
            const QString rest = shown_.mid(line.textStart());
            if (last) {
                shown += OneLineShown(metrics, rest.simplified(), box.width());
                break;
            }
            shown += shown_.mid(line.textStart(), line.textLength()).trimmed() + QLatin1Char('\n');
            y += metrics.lineSpacing();
        }
        layout.endLayout();
    } else {
        shown = OneLineShown(metrics, shown_, box.width());
    }
    const int vertical = int(alignment() & Qt::AlignVertical_Mask);
    style()->drawItemText(&painter, box, Qt::AlignLeft | (wordWrap() ? Qt::AlignTop : vertical),
                          palette(), isEnabled(), shown, foregroundRole());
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

}   // namespace platform
