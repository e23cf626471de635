// The generated big year (100,000 lines by default), written once, and every whole-operation
// figure of the program measured on it in one run, each beside its reference (plain SQLite or the
// sqlite3 shell doing the same work, measured in the same run), their ratio and the goal the
// ratio must meet: cursors and bulk write, recalculation of totals, month list, validation,
// journals and ledgers, balance, 2035-A, reconciliation, FEC file, receipts check and import.
// Operations that change the dossier each start from the freshly written file.
// Usage: bench_year [lines]   (QT_QPA_PLATFORM=offscreen on a machine with no display)
#include "bench/bankrec_figures.h"
#include "bench/db_figures.h"
#include "bench/entry_figures.h"
#include "bench/fec_figures.h"
#include "bench/ledger_figures.h"
#include "bench/receipts_figures.h"
#include "bench/session.h"
#include "bench/taxreturn_figures.h"

#include <QApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    bench::BigYear year;
    if (argc > 1)
        year.lines = std::max(10000, std::atoi(argv[1]));
    const auto written = bench::Clock::now();
    bench::BigYearSession session(year);
    const double writtenMs = bench::MsSince(written);

    QList<bench::Figure> figures;
    figures << bench::Alone(QStringLiteral("big year written (generator)"), writtenMs);
    bool cursorsAgree = false, totalsAgree = false;
    figures << bench::CursorFigures(session.Folder(), year, session.Lines(), cursorsAgree);
    figures << bench::RecalculationFigure(session, totalsAgree);

    session.Reset();
    figures << bench::EntryFigures(session);

    session.Reset();
    const QString plainFile = session.Folder() + QStringLiteral("/plain.mdb");
    QFile::copy(session.DossierFile(), plainFile);
    if (!session.Open()) {
        std::fprintf(stderr, "cannot open the dossier\n");
        return 1;
    }
    figures << bench::LedgerFigures(plainFile, year.numex,
                                    bench::BusiestAccount(session.Lines(), bench::BankAccounts()));

    session.Reset();
    figures << bench::TaxReturnFigures(session);
    session.Reset();
    figures << bench::ReconciliationFigures(session);
    session.Reset();
    figures << bench::FecFigures(session);
    session.Reset();
    figures << bench::ReceiptsFigures(session);
    session.Close();

    const bool met = bench::PrintFigures(
        QStringLiteral("The big year: %1 lines in one fiscal year").arg(session.Lines().size()),
        figures);
    std::printf("cursor and plain reads agree: %s; recalculated totals agree: %s\n",
                cursorsAgree ? "yes" : "NO", totalsAgree ? "yes" : "NO");
    std::printf("every goal met: %s\n", met ? "yes" : "NO");
    return cursorsAgree && totalsAgree ? 0 : 1;
}
