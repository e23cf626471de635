// Printing a journal-like grid of 1,000 and of 20,000 rows to a PDF file through the library's
// grid printing: the time of each run, its rows per second and the pages written.
// Usage: bench_print [folder for the PDF files [row count...]]
#include "bench/journal_grid.h"
#include "genlib/print/grid_print.h"
#include "platform/grid/flexgrid.h"
#include "platform/print/printer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

void PrintRows(int rows, const QString &out)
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
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.path();
    QList<int> counts{1000, 20000};
    if (argc > 2) {
        counts.clear();
        for (int i = 2; i < argc; ++i)
            counts << QByteArray(argv[i]).toInt();
    }
    for (int rows : counts)
        PrintRows(rows, QStringLiteral("%1/bench-%2.pdf").arg(folder).arg(rows));
    return 0;
}
