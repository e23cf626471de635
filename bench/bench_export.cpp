// The spreadsheet export of a journal-like grid of 10 and of 10,000 rows: the export text built
// and written, then the workbook opened in LibreOffice Calc (no window, its own profile, started
// for each run) with the text placed, the placed document stored as CSV and checked for its row
// count. The first run only starts LibreOffice once on the new profile.
// Usage: bench_export [row count...]
#include "bench/journal_grid.h"
#include "bench/machine.h"
#include "genlib/print/calc_placement.h"
#include "genlib/print/grid_export.h"
#include "platform/grid/flexgrid.h"
#include "platform/system/codepage.h"
#include "platform/system/paths.h"
#include "platform/system/user_locale.h"
#include "support/headless_calc.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>

namespace {

bool ExportRows(int rows, const QString &folder, testsupport::HeadlessCalc &calc)
{
    platform::FlexGrid grid;
    bench::FillJournalGrid(grid, rows);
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
                rows, static_cast<long long>(textMs), static_cast<long long>(totalMs - textMs),
                static_cast<long long>(totalMs),
                placed == genlib::Placement::Placed ? "placed" : "NOT PLACED",
                static_cast<long long>(lines));
    return placed == genlib::Placement::Placed && lines == rows + 1 + 4;
}

}   // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::SetUserLocale(QLocale(QLocale::French, QLocale::France));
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
    bench::PrintLoad();
    return ok ? 0 : 1;
}
