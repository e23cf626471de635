// Twips, the unit of every size and position the windows give (1440 to the inch): 15 twips make
// one pixel of a screen at 96 dots per inch. The one place where screen twips and pixels meet.
#pragma once

#include <QRect>

namespace platform {

inline constexpr int TwipsPerPixel = 15;
inline constexpr int TwipsPerInch = 1440;
inline constexpr int TwipsPerPoint = 20;

// Twips to whole pixels, rounded to the nearest.
constexpr int TwipsToPixels(int twips)
{
    return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel
                      : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}

constexpr int PixelsToTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

// A place and size given in twips, in pixels.
constexpr QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

}   // namespace platform
