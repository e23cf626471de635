// A picture box: a drawing surface on an image, white at the start, 15 twips to the pixel.
#pragma once

#include "platform/print/painter_surface.h"

#include <QImage>
#include <memory>

namespace platform {

class PictureSurface : public PainterSurface {
public:
    // A picture of the given size in twips.
    PictureSurface(double widthTwips, double heightTwips);
    ~PictureSurface() override;

    double ScaleWidth() const override;
    double ScaleHeight() const override;
    // The picture as drawn so far.
    const QImage &Image();

protected:
    double DotTwips() const override;
    const QPaintDevice *measureDevice() const override;
    QPainter *activePainter() override;
    double dotsPerInch() const override;

private:
    QImage image_;
    std::unique_ptr<QPainter> painter_;
};

}   // namespace platform
