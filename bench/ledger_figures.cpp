// The journals and ledgers of the big year against plain walks of the same lines.
#include "bench/ledger_figures.h"

#include "bench/measure.h"
#include "ledgers/account_detail_grid.h"
#include "ledgers/journal_grid.h"
#include "ledgers/ledger_grid.h"
#include "platform/grid/flexgrid.h"

namespace bench {

namespace {

// The columns every plain walk reads, so the reference pays for the same fields a grid build
// fetches.
const char *const Columns = "tavrid, numex, jocod, pinum, brnum, numcp, ecdat, ecday, joan, "
                            "jomois, eclib, ecmon, ecsdc, refpi, mp, datpi";

QString Select(const char *where, const char *order)
{
    // Each query built here carries its parameters as "?" placeholders, which the caller's bind
    // function fills, the year first.
    return QStringLiteral("SELECT %1 FROM ecr WHERE %2 ORDER BY %3")
        .arg(QLatin1String(Columns), QLatin1String(where), QLatin1String(order));
}

QString Cells(const platform::FlexGrid &grid)
{
    // Computed in qint64 so a large grid's rows times columns cannot overflow int; it reports the
    // grid as the last timed build left it.
    return QStringLiteral("%1 cells").arg(qint64(grid.Rows()) * grid.Cols());
}

}   // namespace

QList<Figure> LedgerFigures(const QString &plainFile, int numex, const QString &bank)
{
    const PlainDb plain(plainFile);
    const auto byYear = [numex](sqlite3_stmt *st) { sqlite3_bind_int(st, 1, numex); };
    const QString walk = QStringLiteral("plain walk, same lines and order");
    QList<Figure> figures;
    platform::FlexGrid grid;

    ledgers::InitJournalGrid(grid);
    // The grid is set up once, outside the timing, and the best of three fills counts, so the
    // setup cost is not in the figure.
    const double journal = BestMs(
        3, [&] { ledgers::FillJournal(grid, QStringLiteral("DP"), numex, 0, 0); });
    const QString journalSql = Select("numex=? AND jocod='DP'",
                                      "jocod, ecdat, pinum, brnum, tavrid");
    // The order matches the journal's so the walk pays for the same sort; goal 5 means the journal
    // may take up to five times the walk.
    const double journalPlain = BestMs(3, [&] { WalkRows(plain, journalSql, byYear); });
    figures << Compared(QStringLiteral("expense journal, whole year"), journal, walk, journalPlain,
                        5, Cells(grid));

    const QString ledgerSql = Select("numex=?", "numcp, ecdat, jocod, pinum, brnum, tavrid");
    // One walk in ledger order serves as the reference for both the general ledger and the monthly
    // ledger, which read the same lines.
    const double ledgerPlain = BestMs(3, [&] { WalkRows(plain, ledgerSql, byYear); });
    // The grid is set up again before each build, so a build does not start from the previous
    // build's rows.
    ledgers::InitLedgerGrid(grid);
    const double ledger = BestMs(3, [&] { ledgers::BuildLedger(grid, numex); });
    figures << Compared(QStringLiteral("general ledger"), ledger, walk, ledgerPlain, 5,
                        Cells(grid));
    ledgers::InitLedgerGrid(grid);
    const double monthly = BestMs(3, [&] { ledgers::BuildMonthlyLedger(grid, numex); });
    figures << Compared(QStringLiteral("general ledger by month"), monthly, walk, ledgerPlain, 5,
                        Cells(grid));

    ledgers::InitDetailGrid(grid, true);
    const double detail = BestMs(3, [&] { ledgers::BuildAccountDetail(grid, numex, bank); });
    // The account is turned into UTF-8 once, before the timing; SQLITE_TRANSIENT makes SQLite copy
    // the bytes at each bind.
    const QByteArray account = bank.toUtf8();
    const double detailPlain = BestMs(3, [&] {
        WalkRows(plain, Select("numex=? AND numcp=?", "ecdat, jocod, pinum, brnum, tavrid"),
                 [&](sqlite3_stmt *st) {
                     sqlite3_bind_int(st, 1, numex);
                     sqlite3_bind_text(st, 2, account.constData(), int(account.size()),
                                       SQLITE_TRANSIENT);
                 });
    });
    figures << Compared(QStringLiteral("account detail of bank ") + bank, detail, walk, detailPlain,
                        5, Cells(grid));
    return figures;
}

}   // namespace bench
