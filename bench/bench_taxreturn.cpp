// The balance of accounts and the 2035-A return of the generated big year (bench/big_year.h;
// N lines, default 100,000) with its chart grown to several hundred accounts. Both read the
// account totals, not the lines: each is timed against a plain SQLite walk of the year's lines.
// Usage: bench_taxreturn [lines] [extra accounts] [repeats]
#include "app/state.h"
#include "bench/big_year.h"
#include "platform/db/collation.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/grid/flexgrid.h"
#include "taxreturn/balance.h"
#include "taxreturn/tax_lines.h"
#include "taxreturn/tax_return.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

using namespace platform::db;

namespace {

double Ms(const std::function<void()> &work, int repeats)
{
    double best = 1e18;
    for (int i = 0; i < repeats; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - t0;
        best = std::min(best, d.count());
    }
    return best;
}

// Every line of the year, its account, amount and side read once: what a build from the lines
// would at least cost.
double PlainWalk(const QString &path, int numex, qint64 &rows)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    RegisterCollation(db);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "SELECT numcp, ecmon, ecsdc FROM ecr WHERE numex=?1", -1, &s,
                       nullptr);
    const double ms = Ms(
        [&] {
            sqlite3_reset(s);
            sqlite3_bind_int64(s, 1, numex);
            qint64 n = 0, sum = 0;
            while (sqlite3_step(s) == SQLITE_ROW) {
                ++n;
                sum += sqlite3_column_bytes(s, 0) + sqlite3_column_int64(s, 1)
                     + sqlite3_column_bytes(s, 2);
            }
            rows = n + (sum == -1);
        },
        5);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return ms;
}

// Adds detail accounts of classes 6 and 7, each linked to a line of its side and with totals in
// the year, so that the chart has several hundred accounts.
void GrowChart(int numex, int extra)
{
    app::AppState &s = app::St();
    const QList<taxreturn::TaxLine> lines = taxreturn::ReadTaxLines();
    QStringList receipts, expenses;
    for (const taxreturn::TaxLine &line : lines)
        (line.brec ? receipts : expenses) << line.code;
    Transaction write(*s.DbDossier);
    for (int i = 0; i < extra; ++i) {
        const bool receipt = i % 4 == 0;
        const QString number = QStringLiteral("%1%2").arg(receipt ? 7 : 6).arg(80000 + i);
        const QStringList &codes = receipt ? receipts : expenses;
        s.RsPlancpt->AddNew();
        s.RsPlancpt->SetField(QStringLiteral("numcp"), number);
        s.RsPlancpt->SetField(QStringLiteral("pclib"), QStringLiteral("COMPTE %1").arg(i));
        s.RsPlancpt->SetField(QStringLiteral("pcniv"), QStringLiteral("9"));
        s.RsPlancpt->SetField(QStringLiteral("pcent"), QStringLiteral("N"));
        s.RsPlancpt->SetField(QStringLiteral("a2035"),
                              i % 10 == 0 || codes.isEmpty() ? QString() : codes[i % codes.size()]);
        s.RsPlancpt->Update();
        s.RsSoldcpt->AddNew();
        s.RsSoldcpt->SetField(QStringLiteral("numex"), numex);
        s.RsSoldcpt->SetField(QStringLiteral("numcp"), number);
        s.RsSoldcpt->SetCents(QStringLiteral("debit"), receipt ? 1000 : 100000 + i);
        s.RsSoldcpt->SetCents(QStringLiteral("credit"), receipt ? 200000 + i : 500);
        s.RsSoldcpt->Update();
    }
    write.Commit();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    bench::BigYear year;
    year.lines = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int extra = argc > 2 ? std::atoi(argv[2]) : 400;
    const int repeats = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("tavcptdb.mdb"));
    bench::WriteBigYearDossier(path, year);

    app::AppState &s = app::St();
    s.DbDossier = Database::Open(path, OpenMode::Exclusive);
    s.RsPlancpt = s.DbDossier->OpenTable(QStringLiteral("plancpt"));
    s.RsPlancpt->SetIndex(QStringLiteral("plancpt01"));
    s.RsSoldcpt = s.DbDossier->OpenTable(QStringLiteral("soldcpt"));
    s.RsSoldcpt->SetIndex(QStringLiteral("soldcpt01"));
    s.RsA2035 = s.DbDossier->OpenTable(QStringLiteral("a2035"));
    s.RsA2035->SetIndex(QStringLiteral("a203501"));
    s.CurrentFiscalYear = year.numex;
    GrowChart(year.numex, extra);
    const qint64 accounts = s.RsPlancpt->RecordCount();
    s.DbDossier->Close();
    app::ResetState();

    qint64 rows = 0;
    const double walk = PlainWalk(path, year.numex, rows);

    s.DbDossier = Database::Open(path, OpenMode::Exclusive);
    s.RsPlancpt = s.DbDossier->OpenTable(QStringLiteral("plancpt"));
    s.RsPlancpt->SetIndex(QStringLiteral("plancpt01"));
    s.RsSoldcpt = s.DbDossier->OpenTable(QStringLiteral("soldcpt"));
    s.RsA2035 = s.DbDossier->OpenTable(QStringLiteral("a2035"));
    s.CurrentFiscalYear = year.numex;

    platform::FlexGrid grid;
    std::size_t balanceRows = 0, returnRows = 0;
    const double balance = Ms(
        [&] {
            taxreturn::InitBalanceGrid(grid);
            const auto built = taxreturn::BuildBalance(year.numex);
            taxreturn::FillBalanceGrid(grid, built);
            balanceRows = built.size();
        },
        repeats);
    const double taxReturn = Ms(
        [&] {
            taxreturn::InitTaxReturnGrid(grid);
            const auto built = taxreturn::ComputeTaxReturn(year.numex);
            taxreturn::FillTaxReturnGrid(grid, built, 0x0000C0);
            returnRows = built.size();
        },
        repeats);

    std::printf("year of %lld lines, chart of %lld accounts\n", rows, accounts);
    std::printf("plain SQLite walk of the year's lines %8.2f ms\n", walk);
    std::printf("balance (%4zu rows, grid filled)     %8.2f ms  (%.3f x the walk; target < 0.1)\n",
                balanceRows, balance, balance / walk);
    std::printf("2035-A  (%4zu rows, grid filled)     %8.2f ms  (%.3f x the walk; target < 0.1)\n",
                returnRows, taxReturn, taxReturn / walk);
    app::ResetState();
    return 0;
}
