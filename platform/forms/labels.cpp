#include "platform/forms/labels.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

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
    updateToolTip();
}

bool Label::Shortened() const
{
    const QString shown = text();
    if (shown.isEmpty() || textFormat() == Qt::RichText)
        return false;
    const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    if (!wordWrap())
        return fontMetrics().size(0, shown).width() > box.width();
    const QRect lines = fontMetrics().boundingRect(QRect(box.topLeft(), QSize(box.width(), 100000)),
                                                   Qt::TextWordWrap, shown);
    return lines.width() > box.width() || lines.height() > box.height();
}

void Label::updateToolTip()
{
    if (Shortened()) {
        setToolTip(text());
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
    if (!Shortened()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QFontMetrics metrics = fontMetrics();
    QString shown;
    if (wordWrap()) {
        // The lines that have room, the last one shortened with what follows it.
        QTextLayout layout(text(), font());
        layout.beginLayout();
        int y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(box.width());
            const bool last = y + 2 * metrics.lineSpacing() > box.height();
            const QString rest = text().mid(line.textStart());
            if (last) {
                shown += metrics.elidedText(rest.simplified(), Qt::ElideRight, box.width());
                break;
            }
            shown += text().mid(line.textStart(), line.textLength()).trimmed()
                     + QLatin1Char('\n');
            y += metrics.lineSpacing();
        }
        layout.endLayout();
    } else {
        shown = metrics.elidedText(text(), Qt::ElideRight, box.width());
    }
    const int vertical = int(alignment() & Qt::AlignVertical_Mask);
    style()->drawItemText(&painter, box, Qt::AlignLeft | (wordWrap() ? Qt::AlignTop : vertical),
                          palette(), isEnabled(), shown, foregroundRole());
}

Frame::Frame(const QString &caption, QWidget *parent) : QGroupBox(caption, parent) {}

ProgressBar::ProgressBar(QWidget *parent) : QProgressBar(parent)
{
    setRange(0, 100);
    setValue(0);
}

} // namespace platform
