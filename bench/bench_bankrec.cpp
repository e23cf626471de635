// The reconciliation workspace on the busiest bank account under reconciliation of the generated
// big year (bench/big_year.h; N lines in all, default 400,000), a statement a month: a plain
// SQLite walk of the account's lines, the workspace's full rebuild, and one drag and drop of a
// row between two statement blocks (which does not rebuild).
// Usage: bench_bankrec [lines]
#include "bench/bankrec_figures.h"
#include "bench/session.h"

#include <QApplication>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    bench::BigYear year;
    year.lines = argc > 1 ? std::atoi(argv[1]) : 400000;
    bench::BigYearSession session(year);
    bench::PrintFigures(QStringLiteral("year of %1 lines").arg(year.lines),
                        bench::ReconciliationFigures(session));
    return 0;
}
