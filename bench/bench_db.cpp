// Table cursors against plain SQLite on a generated dossier of N entry lines (default 100,000):
// writing the lines with their account totals, walking them in account order, one account's
// lines, random piece-line seeks, and the recalculation of totals against the sqlite3 shell's
// GROUP BY of the same file. Usage: bench_db [lines] [folder]
#include "bench/db_figures.h"
#include "bench/session.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::BigYear year;
    year.lines = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir temp;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temp.path();

    const auto written = bench::Clock::now();
    bench::BigYearSession session(year);
    QList<bench::Figure> figures{
        bench::Alone(QStringLiteral("big year written (generator)"), bench::MsSince(written))};
    bool cursorsAgree = false, totalsAgree = false;
    figures << bench::CursorFigures(folder, year, session.Lines(), cursorsAgree);
    figures << bench::RecalculationFigure(session, totalsAgree);
    bench::PrintFigures(QStringLiteral("%1 entry lines").arg(year.lines), figures);
    std::printf("results agree: %s, totals %s\n", cursorsAgree ? "yes" : "NO",
                totalsAgree ? "same" : "DIFFER");
    return cursorsAgree && totalsAgree ? 0 : 1;
}
