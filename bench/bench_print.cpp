// Printing a journal-like grid of 1,000 and of 20,000 rows to a PDF file through the library's
// grid printing: the time of each run, its rows per second and the pages written.
// Usage: bench_print [folder for the PDF files [row count...]]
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
    grid.SetCols(6);
    grid.SetRows(rows + 1);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    const int widths[] = {1200, 900, 1100, 4000, 1400, 1400};
    const char *titles[] = {"Date", "Pièce", "Compte", "Libellé", "Débit", "Crédit"};
    for (int c = 0; c < 6; ++c) {
        grid.SetColWidth(c, widths[c]);
        grid.SetTextMatrix(0, c, QString::fromUtf8(titles[c]));
    }
    grid.SetMergeCol(1, true);
    for (int r = 1; r <= rows; ++r) {
        grid.SetTextMatrix(r, 0, QStringLiteral("%1/03/2024").arg(r % 28 + 1, 2, 10,
                                                                  QLatin1Char('0')));
        grid.SetTextMatrix(r, 1, QString::number(r / 4 + 1));
        grid.SetTextMatrix(r, 2, QStringLiteral("6%1").arg(r % 997, 5, 10, QLatin1Char('0')));
        grid.SetTextMatrix(r, 3, QStringLiteral("Fournitures de bureau %1").arg(r % 50));
        grid.SetTextMatrix(r, 4 + r % 2, QString::number((r * 37 % 100000) / 100.0, 'f', 2));
    }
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
