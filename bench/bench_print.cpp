// Printing a journal-like grid to a PDF file through the library's grid printing: 20,000 rows as
// the first job of the process (what a user waits for), then 1,000 rows, then 20,000 rows again
// (warm): the time of each run, its rows per second and the pages written, and the first job's
// time over the warm one, which must stay within 1.3.
// Usage: bench_print [folder for the PDF files [row count...]]
#include "bench/journal_grid.h"
#include "bench/machine.h"
#include "genlib/print/grid_print.h"
#include "platform/grid/flexgrid.h"
#include "platform/print/printer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The time of the job in milliseconds.
qint64 PrintRows(int rows, const QString &out)
{
    platform::FlexGrid grid;
    bench::FillJournalGrid(grid, rows);
    grid.SetFixedCols(1);
    const int widths[] = {1200, 900, 1100, 4000, 1400, 1400};
    for (int c = 0; c < 6; ++c)
        grid.SetColWidth(c, widths[c]);
    grid.SetMergeCol(1, true);
    platform::Printer &printer = platform::ThePrinter();
    printer.SetOutputPdf(out);
    genlib::GridPrintJob job;
    job.orientation = QStringLiteral("P");
    job.title1 = QStringLiteral("Journal des dépenses");
    job.title2 = QStringLiteral("du 01/01/2024 au 31/12/2024");
    job.establishment = QStringLiteral("Dossier de test");
    QElapsedTimer timer;
    timer.start();
    genlib::PrintGrid(printer, grid, job);
    const qint64 ms = timer.elapsed();
    std::printf("print %6d rows to PDF: %6lld ms, %8.0f rows/s, %5d pages, %lld bytes\n", rows,
                static_cast<long long>(ms), ms > 0 ? rows * 1000.0 / double(ms) : 0.0,
                printer.Page(), static_cast<long long>(QFileInfo(out).size()));
    return ms;
}

}   // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.path();
    const bool ownCounts = argc > 2;
    QList<int> counts{20000, 1000, 20000};
    if (ownCounts) {
        counts.clear();
        for (int i = 2; i < argc; ++i)
            counts << QByteArray(argv[i]).toInt();
    }
    QList<qint64> times;
    for (int i = 0; i < counts.size(); ++i)
        times << PrintRows(counts[i],
                           QStringLiteral("%1/bench-%2-%3.pdf").arg(folder).arg(i).arg(counts[i]));
    if (!ownCounts) {
        const double ratio = times.last() > 0 ? double(times.first()) / double(times.last()) : 0;
        std::printf("first job over warm: %.2f (goal <= 1.3): %s\n", ratio,
                    ratio <= 1.3 ? "met" : "NOT MET");
    }
    bench::PrintLoad();
    return 0;
}
