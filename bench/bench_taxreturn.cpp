// The balance of accounts and the 2035-A return of the generated big year (bench/big_year.h;
// N lines, default 100,000) with its chart grown to several hundred accounts. Both read the
// account totals, not the lines: each is timed against a plain SQLite walk of the year's lines.
// Usage: bench_taxreturn [lines] [extra accounts] [repeats]
#include "bench/session.h"
#include "bench/taxreturn_figures.h"

#include <QApplication>
#include <algorithm>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    bench::BigYear year;
    year.lines = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int extra = argc > 2 ? std::atoi(argv[2]) : 400;
    const int repeats = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    bench::BigYearSession session(year);
    bench::PrintFigures(QStringLiteral("year of %1 lines").arg(year.lines),
                        bench::TaxReturnFigures(session, extra, repeats));
    return 0;
}
