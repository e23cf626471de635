/*
 * Implements PainterSurface's twip-based drawing and measuring on a QPainter, while subclasses
 * supply the measuring device, the painter and the resolution. Coordinates and pen widths in twips
 * are multiplied by dotsPerTwip before they reach the painter, and measured sizes in dots are
 * turned back into twips. Texts are measured through two font-metrics caches, one for measuring
 * and one for drawing, and each is rebuilt when its font or device changes. Lines are gathered in
 * held_ and drawn together by flushLines, which rectangles and texts call first so that the order
 * of painting is kept.
 */
#include "platform/print/painter_surface.h"

#include "platform/system/twips.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

namespace platform {

double PainterSurface::dotsPerTwip() const
{
    // Every coordinate and pen width of the drawing calls is multiplied by this factor, while
    // measurements divide by dotsPerInch and multiply by TwipsPerInch instead.
    return dotsPerInch() / TwipsPerInch;
}

namespace {

// Past this many different texts a cache starts again, so that a long print keeps a bounded size.
constexpr qsizetype MaxCachedTexts = 20000;

}   // namespace

void PainterSurface::TextCache::use(const QFont &f, const QPaintDevice *d)
{
    // A device can be replaced by another at the same address: its resolution is part of the key.
    const int r = d ? d->logicalDpiY() : 0;
    // Nothing is rebuilt when font, device and resolution all match and metrics exist; the first
    // call always builds, since metrics starts empty.
    if (metrics && d == device && r == dpi && f == font)
        return;
    font = f;
    device = d;
    dpi = r;
    // The cached widths are cleared along with the new metrics, because a width is only valid for
    // the metrics that measured it.
    metrics.emplace(f, d);
    widths.clear();
}

double PainterSurface::TextCache::width(const QString &text)
{
    auto it = widths.constFind(text);
    if (it != widths.constEnd())
        return *it;
    // A full cache is emptied whole rather than trimmed, then refilled from this text on.
    if (widths.size() >= MaxCachedTexts)
        widths.clear();
    // The width is in device dots; callers turn it into twips.
    return *widths.insert(text, metrics->horizontalAdvance(text));
}

double PainterSurface::TextWidth(const QString &text) const
{
    const QPaintDevice *dev = measureDevice();
    // An empty text measures zero without touching the cache, and so does any text when there is
    // no device to measure on.
    if (text.isEmpty() || !dev)
        return 0;
    measured_.use(Font(), dev);
    // Dots back to twips: 300 dots on a 600 dpi device is half an inch, that is 300 × TwipsPerInch
    // / 600.
    return measured_.width(text) * TwipsPerInch / dotsPerInch();
}

double PainterSurface::TextHeight(const QString &text) const
{
    const QPaintDevice *dev = measureDevice();
    if (!dev)
        return 0;
    measured_.use(Font(), dev);
    const QFontMetricsF &fm = *measured_.metrics;
    // One line's height per line of the text, as the original platform measures it.
    const qsizetype lines = text.count(QLatin1Char('\n')) + 1;
    return fm.height() * double(lines) * TwipsPerInch / dotsPerInch();
}

void PainterSurface::HeldLines::add(QLineF line)
{
    const bool level = line.y1() == line.y2();
    const bool upright = line.x1() == line.x2();
    // A diagonal line is held as it is and is never joined to another.
    if (!level && !upright) {
        lines.append(line);
        return;
    }
    // Same strokes either way round: level lines run rightwards, upright ones downwards.
    if ((level && line.x2() < line.x1()) || (upright && line.y2() < line.y1()))
        line = QLineF(line.p2(), line.p1());
    // Level and upright ends are kept apart, so a horizontal rule never lengthens a vertical one
    // that meets it at the same point.
    QHash<QPair<double, double>, int> &ends = level ? levelEnds : uprightEnds;
    const auto it = ends.constFind({line.x1(), line.y1()});
    int i = -1;
    if (it != ends.constEnd()) {
        i = *it;
        ends.erase(it);
        // The held line that ends where this one starts takes this line's end, and its old end
        // stops being a joining point: (0,0)-(10,0) followed by (10,0)-(20,0) leaves one line
        // (0,0)-(20,0).
        lines[i].setP2(line.p2());
    } else {
        i = int(lines.size());
        lines.append(line);
    }
    // The end of the new or lengthened line is where a later line can join; a later line ending at
    // the same point replaces this entry.
    ends.insert({line.x2(), line.y2()}, i);
}

void PainterSurface::HeldLines::clear()
{
    lines.clear();
    levelEnds.clear();
    uprightEnds.clear();
}

void PainterSurface::flushLines()
{
    if (held_.lines.isEmpty())
        return;
    QPainter *p = held_.painter;
    // On a painter that is no longer active the held lines are not drawn, but they are still
    // cleared below.
    if (p->isActive()) {
        // All held lines share the one pen recorded when they were added.
        p->setPen(QPen(held_.color, held_.width, Qt::SolidLine, Qt::SquareCap));
        p->setBrush(Qt::NoBrush);
        p->drawLines(held_.lines.constData(), int(held_.lines.size()));
    }
    held_.clear();
}

void PainterSurface::drawLine(double x1, double y1, double x2, double y2, const QColor &color,
                              double penTwips)
{
    QPainter *p = activePainter();
    if (!p)
        return;
    const double k = dotsPerTwip();
    const double width = penTwips * k;
    // A different painter, colour or width ends the run, and the held lines are drawn with their
    // own pen before this one is held.
    if (p != held_.painter || color != held_.color || width != held_.width) {
        flushLines();
        held_.painter = p;
        held_.color = color;
        held_.width = width;
    }
    held_.add(QLineF(x1 * k, y1 * k, x2 * k, y2 * k));
}

void PainterSurface::drawRect(double x1, double y1, double x2, double y2, const QColor &outline,
                              double penTwips, const std::optional<QColor> &fill)
{
    QPainter *p = activePainter();
    if (!p)
        return;
    // Held lines are drawn first so that they stay beneath this rectangle, as they were drawn
    // before it.
    flushLines();
    const double k = dotsPerTwip();
    // Normalizing lets the two corners come in any order.
    QRectF r = QRectF(QPointF(x1 * k, y1 * k), QPointF(x2 * k, y2 * k)).normalized();
    // The fill is painted before the outline so the outline stays on top.
    if (fill)
        p->fillRect(r, *fill);
    // A zero or negative pen width draws no outline.
    if (penTwips > 0) {
        p->setPen(QPen(outline, penTwips * k, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p->setBrush(Qt::NoBrush);
        p->drawRect(r);
    }
}

void PainterSurface::drawText(double x, double y, const QString &text, const QFont &font,
                              const QColor &color, const std::optional<QColor> &background)
{
    QPainter *p = activePainter();
    if (!p || text.isEmpty())
        return;
    flushLines();
    const double k = dotsPerTwip();
    // Drawing measures on the painter's own device, which can differ from measureDevice, so it
    // keeps a cache of its own.
    drawn_.use(font, p->device());
    const QPointF topLeft(x * k, y * k);
    // The background box covers the text's advance width and one line's height from the top-left
    // point.
    if (background)
        p->fillRect(QRectF(topLeft, QSizeF(drawn_.width(text), drawn_.metrics->height())),
                    *background);
    // The font is set only when it differs from the painter's current one.
    if (!(p->font() == font))
        p->setFont(font);
    p->setPen(color);
    // y is the top of the text, but QPainter draws at the baseline, so the ascent is added.
    p->drawText(QPointF(topLeft.x(), topLeft.y() + drawn_.metrics->ascent()), text);
}

}   // namespace platform
