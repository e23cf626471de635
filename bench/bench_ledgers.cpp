// The journals and ledgers on the generated big year (100,000 lines by default): the year's
// expense journal, the general ledger, the general ledger by month and the detail of the busiest
// bank account, each built into its grid, against a plain SQLite walk of the same lines in the
// same order on a copy of the same file. Also the grid's memory per cell.
// Usage: bench_ledgers [lines]
#include "app/state.h"
#include "bench/ledger_figures.h"
#include "bench/session.h"
#include "ledgers/journal_grid.h"
#include "ledgers/ledger_grid.h"
#include "platform/grid/flexgrid.h"

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>

namespace {

size_t HeapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Memory of a fresh grid once `build` filled it.
void PrintBytesPerCell(const char *what, const std::function<void(platform::FlexGrid &)> &build)
{
    const size_t before = HeapInUse();
    auto fresh = std::make_unique<platform::FlexGrid>();
    build(*fresh);
    const double cells = double(fresh->Rows()) * fresh->Cols();
    std::printf("%s grid: %.0f cells, %.1f bytes per cell\n", what, cells,
                double(HeapInUse() - before) / cells);
}

}   // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    bench::BigYear year;
    if (argc > 1)
        year.lines = std::atoi(argv[1]);
    bench::BigYearSession session(year);
    const QString plainFile = session.Folder() + QStringLiteral("/plain.mdb");
    QFile::copy(session.DossierFile(), plainFile);
    const QString bank = bench::BusiestAccount(session.Lines(), bench::BankAccounts());
    if (!session.Open()) {
        std::fprintf(stderr, "cannot open the dossier\n");
        return 1;
    }
    const int numex = year.numex;
    bench::PrintFigures(QStringLiteral("%1 lines").arg(session.Lines().size()),
                        bench::LedgerFigures(plainFile, numex, bank));
    PrintBytesPerCell("journal", [&](platform::FlexGrid &g) {
        ledgers::InitJournalGrid(g);
        ledgers::FillJournal(g, QStringLiteral("DP"), numex, 0, 0);
    });
    PrintBytesPerCell("ledger", [&](platform::FlexGrid &g) {
        ledgers::InitLedgerGrid(g);
        ledgers::BuildLedger(g, numex);
    });
    session.Close();
    return 0;
}
