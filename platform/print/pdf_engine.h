// The painting engine of the printer's own PDF writer: what a QPainter draws on a PdfDevice
// becomes the instructions of a PDF page. Lines, boxes, fills and paths are written as they
// are; a text in a font with a standard twin is one string in the standard face, with no glyph
// of its own in the file; any other text is drawn as the outlines of its letters.
#pragma once

#include "platform/print/pdf_document.h"

#include <QBrush>
#include <QFont>
#include <QPaintEngine>
#include <QPen>
#include <QTransform>

namespace platform {

class PdfEngine : public QPaintEngine {
public:
    // `resolution`: the device's dots per inch. `origin`: where the device's (0, 0) lies on the
    // page, in points from its top-left corner.
    PdfEngine(PdfDocument &document, int resolution, const QPointF &origin, double pageHeight);

    bool begin(QPaintDevice *device) override;
    bool end() override;
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState &state) override;

    void drawLines(const QLineF *lines, int count) override;
    void drawRects(const QRectF *rects, int count) override;
    void drawPath(const QPainterPath &path) override;
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override;
    void drawTextItem(const QPointF &at, const QTextItem &item) override;
    void drawPixmap(const QRectF &target, const QPixmap &pixmap, const QRectF &source) override;
    void drawImage(const QRectF &target, const QImage &image, const QRectF &source,
                   Qt::ImageConversionFlags flags) override;

    // Ends the page being drawn and starts the next one.
    void newPage();

private:
    void startPage();
    void point(QByteArray &out, const QPointF &p) const;
    void useStrokeColor(const QColor &color);
    void useFillColor(const QColor &color);
    // Sets the pen's width, ends and corners; false when the pen draws nothing.
    bool usePen();
    // What a shape is painted with: the brush when it may be filled and the brush is set, and the
    // pen. Sets the fill colour and the pen as they need.
    struct ShapeStyle {
        bool fill = false;
        bool stroke = false;
        bool paints() const { return fill || stroke; }
    };
    ShapeStyle useShapeStyle(bool mayFill);
    // Ends a path: fills it with the brush, strokes it with the pen, or both.
    void paintPath(bool fill, bool stroke, bool evenOdd);

    PdfDocument &doc_;
    const int resolution_;
    QByteArray pageStart_;   // the instructions that set up every page
    QPen pen_;
    QBrush brush_;
    QTransform transform_;
    bool plainTransform_ = true;   // the painter draws in device dots as they are

    // The PDF graphics state of the page being written, to write only what changes.
    struct PageState {
        QRgb stroke = 0;
        QRgb fill = 0;
        double width = 1;
        int cap = 0;
        int join = 0;
    } page_;

    // The fonts texts were drawn in (a grid page changes between a few): each one's standard
    // face (-1: none) and the instruction that selects it.
    struct TextFont {
        QFont font;
        int face = -1;
        QByteArray select;   // "/Fn size Tf "
    };
    const TextFont &textFont(const QFont &font);
    QList<TextFont> textFonts_;
    QByteArray text_;   // the text being written, coded and escaped
};

}   // namespace platform
