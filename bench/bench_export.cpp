// The spreadsheet export of a journal-like grid of 10 and of 10,000 rows: the export text built
// and written, then the workbook opened in LibreOffice Calc (no window, its own profile, started
// for each run) with the text placed, the placed document stored as CSV and checked for its row
// count. The first run only starts LibreOffice once on the new profile.
// Usage: bench_export [row count...]
#include "genlib/print/calc_placement.h"
#include "genlib/print/grid_export.h"
#include "platform/grid/flexgrid.h"
#include "platform/system/codepage.h"
#include "platform/system/paths.h"
#include "support/headless_calc.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>

namespace {

void FillGrid(platform::FlexGrid &grid, int rows)
{
    grid.SetCols(6);
    grid.SetRows(rows + 1);
    grid.SetFixedRows(1);
    const char *titles[] = {"Date", "Pièce", "Compte", "Libellé", "Débit", "Crédit"};
    for (int c = 0; c < 6; ++c)
        grid.SetTextMatrix(0, c, QString::fromUtf8(titles[c]));
    for (int r = 1; r <= rows; ++r) {
        grid.SetTextMatrix(r, 0, QStringLiteral("%1/03/2024").arg(r % 28 + 1, 2, 10,
                                                                  QLatin1Char('0')));
        grid.SetTextMatrix(r, 1, QString::number(r / 4 + 1));
        grid.SetTextMatrix(r, 2, QStringLiteral("6%1").arg(r % 997, 5, 10, QLatin1Char('0')));
        grid.SetTextMatrix(r, 3, QStringLiteral("Fournitures de bureau é %1").arg(r % 50));
        grid.SetTextMatrix(r, 4 + r % 2, QString::number((r * 37 % 100000) / 100.0, 'f', 2));
    }
}

bool ExportRows(int rows, const QString &folder, testsupport::HeadlessCalc &calc)
{
    platform::FlexGrid grid;
    FillGrid(grid, rows);
    const QString workbook = folder + QStringLiteral("/export-tavrin.xls");
    QFile::remove(workbook);
    if (!QFile::copy(platform::LibraryFolder() + QStringLiteral("/planning-tavrin.xls"),
                     workbook)) {
        std::printf("the template workbook is missing beside the program\n");
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    QFile text(folder + QStringLiteral("/Tavexc.txt"));
    if (!text.open(QIODevice::WriteOnly))
        return false;
    text.write(platform::ToAnsi(
        genlib::ExportText(grid, QStringLiteral("Journal"), QStringLiteral("2024"), true)));
    text.close();
    const QString pasted = genlib::ExportText(grid, QStringLiteral("Journal"),
                                              QStringLiteral("2024"), false);
    const qint64 textMs = timer.elapsed();
    const genlib::Placement placed = genlib::PlaceInWorkbook(workbook, pasted);
    const qint64 totalMs = timer.elapsed();
    const qsizetype lines = calc.csv().count(QLatin1Char('\n'));
    std::printf("export %6d rows: text %5lld ms, placed in Calc %6lld ms (LibreOffice started, "
                "document stored as CSV and closed), total %6lld ms, %s, %lld lines read back\n",
                rows, static_cast<long long>(textMs),
                static_cast<long long>(totalMs - textMs), static_cast<long long>(totalMs),
                placed == genlib::Placement::Placed ? "placed" : "NOT PLACED",
                static_cast<long long>(lines));
    return placed == genlib::Placement::Placed && lines == rows + 1 + 4;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QTemporaryDir dir;
    QList<int> counts{1, 10, 10000};
    if (argc > 1) {
        counts = {1};
        for (int i = 1; i < argc; ++i)
            counts << QByteArray(argv[i]).toInt();
    }
    testsupport::HeadlessCalc calc;
    bool ok = true;
    for (int rows : counts)
        ok = ExportRows(rows, dir.path(), calc) && ok;
    return ok ? 0 : 1;
}
