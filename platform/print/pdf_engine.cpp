/*
 * Turns QPainter calls into PDF drawing instructions appended to the PdfDocument's current page
 * content. The constructor builds the page matrix once, and every page begins with it: begin opens
 * the first page, newPage ends a page and starts the next, and end closes the document.
 * updateState records pen, brush and transform, and each draw call writes only the line width,
 * cap, join and colours that differ from what page_ says the page has already set. Text in a
 * standard face becomes PDF text, other text goes to the base engine, and images become inline
 * images.
 */
#include "platform/print/pdf_engine.h"

#include "platform/print/pdf_fonts.h"

#include <QImage>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>
#include <array>
#include <cmath>

namespace platform {
namespace {

// A colour component 0..255 as a PDF number 0..1, with the decimals that bring it back exact.
const QByteArray &component(int value)
{
    // Built once: each of the 256 components as i / 255 to four decimals, with trailing zeros and
    // a bare point trimmed, so 255 gives "1", 0 gives "0" and 128 gives "0.502".
    static const std::array<QByteArray, 256> table = [] {
        std::array<QByteArray, 256> t;
        for (int i = 0; i < 256; ++i) {
            t[size_t(i)] = QByteArray::number(i / 255.0, 'f', 4);
            while (t[size_t(i)].endsWith('0'))
                t[size_t(i)].chop(1);
            if (t[size_t(i)].endsWith('.'))
                t[size_t(i)].chop(1);
        }
        return t;
    }();
    // Masking keeps any int inside the table.
    return table[size_t(value & 0xFF)];
}

void appendColor(QByteArray &out, QRgb rgb, const char *op)
{
    out.append(component(qRed(rgb))).append(' ').append(component(qGreen(rgb))).append(' ');
    out.append(component(qBlue(rgb))).append(op);
}

// A number of a matrix that may turn or scale: more decimals than a position needs.
void appendFactor(QByteArray &out, double v)
{
    out.append(QByteArray::number(v, 'g', 8));
}

void appendMatrix(QByteArray &out, const QTransform &m, const char *op)
{
    // The six terms go out in the order a, b, c, d, e, f of a PDF matrix.
    for (double v : {m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()}) {
        appendFactor(out, v);
        out.append(' ');
    }
    out.append(op);
}

int capCode(Qt::PenCapStyle cap)
{
    // Square, round and flat caps become the PDF cap codes 2, 1 and 0.
    return cap == Qt::SquareCap ? 2 : cap == Qt::RoundCap ? 1 : 0;
}

// Fonts kept with their face: a print uses a handful; past this many it starts again.
constexpr qsizetype MaxTextFonts = 16;

int joinCode(Qt::PenJoinStyle join)
{
    // Any join other than round or bevel, miter included, is written as code 0.
    return join == Qt::RoundJoin ? 1 : join == Qt::BevelJoin ? 2 : 0;
}

}   // namespace

PdfEngine::PdfEngine(PdfDocument &document, int resolution, const QPointF &origin,
                     double pageHeight)
    : QPaintEngine(QPaintEngine::AllFeatures), doc_(document), resolution_(resolution)
{
    // The page draws in the device's dots, from the top-left corner of the printable area down.
    const double scale = 72.0 / resolution;
    // Device dots are scaled to points and y is flipped from the page bottom: at 600 dpi, with the
    // printable corner 18 points in on a 792-point page, dot (0, 0) lands at (18, 774).
    appendMatrix(pageStart_, QTransform(scale, 0, 0, -scale, origin.x(), pageHeight - origin.y()),
                 "cm\n");
}

bool PdfEngine::begin(QPaintDevice *)
{
    // A closed document refuses the painter, so nothing is drawn into it.
    if (!doc_.isOpen())
        return false;
    startPage();
    return true;
}

bool PdfEngine::end()
{
    // Closing writes the last page, so no newPage is needed after the last drawing.
    return doc_.close();
}

void PdfEngine::startPage()
{
    doc_.content().append(pageStart_);
    // Every page's instructions start from a fresh graphics state, so the remembered colours,
    // width, cap and join are forgotten and written again when first used.
    page_ = PageState();
}

void PdfEngine::newPage()
{
    // The document ends the page before the next page's content starts with the page matrix.
    doc_.endPage();
    startPage();
}

void PdfEngine::updateState(const QPaintEngineState &state)
{
    const QPaintEngine::DirtyFlags dirty = state.state();
    if (dirty & DirtyPen)
        pen_ = state.pen();
    if (dirty & DirtyBrush)
        brush_ = state.brush();
    if (dirty & DirtyTransform) {
        transform_ = state.transform();
        // With no transform, points are written as given; any other transform is applied to each
        // point.
        plainTransform_ = transform_.type() == QTransform::TxNone;
    }
}

void PdfEngine::point(QByteArray &out, const QPointF &p) const
{
    const QPointF d = plainTransform_ ? p : transform_.map(p);
    AppendPdfNumber(out, d.x());
    out.append(' ');
    AppendPdfNumber(out, d.y());
}

void PdfEngine::useStrokeColor(const QColor &color)
{
    // Alpha is dropped, so colours are compared and written as opaque RGB.
    const QRgb rgb = color.rgb() & RGB_MASK;
    // A colour is written only when it differs from the last one used on this page.
    if (rgb != page_.stroke) {
        page_.stroke = rgb;
        appendColor(doc_.content(), rgb, " RG\n");
    }
}

void PdfEngine::useFillColor(const QColor &color)
{
    const QRgb rgb = color.rgb() & RGB_MASK;
    if (rgb != page_.fill) {
        page_.fill = rgb;
        appendColor(doc_.content(), rgb, " rg\n");
    }
}

bool PdfEngine::usePen()
{
    if (pen_.style() == Qt::NoPen)
        return false;
    QByteArray &out = doc_.content();
    double width = pen_.widthF();
    // A non-cosmetic pen grows with the transform's scale: scaling by 2 gives a determinant of 4
    // and doubles the width, while a cosmetic pen keeps its width in dots.
    if (!plainTransform_ && !pen_.isCosmetic())
        width *= std::sqrt(std::abs(transform_.determinant()));
    if (width != page_.width) {
        page_.width = width;
        AppendPdfNumber(out, width);
        out.append(" w\n");
    }
    const int cap = capCode(pen_.capStyle());
    if (cap != page_.cap) {
        page_.cap = cap;
        out.append(QByteArray::number(cap)).append(" J\n");
    }
    const int join = joinCode(pen_.joinStyle());
    if (join != page_.join) {
        page_.join = join;
        out.append(QByteArray::number(join)).append(" j\n");
    }
    useStrokeColor(pen_.color());
    return true;
}

PdfEngine::ShapeStyle PdfEngine::useShapeStyle(bool mayFill)
{
    ShapeStyle style;
    // A fill uses only the brush's colour.
    style.fill = mayFill && brush_.style() != Qt::NoBrush;
    if (style.fill)
        useFillColor(brush_.color());
    style.stroke = usePen();
    return style;
}

void PdfEngine::paintPath(bool fill, bool stroke, bool evenOdd)
{
    // Fill and stroke give B, fill alone gives f and stroke alone gives S, each fill with * for
    // the even-odd rule; with neither, n ends the path without painting.
    const char *op = fill && stroke ? (evenOdd ? "B*\n" : "B\n")
                     : fill         ? (evenOdd ? "f*\n" : "f\n")
                     : stroke       ? "S\n"
                                    : "n\n";
    doc_.content().append(op);
}

void PdfEngine::drawLines(const QLineF *lines, int count)
{
    // Without a pen nothing is drawn; all the lines go into one path that is stroked once.
    if (count <= 0 || !usePen())
        return;
    QByteArray &out = doc_.content();
    for (int i = 0; i < count; ++i) {
        point(out, lines[i].p1());
        out.append(" m ");
        point(out, lines[i].p2());
        out.append(" l\n");
    }
    out.append("S\n");
}

void PdfEngine::drawRects(const QRectF *rects, int count)
{
    const ShapeStyle style = useShapeStyle(true);
    if (count <= 0 || !style.paints())
        return;
    QByteArray &out = doc_.content();
    for (int i = 0; i < count; ++i) {
        const QRectF &r = rects[i];
        // Without a transform each rectangle is one re with its size; a transform may turn it, so
        // the four mapped corners are written as a closed path instead.
        if (plainTransform_) {
            point(out, r.topLeft());
            out.append(' ');
            AppendPdfNumber(out, r.width());
            out.append(' ');
            AppendPdfNumber(out, r.height());
            out.append(" re\n");
        } else {
            point(out, r.topLeft());
            out.append(" m ");
            point(out, r.topRight());
            out.append(" l ");
            point(out, r.bottomRight());
            out.append(" l ");
            point(out, r.bottomLeft());
            out.append(" l h\n");
        }
    }
    paintPath(style.fill, style.stroke, false);
}

void PdfEngine::drawPath(const QPainterPath &path)
{
    const ShapeStyle style = useShapeStyle(true);
    if (path.isEmpty() || !style.paints())
        return;
    QByteArray &out = doc_.content();
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element &e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            point(out, e);
            out.append(" m\n");
            break;
        case QPainterPath::LineToElement:
            point(out, e);
            out.append(" l\n");
            break;
        // A curve takes three elements, this control point and the two CurveToData elements after
        // it, which are used up here; a data element met on its own is skipped.
        case QPainterPath::CurveToElement:
            point(out, e);
            out.append(' ');
            point(out, path.elementAt(i + 1));
            out.append(' ');
            point(out, path.elementAt(i + 2));
            out.append(" c\n");
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    paintPath(style.fill, style.stroke, path.fillRule() == Qt::OddEvenFill);
}

void PdfEngine::drawPolygon(const QPointF *points, int count, PolygonDrawMode mode)
{
    // A polyline is never filled and is left open, while the other modes close the shape with h.
    const ShapeStyle style = useShapeStyle(mode != PolylineMode);
    if (count <= 0 || !style.paints())
        return;
    QByteArray &out = doc_.content();
    for (int i = 0; i < count; ++i) {
        point(out, points[i]);
        out.append(i == 0 ? " m\n" : " l\n");
    }
    if (mode != PolylineMode)
        out.append("h\n");
    // OddEvenMode fills by the even-odd rule, and the other modes by winding.
    paintPath(style.fill, style.stroke, mode == OddEvenMode);
}

const PdfEngine::TextFont &PdfEngine::textFont(const QFont &font)
{
    // Fonts are found by a linear search over the few kept; when the list is full it is emptied
    // and refilled.
    for (const TextFont &known : textFonts_)
        if (known.font == font)
            return known;
    if (textFonts_.size() >= MaxTextFonts)
        textFonts_.clear();
    TextFont added{font, StandardFaceOf(font), QByteArray()};
    // A font with no standard face gets no selection, and its text goes to the base engine.
    if (added.face >= 0) {
        // The page draws in dots, so points become dots: 10 pt at 600 dpi is 10 × 600 / 72 ≈
        // 83.33, and a pixel-sized font is taken as dots.
        const double size = font.pointSizeF() > 0 ? font.pointSizeF() * resolution_ / 72.0
                                                  : double(font.pixelSize());
        added.select.append(doc_.fontResource(added.face)).append(' ');
        AppendPdfNumber(added.select, size);
        added.select.append(" Tf ");
    }
    textFonts_.append(added);
    // The returned reference stays valid only until the next font is added.
    return textFonts_.last();
}

void PdfEngine::drawTextItem(const QPointF &at, const QTextItem &item)
{
    const TextFont &font = textFont(item.font());
    // Right-to-left runs come in the order they are seen, not written: outlines keep it right.
    const bool plainRun = !(item.renderFlags() & QTextItem::RightToLeft);
    text_.resize(0);
    // The base engine draws the text when the font has no standard face, when the run is
    // right-to-left, or when AppendStandardText fails.
    if (font.face < 0 || !plainRun || !AppendStandardText(text_, item.text())) {
        QPaintEngine::drawTextItem(at, item);
        return;
    }
    // Text is filled with the pen's colour.
    useFillColor(pen_.color());
    QByteArray &out = doc_.content();
    out.append("BT ").append(font.select);
    if (plainTransform_) {
        // The page's y runs down: the text's own y must run up again.
        out.append("1 0 0 -1 ");
        point(out, at);
        out.append(" Tm ");
    } else {
        const QPointF d = transform_.map(at);
        // The text matrix is the transform with its second row negated, which turns the glyphs
        // upright, and its origin is at the mapped point.
        appendMatrix(out,
                     QTransform(transform_.m11(), transform_.m12(), -transform_.m21(),
                                -transform_.m22(), d.x(), d.y()),
                     "Tm ");
    }
    out.append(text_).append(" Tj ET\n");
}

void PdfEngine::drawPixmap(const QRectF &target, const QPixmap &pixmap, const QRectF &source)
{
    // Pixmaps are drawn as images.
    drawImage(target, pixmap.toImage(), source, Qt::AutoColor);
}

void PdfEngine::drawImage(const QRectF &target, const QImage &image, const QRectF &source,
                          Qt::ImageConversionFlags)
{
    // Only the source part is kept, converted to 8-bit RGB without alpha; an empty result draws
    // nothing.
    const QImage rgb = image.copy(source.toAlignedRect()).convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull())
        return;
    // The image's unit square onto the target box, its first row at the top.
    const QTransform place = QTransform(target.width(), 0, 0, -target.height(), target.left(),
                                        target.bottom())
                             * transform_;
    QByteArray &out = doc_.content();
    // q and Q keep the image's cm from changing the matrix of what is drawn after it.
    out.append("q ");
    appendMatrix(out, place, "cm\nBI /W ");
    out.append(QByteArray::number(rgb.width())).append(" /H ");
    out.append(QByteArray::number(rgb.height()));
    out.append(" /BPC 8 /CS /RGB /F /AHx ID\n");
    for (int y = 0; y < rgb.height(); ++y) {
        const char *row = reinterpret_cast<const char *>(rgb.constScanLine(y));
        // Only width × 3 bytes of each scan line are taken, which leaves out any padding QImage
        // adds at the end of a line; each row is written as hex.
        out.append(QByteArray::fromRawData(row, rgb.width() * 3).toHex()).append('\n');
    }
    // The > ends the hex data before EI.
    out.append(">\nEI Q\n");
}

}   // namespace platform
