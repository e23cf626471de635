// A drawing surface that paints on a QPainter: the common ground of the printer and of a picture.
// Twips are turned into the device's dots by its resolution.
#pragma once

#include "platform/print/draw_surface.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLineF>
#include <QVector>
#include <optional>

class QPainter;
class QPaintDevice;

namespace platform {

class PainterSurface : public DrawSurface {
public:
    double TextWidth(const QString &text) const override;
    double TextHeight(const QString &text) const override;

protected:
    // The device that measures texts (it need not be painted on yet), and its dots per inch.
    virtual const QPaintDevice *measureDevice() const = 0;
    // The painter to draw with, opened on demand; nullptr when the device cannot be painted on.
    virtual QPainter *activePainter() = 0;
    virtual double dotsPerInch() const = 0;
    // The device's dots in one twip.
    double dotsPerTwip() const;
    // Draws the lines still held (see drawLine); called before the page or the painter ends.
    void flushLines();

    void drawLine(double x1, double y1, double x2, double y2, const QColor &color,
                  double penTwips) override;
    void drawRect(double x1, double y1, double x2, double y2, const QColor &outline,
                  double penTwips, const std::optional<QColor> &fill) override;
    void drawText(double x, double y, const QString &text, const QFont &font, const QColor &color,
                  const std::optional<QColor> &background) override;

private:
    // What measuring texts in one font on one device keeps: the font's metrics and each text's
    // width. A grid cell's text is measured several times before it is drawn, and a journal
    // repeats many texts (dates, accounts, labels).
    struct TextCache {
        QFont font;
        const QPaintDevice *device = nullptr;
        int dpi = 0;
        std::optional<QFontMetricsF> metrics;
        QHash<QString, double> widths;

        // Starts again when the font or the device is not the one kept.
        void use(const QFont &font, const QPaintDevice *device);
        double width(const QString &text);
    };

    mutable TextCache measured_;
    TextCache drawn_;

    // Consecutive lines of one pen are held and drawn in one call: a page of grid rules is then
    // one path in a printed file instead of a pen change per line. Anything else drawn, and the
    // end of a page, draws them first, so the order of drawing is kept. A level or upright line
    // that starts where a held one of the same direction ends lengthens it: the rules of a grid
    // column or row become one line, drawn exactly as its pieces would be.
    struct HeldLines {
        QPainter *painter = nullptr;
        QColor color;
        double width = 0;
        QVector<QLineF> lines;
        QHash<QPair<double, double>, int> levelEnds, uprightEnds;   // end point -> line
        void add(QLineF line);
        void clear();
    } held_;
};

}   // namespace platform
