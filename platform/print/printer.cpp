/*
 * Drives each print job through one of two writers: the toolkit's QPrinter, or the program's own
 * PdfDevice when the own writer is on and the current font has a standard twin. The first drawing
 * call opens the job through activePainter and openJobDevice, and NewPage moves to the next page.
 * EndDoc closes the painter, hands a spool file to lp when the own writer printed to a queue, and
 * restores the chosen output file. pdf_ (empty for a printer) and queue_ say where jobs go;
 * jobPdf_ and spool_ say where the open one writes.
 */
#include "platform/print/printer.h"

#include "platform/print/pdf_device.h"
#include "platform/print/pdf_fonts.h"
#include "platform/print/print_queue.h"
#include "platform/system/colors.h"
#include "platform/system/hooks.h"
#include "platform/system/paths.h"
#include "platform/system/twips.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <QTextLayout>

namespace platform {
namespace {
// Lines are ruled in the dots of a 600 dpi printer whatever the device's own resolution.
constexpr double TwipsPerDot = TwipsPerInch / 600.0;
// The edge that printers cannot reach: a quarter of an inch.
constexpr double UnprintableMm = 6.35;

// Any code not listed, including the 256 that PaperSize reports for other sizes, maps to A4.
QPageSize::PageSizeId pageSizeOf(int code)
{
    switch (code) {
    case Printer::PaperLetter:
        return QPageSize::Letter;
    case Printer::PaperLegal:
        return QPageSize::Legal;
    case Printer::PaperA3:
        return QPageSize::A3;
    case Printer::PaperA5:
        return QPageSize::A5;
    default:
        return QPageSize::A4;
    }
}

// `path` when no file has that name, else the first of "<name>-2.<ext>", "<name>-3.<ext>", ...
// that is free.
QString FirstFreeFileName(const QString &path)
{
    // Example: if out.pdf exists, the loop tries out-2.pdf, then out-3.pdf, until one is free.
    // Only the last suffix is split off, so a.b.pdf becomes a.b-2.pdf, and a name with no suffix
    // gets none.
    if (!QFileInfo::exists(path))
        return path;
    const QFileInfo file(path);
    const QString suffix = file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
    const QString stem = file.dir().filePath(file.completeBaseName());
    for (int n = 2;; ++n) {
        const QString candidate = stem + QLatin1Char('-') + QString::number(n) + suffix;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

}   // namespace

Printer::Printer() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // The queue name is taken only when the toolkit starts on a system printer; otherwise queue_
    // stays empty until a device is chosen.
    if (printer_->outputFormat() == QPrinter::NativeFormat)
        queue_ = printer_->printerName();
    printer_->setPageSize(QPageSize(QPageSize::A4));
    // pdf_ is still empty here, so no margins are set and the printer's own margins stay.
    applyPageSetup();
}

Printer::~Printer()
{
    if (painter_ && painter_->isActive()) {
        flushLines();
        painter_->end();
    }
}

void Printer::applyPageSetup()
{
    if (!pdf_.isEmpty())
        printer_->setPageMargins(
            QMarginsF(UnprintableMm, UnprintableMm, UnprintableMm, UnprintableMm),
            QPageLayout::Millimeter);
}

void Printer::SetDevice(const QString &queue)
{
    // Finishes any job open on the old device before switching; clearing pdf_ sends later jobs to
    // the printer rather than to a file.
    EndDoc();
    pdf_.clear();
    queue_ = queue;
    // A queue the toolkit does not know keeps the toolkit's printer as it is: the program's own
    // writer hands its jobs to the queue all the same.
    if (PrinterNames().contains(queue)) {
        printer_->setOutputFormat(QPrinter::NativeFormat);
        printer_->setPrinterName(queue);
    }
    applyPageSetup();
}

QString Printer::DeviceName() const
{
    if (!pdf_.isEmpty())
        return QStringLiteral("Fichier PDF");
    // Uses the queue's description when the system has one, else its bare name.
    const QString description = QPrinterInfo::printerInfo(queue_).description();
    return description.isEmpty() ? queue_ : description;
}

QString Printer::Port() const
{
    return pdf_.isEmpty() ? queue_ : ShownPath(NextPdfFile());
}

QString Printer::NextPdfFile() const
{
    // Only the default file is kept from being overwritten, and a file the user named is reused as
    // it is. With no file set the result is empty, which is what marks printer jobs.
    return pdf_ == DefaultPdfFile() ? FirstFreeFileName(pdf_) : pdf_;
}

QString Printer::JobFile() const
{
    return jobPdf_.isEmpty() ? QString() : ShownPath(jobPdf_);
}

bool Printer::ChooseDevice()
{
    EndDoc();
    if (!hooks().choosePrinter(*printer_))
        return false;
    // A PDF chosen without a file name falls back to the default file.
    if (printer_->outputFormat() == QPrinter::PdfFormat) {
        const QString file = printer_->outputFileName();
        SetOutputPdf(file.isEmpty() ? DefaultPdfFile() : file);
    } else {
        SetDevice(printer_->printerName());
    }
    // Recorded after the choice is applied, for UseChosenDevice to put back.
    chosenOrientation_ = Orientation();
    return true;
}

void Printer::UseChosenDevice()
{
    // Only a printer choice is checked, since a PDF file needs no queue. Queues come default
    // first, so a queue that has gone is replaced by the system default.
    if (pdf_.isEmpty()) {
        const QStringList queues = PrintQueues();
        if (queues.isEmpty())
            SetOutputPdf(DefaultPdfFile());
        else if (!queues.contains(queue_))
            SetDevice(queues.first());
    }
    // Zero means the user never chose, so the current orientation stays.
    if (chosenOrientation_)
        SetOrientation(chosenOrientation_);
}

void Printer::SetOutputPdf(const QString &path)
{
    EndDoc();
    pdf_ = path;
    // An empty path returns to native output, on the remembered queue when there is one.
    if (path.isEmpty()) {
        printer_->setOutputFormat(QPrinter::NativeFormat);
        if (!queue_.isEmpty())
            printer_->setPrinterName(queue_);
    } else {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(path);
    }
    applyPageSetup();
}

int Printer::Orientation() const
{
    return printer_->pageLayout().orientation() == QPageLayout::Landscape ? Landscape : Portrait;
}

void Printer::SetOrientation(int code)
{
    printer_->setPageOrientation(code == Landscape ? QPageLayout::Landscape
                                                   : QPageLayout::Portrait);
}

int Printer::PaperSize() const
{
    switch (printer_->pageLayout().pageSize().id()) {
    case QPageSize::Letter:
        return PaperLetter;
    case QPageSize::Legal:
        return PaperLegal;
    case QPageSize::A3:
        return PaperA3;
    case QPageSize::A5:
        return PaperA5;
    case QPageSize::A4:
        return PaperA4;
    default:
        return 256;   // a size of the printer's own
    }
}

void Printer::SetPaperSize(int code)
{
    if (printer_->pageLayout().pageSize().id() != pageSizeOf(code))
        printer_->setPageSize(QPageSize(pageSizeOf(code)));
}

int Printer::Duplex() const
{
    switch (printer_->duplex()) {
    case QPrinter::DuplexLongSide:
        return DuplexLongEdge;
    case QPrinter::DuplexShortSide:
        return DuplexShortEdge;
    // DuplexAuto also reads back as Simplex.
    default:
        return Simplex;
    }
}

void Printer::SetDuplex(int code)
{
    printer_->setDuplex(code == DuplexLongEdge    ? QPrinter::DuplexLongSide
                        : code == DuplexShortEdge ? QPrinter::DuplexShortSide
                                                  : QPrinter::DuplexNone);
}

double Printer::Width() const
{
    // Points times 20 twips: an A4 page's 595.3 pt width is about 11906 twips.
    return printer_->pageLayout().fullRectPoints().width() * TwipsPerPoint;
}

double Printer::Height() const
{
    return printer_->pageLayout().fullRectPoints().height() * TwipsPerPoint;
}

double Printer::ScaleWidth() const
{
    // The paint rectangle excludes the margins. With the 6.35 mm (18 pt) margins set for PDF
    // output, an A4 page's printable width is 559.3 pt, about 11186 twips.
    return printer_->pageLayout().paintRectPoints().width() * TwipsPerPoint;
}

double Printer::ScaleHeight() const
{
    return printer_->pageLayout().paintRectPoints().height() * TwipsPerPoint;
}

bool Printer::JobOpen() const
{
    return painter_ && painter_->isActive();
}

QPaintDevice *Printer::openJobDevice()
{
    // Whatever the last job left is dropped before this one picks its device; jobPdf_ comes out
    // empty for printer jobs.
    pdfDevice_.reset();
    spool_.reset();
    jobPdf_ = NextPdfFile();
    // With neither a file nor a queue there is nothing to print to.
    if (pdf_.isEmpty() && queue_.isEmpty()) {
        jobError_ = QString::fromUtf8("aucune imprimante n'est choisie.");
        return nullptr;
    }
    // The toolkit's writer embeds the font's own letters, so a font without a standard twin
    // prints as it is measured.
    if (!ownWriter_ || StandardFaceOf(Font()) < 0) {
        // A printer job through the toolkit needs a queue the toolkit knows, because SetDevice
        // leaves the output format unchanged for any other queue.
        if (pdf_.isEmpty() && printer_->outputFormat() != QPrinter::NativeFormat) {
            jobError_ = QString::fromUtf8("l'imprimante %1 est inconnue du système "
                                          "d'impression.")
                            .arg(queue_);
            return nullptr;
        }
        // For a file, the toolkit writes under the job's own name, which is the free name when the
        // default file is taken.
        if (!jobPdf_.isEmpty())
            printer_->setOutputFileName(jobPdf_);
        return printer_.get();
    }
    // With the own writer, a PDF job writes its file directly, while a printer job writes a
    // temporary spool file that EndDoc hands to lp.
    QString path = jobPdf_;
    if (path.isEmpty()) {
        spool_ = std::make_unique<QTemporaryFile>(QDir::tempPath()
                                                  + QStringLiteral("/tavcpt-XXXXXX.pdf"));
        if (!spool_->open()) {
            jobError_ = QString::fromUtf8("le fichier d'attente ne peut être créé dans %1.")
                            .arg(QDir::tempPath());
            return nullptr;
        }
        path = spool_->fileName();
    }
    // The device takes printer_'s page layout and logical resolution, the same device
    // measureDevice reports.
    pdfDevice_ = std::make_unique<PdfDevice>(path, printer_->pageLayout(), printer_->logicalDpiX());
    return pdfDevice_.get();
}

QString Printer::WriteError() const
{
    // The message follows where the job was going: its PDF file, the spool file, or the queue.
    if (!jobPdf_.isEmpty())
        return QString::fromUtf8("le fichier %1 ne peut être écrit.").arg(ShownPath(jobPdf_));
    if (spool_)
        return QString::fromUtf8("le fichier d'attente %1 ne peut être écrit.")
            .arg(spool_->fileName());
    return QString::fromUtf8("l'imprimante %1 n'accepte pas le travail.").arg(queue_);
}

QPainter *Printer::activePainter()
{
    if (JobOpen())
        return painter_.get();
    // A job that failed to open is not retried on every drawing call; EndDoc clears this flag.
    if (failed_)
        return nullptr;
    if (!painter_)
        painter_ = std::make_unique<QPainter>();
    // Counted before opening, so failed attempts count too.
    ++jobsBegun_;
    jobError_.clear();
    QPaintDevice *device = openJobDevice();
    // With no device, jobError_ is already set; a painter that cannot begin gets the write error.
    if (device && !painter_->begin(device))
        jobError_ = WriteError();
    if (!jobError_.isEmpty()) {
        failed_ = true;
        // Resetting the spool here deletes the temporary file, since QTemporaryFile removes it by
        // default.
        pdfDevice_.reset();
        spool_.reset();
        return nullptr;
    }
    painter_->setRenderHint(QPainter::Antialiasing, false);
    page_ = 1;
    return painter_.get();
}

void Printer::NewPage()
{
    if (!activePainter())
        return;
    // Pending lines are flushed while the page they belong to is still current.
    flushLines();
    if (pdfDevice_) {
        pdfDevice_->newPage();
        ++page_;
    } else if (printer_->newPage()) {
        ++page_;
    }
    // Each new page starts at its top-left corner.
    SetCurrentX(0);
    SetCurrentY(0);
}

void Printer::EndDoc()
{
    if (JobOpen()) {
        flushLines();
        // Ending the painter finishes the file. Only when that succeeds does an own-writer spool
        // go to lp, and that happens before spool_ is reset and its file removed.
        if (!painter_->end())
            jobError_ = WriteError();
        else if (pdfDevice_ && spool_)
            jobError_ = SendToPrintQueue(PrintQueueJobOf(*printer_, queue_, spool_->fileName()));
        pdfDevice_.reset();
        spool_.reset();
    }
    // The chooser opens on the file the user chose, not on the one the job took.
    if (!pdf_.isEmpty())
        printer_->setOutputFileName(pdf_);
    // jobError_ is kept, so JobFailed still reports the last job; clearing failed_ lets the next
    // drawing open a new job.
    failed_ = false;
    SetCurrentX(0);
    SetCurrentY(0);
}

void Printer::PrintTextBlock(const QString &text)
{
    QPainter *p = activePainter();
    if (!p)
        return;
    flushLines();
    // k converts twips to device dots, and every length below is in dots.
    const double k = dotsPerTwip();
    const double pageHeight = ScaleHeight() * k;
    const double width = ScaleWidth() * k;
    const QFont font = Font();
    double y = CurrentY() * k;
    p->setPen(VbColor(ForeColor()));
    QString body = text;
    // CR LF and lone CR become LF, so each line ending splits exactly one paragraph.
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &paragraph : body.split(QLatin1Char('\n'))) {
        // Lines are measured against printer_ even when the own writer draws.
        QTextLayout layout(paragraph, font, printer_.get());
        QTextOption option;
        // A word longer than the width is broken inside rather than overflowing.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width);
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            QTextLine line = layout.lineAt(i);
            // Breaks only when the line would pass the bottom and the page already holds
            // something. A line taller than the page therefore prints at the top instead of
            // starting empty pages forever.
            if (y + line.height() > pageHeight && y > 0) {
                NewPage();
                y = 0;
            }
            // line.draw adds the line's own y, so subtracting it puts the line's top at y.
            line.draw(p, QPointF(CurrentX() * k, y - line.y()));
            y += line.height();
        }
    }
    SetCurrentX(0);
    // y goes back into twips for the current position, just under the last line.
    SetCurrentY(y / k);
}

double Printer::DotTwips() const
{
    // A fixed 2.4 twips (1440 per inch divided by 600), whatever resolution the printer reports.
    return TwipsPerDot;
}

const QPaintDevice *Printer::measureDevice() const
{
    return printer_.get();
}

double Printer::dotsPerInch() const
{
    return printer_->logicalDpiX();
}

Printer &ThePrinter()
{
    // Never destroyed: the print system may be gone when static objects die.
    static Printer *printer = new Printer;
    return *printer;
}

QStringList PrintQueues()
{
    return hooks().printQueues();
}

QString DefaultPdfFile()
{
    // The file sits in the folder DriveRoot() gives, under a fixed name.
    return QDir(DriveRoot()).filePath(QStringLiteral("impression-tavrin.pdf"));
}

QStringList PrinterNames()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    const QString def = QPrinterInfo::defaultPrinterName();
    if (!def.isEmpty()) {
        // removeAll and then prepend put the default first and only once, even when the list
        // lacked it.
        names.removeAll(def);
        names.prepend(def);
    }
    return names;
}

}   // namespace platform
