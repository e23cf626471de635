/*
 * Keeps the state of a twips drawing surface and turns Line, Print and PrintLine into calls to the
 * subclass's drawLine, drawRect and drawText. It converts 0x00BBGGRR colours through VbColor and
 * moves the current position after each call. Font setters drop the cached QFont only when a value
 * changes, and Font() rebuilds it on the next use.
 */
#include "platform/print/draw_surface.h"

#include "platform/system/colors.h"

#include <QColor>
#include <QFont>

namespace platform {

DrawSurface::DrawSurface() : fontName_(QStringLiteral("Arial")) {}

DrawSurface::~DrawSurface() = default;

void DrawSurface::SetFontName(const QString &name)
{
    if (name != fontName_) {
        fontName_ = name;
        font_.reset();
    }
}

void DrawSurface::SetFontSize(double points)
{
    // A size of zero or less is ignored and the previous size stays.
    if (points > 0 && points != fontSize_) {
        fontSize_ = points;
        font_.reset();
    }
}

void DrawSurface::SetFontBold(bool b)
{
    if (b != bold_) {
        bold_ = b;
        font_.reset();
    }
}

void DrawSurface::SetFontItalic(bool b)
{
    if (b != italic_) {
        italic_ = b;
        font_.reset();
    }
}

const QFont &DrawSurface::Font() const
{
    if (!font_) {
        font_ = std::make_unique<QFont>(fontName_);
        font_->setPointSizeF(fontSize_);
        font_->setBold(bold_);
        font_->setItalic(italic_);
        font_->setStyleStrategy(QFont::PreferNoShaping);
    }
    return *font_;
}

void DrawSurface::Line(double x1, double y1, double x2, double y2, std::optional<Color> color,
                       LineForm form)
{
    const QColor pen = VbColor(color.value_or(foreColor_));
    // The pen width is DrawWidth dots times DotTwips: 3 dots at 15 twips a dot make 45 twips.
    const double width = drawWidth_ * DotTwips();
    switch (form) {
    case LineForm::Segment:
        drawLine(x1, y1, x2, y2, pen, width);
        break;
    case LineForm::Box: {
        std::optional<QColor> fill;
        // A Box is filled only when FillStyle is 0; any other style draws just the outline.
        if (fillStyle_ == 0)
            fill = VbColor(fillColor_);
        drawRect(x1, y1, x2, y2, pen, width, fill);
        break;
    }
    case LineForm::FilledBox:
        // A FilledBox fills with the line's colour whatever FillStyle is.
        drawRect(x1, y1, x2, y2, pen, width, pen);
        break;
    }
    x_ = x2;
    y_ = y2;
}

void DrawSurface::Print(const QString &text)
{
    // The width is measured before drawing, and x moves on by it.
    const double w = TextWidth(text);
    std::optional<QColor> background;
    if (!fontTransparent_)
        background = VbColor(backColor_);
    // An empty text draws nothing but still opens the surface's output (a printer's job).
    drawText(x_, y_, text, Font(), VbColor(foreColor_), background);
    x_ += w;
}

void DrawSurface::PrintLine(const QString &text)
{
    Print(text);
    x_ = 0;
    // An empty text is measured as "W", so a blank PrintLine still moves down one line.
    y_ += TextHeight(text.isEmpty() ? QStringLiteral("W") : text);
}

}   // namespace platform
