/*
 * Builds a paint device on a PdfDocument and a PdfEngine. Its size in dots is the printable area
 * of the page layout at the given resolution, and the engine places that area on the full page,
 * which is measured in points.
 */
#include "platform/print/pdf_device.h"

#include <climits>

namespace platform {

PdfDevice::PdfDevice(const QString &path, const QPageLayout &layout, int resolution)
    : resolution_(resolution), paintRect_(layout.paintRectPixels(resolution))
{
    const QRect page = layout.fullRectPoints();
    document_.open(path, page.size());
    // The device's (0, 0) is the corner of the printable area, as on the printer.
    const double dotPoints = 72.0 / resolution;
    engine_ = std::make_unique<PdfEngine>(
        document_, resolution, QPointF(paintRect_.left() * dotPoints, paintRect_.top() * dotPoints),
        page.height());
}

PdfDevice::~PdfDevice() = default;

QPaintEngine *PdfDevice::paintEngine() const
{
    return engine_.get();
}

void PdfDevice::newPage()
{
    engine_->newPage();
}

int PdfDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return paintRect_.width();
    case PdmHeight:
        return paintRect_.height();
    case PdmWidthMM:
        // Dots to millimetres: 4800 dots at 600 dpi is 8 inches, or 203.2 mm, which is reported as
        // 203.
        return qRound(paintRect_.width() * 25.4 / resolution_);
    case PdmHeightMM:
        return qRound(paintRect_.height() * 25.4 / resolution_);
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return resolution_;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return 0;
}

}   // namespace platform
