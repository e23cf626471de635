// The printer object: a drawing surface in twips on the chosen printer, or on a PDF file, with the
// page and job controls of a print run (new page, end of document, orientation, paper, duplex).
// One printer serves the whole process (ThePrinter()); its choice and font outlive any dialog:
// the device and the orientation the user chose last stay until the program ends.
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

    // The printer behind the object (paper, resolution, the toolkit's writer).
    QPrinter &qprinter() { return *printer_; }
    // Sends every following job to this print queue of the system (PrintQueues()).
    void SetDevice(const QString &queue);
    // What the jobs go to: the printer's name and its queue, or "Fichier PDF" and the path of the
    // file the next job writes.
    QString DeviceName() const;
    QString Port() const;

    // Sends every following job to this PDF file instead of the printer; "" goes back to the
    // printer. The file is complete once EndDoc() has run. The default file (DefaultPdfFile())
    // is never written over: each job there goes to its first free name.
    void SetOutputPdf(const QString &path);
    QString OutputPdf() const { return pdf_; }
    bool PrintsToFile() const { return !pdf_.isEmpty(); }
    // The PDF file the open or last job writes, as the user's file manager shows it ("" when it
    // went to a printer).
    QString JobFile() const;

    // The printer chooser, opened on the device in use; what the user chooses there (a queue or
    // a PDF file, the orientation) is kept. False when it was cancelled.
    bool ChooseDevice();
    // Puts back the device and the orientation the user chose last. With no choice yet, or a
    // queue that has gone, the system's default queue, or when the system has none, a PDF file
    // in the home folder (DefaultPdfFile()).
    void UseChosenDevice();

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
    bool JobFailed() const { return !jobError_.isEmpty(); }
    // Why, in the user's words.
    QString JobError() const { return jobError_; }
    // Jobs begun since the program started, failed ones included.
    int JobsBegun() const { return jobsBegun_; }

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
    // The file the next job to a PDF file writes.
    QString NextPdfFile() const;
    // The device a new job paints on: the own writer's, over a file or a spool file for the
    // printer's queue, or the toolkit's printer.
    QPaintDevice *openJobDevice();
    // Why the open job's device could not be written.
    QString WriteError() const;

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<PdfDevice> pdfDevice_;    // the open job's device when the own writer draws
    std::unique_ptr<QTemporaryFile> spool_;   // its file when it goes to the printer's queue
    std::unique_ptr<QPainter> painter_;
    QString pdf_;
    QString jobPdf_;   // the file of the open or last job, when it goes to a PDF file
    QString queue_;
    int chosenOrientation_ = 0;   // 0: the user has not chosen
    int page_ = 0;
    int jobsBegun_ = 0;
    bool failed_ = false;   // the job could not be opened: drawing is skipped until EndDoc
    QString jobError_;
    bool ownWriter_ = true;
};

// The process's printer object.
Printer &ThePrinter();
// Names of the printers of the system as the toolkit knows them, default first.
QStringList PrinterNames();
// The print queues the printer object offers, default first (through the hooks, so that a test
// decides whether the system has any).
QStringList PrintQueues();
// Where a print goes when the system has no print queue.
QString DefaultPdfFile();

}   // namespace platform
