// The printer object: a drawing surface in twips on the chosen printer, or on a PDF file, with the
// page and job controls of a print run (new page, end of document, orientation, paper, duplex).
// One printer serves the whole process (ThePrinter()); its choice and font outlive any dialog.
#pragma once

#include "platform/print/painter_surface.h"

#include <QStringList>
#include <memory>

class QPaintDevice;
class QPrinter;
class QTemporaryFile;

namespace platform {

class PdfDevice;

class Printer : public PainterSurface {
public:
    // Orientation codes, paper sizes and duplex modes as the callers number them.
    static constexpr int Portrait = 1;
    static constexpr int Landscape = 2;
    static constexpr int PaperLetter = 1;
    static constexpr int PaperLegal = 5;
    static constexpr int PaperA3 = 8;
    static constexpr int PaperA4 = 9;
    static constexpr int PaperA5 = 11;
    static constexpr int Simplex = 1;
    static constexpr int DuplexLongEdge = 2;
    static constexpr int DuplexShortEdge = 3;

    Printer();
    ~Printer() override;

    // The printer behind the object, for the printer chooser. A change made through it is seen
    // at once (device name, orientation, paper).
    QPrinter &qprinter() { return *printer_; }
    // Selects a printer of the system by name (PrinterNames()).
    void SetDevice(const QString &printerName);
    QString DeviceName() const;
    QString Port() const;

    // Sends every following job to this PDF file instead of the printer; "" goes back to the
    // printer. The file is complete once EndDoc() has run.
    void SetOutputPdf(const QString &path);
    QString OutputPdf() const { return pdf_; }

    int Orientation() const;
    void SetOrientation(int code);
    int PaperSize() const;
    void SetPaperSize(int code);
    int Duplex() const;
    void SetDuplex(int code);

    // Physical page and printable area, in twips.
    double Width() const;
    double Height() const;
    double ScaleWidth() const override;
    double ScaleHeight() const override;

    // Pages of the job: the first drawing opens the job; NewPage() ends the page (opening the job
    // first when none is open); EndDoc() ends the job (nothing happens when none is open).
    void NewPage();
    void EndDoc();
    bool JobOpen() const;
    // Pages of the open or last job.
    int Page() const { return page_; }
    // The last job could not be opened, written, or handed to the printer's queue. Like the
    // printer's other failures it stops nothing: drawing into a failed job does nothing.
    bool JobFailed() const { return jobFailed_; }

    // Jobs are written by the program's own PDF writer when the font in force when they open
    // has a standard twin (Arial, Times New Roman, Courier New and their clones), and by the
    // toolkit's writer otherwise. Off, every job goes through the toolkit's writer (to compare
    // the two).
    void SetOwnPdfWriter(bool on) { ownWriter_ = on; }

    // Lays a plain text out from the current position down, in the current font and colour, over
    // the printable width, starting new pages as it needs; the position ends under the text.
    void PrintTextBlock(const QString &text);

protected:
    double DotTwips() const override;
    const QPaintDevice *measureDevice() const override;
    QPainter *activePainter() override;
    double dotsPerInch() const override;

private:
    void applyPageSetup();
    // The device a new job paints on: the own writer's, over a file or a spool file for the
    // printer's queue, or the toolkit's printer.
    QPaintDevice *openJobDevice();

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<PdfDevice> pdfDevice_;     // the open job's device when the own writer draws
    std::unique_ptr<QTemporaryFile> spool_;    // its file when it goes to the printer's queue
    std::unique_ptr<QPainter> painter_;
    QString pdf_;
    QString deviceName_;
    int page_ = 0;
    bool failed_ = false; // the job could not be opened: drawing is skipped until EndDoc
    bool jobFailed_ = false;
    bool ownWriter_ = true;
};

// The process's printer object.
Printer &ThePrinter();
// Names of the printers of the system, default first.
QStringList PrinterNames();

} // namespace platform
