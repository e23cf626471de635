// The printer's own PDF writer as a device a QPainter paints on: pages of the printer's page
// layout, at the printer's resolution, so that what is measured on the printer lands at the same
// place. Its file is complete once the painter has ended.
#pragma once

#include "platform/print/pdf_document.h"
#include "platform/print/pdf_engine.h"

#include <QPageLayout>
#include <QPaintDevice>
#include <memory>

namespace platform {

class PdfDevice : public QPaintDevice {
public:
    // Creates the file at once; a painter cannot begin on the device when it could not.
    PdfDevice(const QString &path, const QPageLayout &layout, int resolution);
    ~PdfDevice() override;

    QPaintEngine *paintEngine() const override;
    // Ends the page being drawn; what follows goes on a new page.
    void newPage();

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    int resolution_;
    QRect paintRect_;   // the printable area in dots, within the whole page
    PdfDocument document_;
    std::unique_ptr<PdfEngine> engine_;
};

}   // namespace platform
