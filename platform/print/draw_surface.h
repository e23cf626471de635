// A drawing surface in twips (1440 to the inch), the members that the printer object and a picture
// box share: current position, fonts, colours, fills, line width, lines and boxes, text output.
// The state lives here; a surface only measures and draws.
#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

class QColor;
class QFont;

namespace platform {

// A colour as the windows write it, 0x00BBGGRR (platform/system/colors.h): 0x00E0E0E0 is light
// grey, 0 black.
using Color = quint32;

// Line(): a segment, a box outlined in the line's colour and filled by FillStyle/FillColor, or a
// box filled with the line's colour.
enum class LineForm { Segment, Box, FilledBox };

class DrawSurface {
public:
    DrawSurface();
    virtual ~DrawSurface();
    DrawSurface(const DrawSurface &) = delete;
    DrawSurface &operator=(const DrawSurface &) = delete;

    // Where the next text starts: the top-left corner of the text, in twips.
    double CurrentX() const { return x_; }
    double CurrentY() const { return y_; }
    void SetCurrentX(double x) { x_ = x; }
    void SetCurrentY(double y) { y_ = y; }

    // Printable area in twips.
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;

    QString FontName() const { return fontName_; }
    void SetFontName(const QString &name);
    double FontSize() const { return fontSize_; }
    void SetFontSize(double points);
    bool FontBold() const { return bold_; }
    void SetFontBold(bool b);
    bool FontItalic() const { return italic_; }
    void SetFontItalic(bool b);
    bool FontTransparent() const { return fontTransparent_; }
    void SetFontTransparent(bool b) { fontTransparent_ = b; }
    // The font in force, as a QFont (family, size in points, weight, italic). Built once per
    // change of the font properties, so that printing a page of cells reuses one font. Texts are
    // set without kerning or ligatures, as the printers of the original platform set them, which
    // also spares the shaping of every cell's text.
    const QFont &Font() const;

    Color ForeColor() const { return foreColor_; }
    void SetForeColor(Color c) { foreColor_ = c; }
    Color BackColor() const { return backColor_; }
    void SetBackColor(Color c) { backColor_ = c; }
    // 0 solid, 1 transparent (nothing filled).
    int FillStyle() const { return fillStyle_; }
    void SetFillStyle(int s) { fillStyle_ = s; }
    Color FillColor() const { return fillColor_; }
    void SetFillColor(Color c) { fillColor_ = c; }
    // Width of drawn lines in the surface's dots (at least 1).
    int DrawWidth() const { return drawWidth_; }
    void SetDrawWidth(int w) { drawWidth_ = w < 1 ? 1 : w; }
    // Kept for the callers that set them; lines are always solid and drawn with the pen.
    int DrawStyle() const { return drawStyle_; }
    void SetDrawStyle(int s) { drawStyle_ = s; }
    int DrawMode() const { return drawMode_; }
    void SetDrawMode(int m) { drawMode_ = m; }

    // Size of a text in the current font, in twips. The height is the font's line height.
    virtual double TextWidth(const QString &text) const = 0;
    virtual double TextHeight(const QString &text) const = 0;

    // Draws from (x1, y1) to (x2, y2) in `color`, or ForeColor when none is given. The position
    // moves to (x2, y2).
    void Line(double x1, double y1, double x2, double y2, std::optional<Color> color = {},
              LineForm form = LineForm::Segment);
    // Writes a text at the current position; the position moves to the end of the text, on the
    // same line.
    void Print(const QString &text);
    // Writes a text, then moves to the start of the next line.
    void PrintLine(const QString &text = QString());

protected:
    // Width of one dot of DrawWidth, in twips.
    virtual double DotTwips() const = 0;
    // Drawing in twips; a pen width of 0 means no outline.
    virtual void drawLine(double x1, double y1, double x2, double y2, const QColor &color,
                          double penTwips) = 0;
    virtual void drawRect(double x1, double y1, double x2, double y2, const QColor &outline,
                          double penTwips, const std::optional<QColor> &fill) = 0;
    // Text whose top-left corner is at (x, y); `background` fills the text's box first.
    virtual void drawText(double x, double y, const QString &text, const QFont &font,
                          const QColor &color, const std::optional<QColor> &background) = 0;

private:
    double x_ = 0;
    double y_ = 0;
    QString fontName_;
    double fontSize_ = 10;
    bool bold_ = false;
    bool italic_ = false;
    mutable std::unique_ptr<QFont> font_;   // Font(), until a font property changes
    bool fontTransparent_ = true;
    Color foreColor_ = 0;
    Color backColor_ = 0xFFFFFF;
    int fillStyle_ = 1;
    Color fillColor_ = 0;
    int drawWidth_ = 1;
    int drawStyle_ = 0;
    int drawMode_ = 13;
};

}   // namespace platform
