/*
 * Turns a QPrinter's paper, duplex, orientation and copy settings into a PrintQueueJob, builds the
 * matching lp command line from it, and runs that through the program hook. The exit status and
 * what lp wrote become a French message for the user, which is empty on success.
 */
#include "platform/print/print_queue.h"

#include "platform/system/hooks.h"

namespace platform {
namespace {

// CUPS's names of the papers the program chooses; another paper is left to the printer.
QString mediaOf(QPageSize::PageSizeId id)
{
    switch (id) {
    case QPageSize::A3:
        return QStringLiteral("A3");
    case QPageSize::A4:
        return QStringLiteral("A4");
    case QPageSize::A5:
        return QStringLiteral("A5");
    case QPageSize::Letter:
        return QStringLiteral("Letter");
    case QPageSize::Legal:
        return QStringLiteral("Legal");
    // Any other size gives no media option, so the printer uses its own paper.
    default:
        return QString();
    }
}

QString sidesOf(const PrintQueueJob &job)
{
    switch (job.duplex) {
    case QPrinter::DuplexLongSide:
        return QStringLiteral("two-sided-long-edge");
    case QPrinter::DuplexShortSide:
        return QStringLiteral("two-sided-short-edge");
    // Example: automatic duplex on a landscape job gives two-sided-short-edge, and on a portrait
    // job two-sided-long-edge.
    case QPrinter::DuplexAuto:
        // Turned along the page's long side as it is read.
        return job.orientation == QPageLayout::Landscape ? QStringLiteral("two-sided-short-edge")
                                                         : QStringLiteral("two-sided-long-edge");
    // DuplexNone lands here, so a one-sided option is always sent rather than relying on the
    // queue's default.
    default:
        return QStringLiteral("one-sided");
    }
}

}   // namespace

PrintQueueJob PrintQueueJobOf(const QPrinter &printer, const QString &queue, const QString &file)
{
    PrintQueueJob job;
    job.printer = queue;
    job.paper = printer.pageLayout().pageSize().id();
    job.duplex = printer.duplex();
    job.orientation = printer.pageLayout().orientation();
    job.copies = printer.copyCount();
    job.file = file;
    return job;
}

ProgramRun PrintQueueRun(const PrintQueueJob &job)
{
    ProgramRun run;
    run.program = QStringLiteral("lp");
    if (!job.printer.isEmpty())
        run.args << QStringLiteral("-d") << job.printer;
    // One copy is lp's default, so -n is only added from two copies up.
    if (job.copies > 1)
        run.args << QStringLiteral("-n") << QString::number(job.copies);
    const QString media = mediaOf(job.paper);
    if (!media.isEmpty())
        run.args << QStringLiteral("-o") << QStringLiteral("media=") + media;
    // A landscape file's pages already lie across: CUPS turns them to fit the paper, so no
    // orientation is given (it would turn them once more).
    run.args << QStringLiteral("-o") << QStringLiteral("sides=") + sidesOf(job);
    // The file goes last, after every option.
    run.args << job.file;
    return run;
}

QString SendToPrintQueue(const PrintQueueJob &job)
{
    QString said;
    ProgramRun run = PrintQueueRun(job);
    // The hook collects what lp reported into this local string, which is read below once the run
    // is over.
    run.errors = &said;
    const int status = hooks().runProgram(run);
    if (status == 0)
        return QString();
    // A negative status means lp itself could not be started; a positive one means it ran and
    // refused the job.
    if (status < 0)
        return QString::fromUtf8("la commande lp du système d'impression n'a pu s'exécuter "
                                 "(paquet cups-client).");
    // simplified() folds lp's several lines into one for the message.
    said = said.simplified();
    return QString::fromUtf8("le système d'impression a refusé le travail")
           + (said.isEmpty() ? QStringLiteral(".")
                             : QStringLiteral(" (") + said + QStringLiteral(")."));
}

}   // namespace platform
