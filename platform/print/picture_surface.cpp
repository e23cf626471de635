/*
 * Draws onto an in-memory RGB image that starts white and is sized by rounding twips up to whole
 * pixels. A painter is created on the first drawing and ended by Image() or by the destructor, so
 * Image() returns a finished picture. Later drawing opens a new painter on the same pixels.
 */
#include "platform/print/picture_surface.h"

#include "platform/system/twips.h"

#include <QPainter>
#include <cmath>

namespace platform {
namespace {
constexpr double DotsPerInch = double(TwipsPerInch) / TwipsPerPixel;
}   // namespace

// Each side rounds up to whole pixels: at 15 twips to the pixel, 1500 twips give 100 pixels and
// 1510 give 101.
PictureSurface::PictureSurface(double widthTwips, double heightTwips)
    : image_(int(std::ceil(widthTwips / TwipsPerPixel)),
             int(std::ceil(heightTwips / TwipsPerPixel)), QImage::Format_RGB32)
{
    // An inch is 0.0254 m, so dividing dots per inch by it gives dots per metre: 96 dpi becomes
    // about 3780.
    image_.setDotsPerMeterX(int(std::lround(DotsPerInch / 0.0254)));
    image_.setDotsPerMeterY(int(std::lround(DotsPerInch / 0.0254)));
    image_.fill(Qt::white);
}

PictureSurface::~PictureSurface()
{
    if (painter_) {
        flushLines();
        painter_->end();
    }
}

double PictureSurface::ScaleWidth() const
{
    // Reports the rounded-up pixel size back in twips, so it can exceed the size asked for.
    return image_.width() * TwipsPerPixel;
}
double PictureSurface::ScaleHeight() const
{
    return image_.height() * TwipsPerPixel;
}

const QImage &PictureSurface::Image()
{
    if (painter_) {
        flushLines();
        painter_->end();
        painter_.reset();
    }
    return image_;
}

double PictureSurface::DotTwips() const
{
    return TwipsPerPixel;
}
const QPaintDevice *PictureSurface::measureDevice() const
{
    return &image_;
}
double PictureSurface::dotsPerInch() const
{
    return DotsPerInch;
}

QPainter *PictureSurface::activePainter()
{
    if (!painter_)
        painter_ = std::make_unique<QPainter>(&image_);
    return painter_.get();
}

}   // namespace platform
