// Handing a finished PDF file to a printer of the system: CUPS's `lp` command, with the printer,
// paper, sides and copies chosen for the printer object.
#pragma once

#include "platform/system/run_program.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace platform {

struct PrintQueueJob {
    QString printer;   // "": the system's default printer
    QPageSize::PageSizeId paper = QPageSize::A4;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int copies = 1;
    QString file;
};

// The job of `file` for `queue`, as `printer` is set up.
PrintQueueJob PrintQueueJobOf(const QPrinter &printer, const QString &queue, const QString &file);
// The `lp` run that prints it.
ProgramRun PrintQueueRun(const PrintQueueJob &job);
// Runs it through the program hook: "" when the queue took the job, else why not, in the user's
// words (with what `lp` said).
QString SendToPrintQueue(const PrintQueueJob &job);

}   // namespace platform
