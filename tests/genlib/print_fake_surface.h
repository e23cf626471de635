// A drawing surface for tests: every character is 100 twips wide (50 at size 8) and lines are
// 200 twips high; it records the texts and lines drawn, with their positions.
#pragma once

#include "platform/print/draw_surface.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

// The position passed to drawText and the point size of the font used.
struct DrawnText {
    double x, y;
    QString text;
    double size;
};

struct DrawnLine {
    double x1, y1, x2, y2;
    bool box;
    bool filled;
};

// A page of 11000 by 16000 twips. Example: "Page : 1" (8 characters) measures 800 twips at size 10
// and 400 at size 8.
class FakeSurface : public platform::DrawSurface {
public:
    double ScaleWidth() const override { return 11000; }
    double ScaleHeight() const override { return 16000; }
    double TextWidth(const QString &text) const override
    {
        return text.size() * (FontSize() <= 8 ? 50.0 : 100.0);
    }
    double TextHeight(const QString &) const override { return 200; }

    QList<DrawnText> texts;
    QList<DrawnLine> lines;

protected:
    double DotTwips() const override { return 1; }
    void drawLine(double x1, double y1, double x2, double y2, const QColor &, double) override
    {
        lines.append({x1, y1, x2, y2, false, false});
    }
    void drawRect(double x1, double y1, double x2, double y2, const QColor &, double,
                  const std::optional<QColor> &fill) override
    {
        // Rectangles go into the same list as lines, marked with box and with whether a fill
        // colour was given.
        lines.append({x1, y1, x2, y2, true, fill.has_value()});
    }
    void drawText(double x, double y, const QString &text, const QFont &font, const QColor &,
                  const std::optional<QColor> &) override
    {
        // Empty texts are not recorded, so tests see only text that would show.
        if (!text.isEmpty())
            texts.append({x, y, text, font.pointSizeF()});
    }
};
