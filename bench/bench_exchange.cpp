// The exchange files on the generated big year (bench/big_year.h; N lines, default 100,000): the
// FEC file of the year and the receipts check and import of a 50,000-line file, each against the
// sqlite3 shell doing the same.
// Usage: bench_exchange [lines] [receipt lines]
#include "bench/fec_figures.h"
#include "bench/receipts_figures.h"
#include "bench/session.h"

#include <QApplication>
#include <algorithm>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    bench::BigYear year;
    year.lines = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 100000;
    const int receipts = argc > 2 ? std::max(100, std::atoi(argv[2])) : 50000;
    bench::BigYearSession session(year);
    QList<bench::Figure> figures = bench::FecFigures(session);
    session.Reset();
    figures << bench::ReceiptsFigures(session, receipts);
    bench::PrintFigures(QStringLiteral("exchange files, year of %1 lines").arg(year.lines),
                        figures);
    return 0;
}
