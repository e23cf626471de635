// The month list and the validation on the generated big year (100,000 lines by default):
// building the month list of the busiest month, and the time per listed line for a small and a
// large month (their ratio shows whether the build stays linear in the month's lines); deleting
// the last piece; validating every month of both journals, against a plain SQLite UPDATE of the
// same rows in one transaction.
// Usage: bench_entry [lines]   (QT_QPA_PLATFORM=offscreen on a machine with no display)
#include "bench/entry_figures.h"
#include "bench/session.h"

#include <QApplication>
#include <algorithm>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    bench::BigYear year;
    if (argc > 1)
        year.lines = std::max(10000, atoi(argv[1]));
    bench::BigYearSession session(year);
    bench::PrintFigures(QStringLiteral("year of %1 lines").arg(year.lines),
                        bench::EntryFigures(session));
    return 0;
}
