// The reconciliation workspace on the busiest bank account under reconciliation of the generated
// big year (bench/big_year.h; N lines in all, default 400,000), a statement a month. Prints the
// time of a plain SQLite walk of the account's lines, of the workspace's full rebuild, and of one
// drag and drop of a row between two statement blocks (which does not rebuild).
// Usage: bench_bankrec [lines]
#include "app/state.h"
#include "bench/big_year.h"
#include "bankrec/workspace_grid.h"
#include "platform/db/collation.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/grid/flexgrid.h"
#include "platform/system/component.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>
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

// The account's lines in bank-date order, every column the grid shows read once.
double PlainWalk(const QString &path, int numex, const QString &account, qint64 &rows)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    RegisterCollation(db);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT tavrid, banqd, ecdat, ecmon, ecsdc, jocod, pinum, brnum, banqt, "
                       "numr FROM ecr WHERE numex=?1 AND numcp=?2 COLLATE tavtext "
                       "ORDER BY banqd, ecdat",
                       -1, &s, nullptr);
    const QByteArray key = account.toUtf8();
    const double ms = Ms(
        [&] {
            sqlite3_reset(s);
            sqlite3_bind_int64(s, 1, numex);
            sqlite3_bind_text(s, 2, key.constData(), int(key.size()), SQLITE_STATIC);
            qint64 n = 0, sum = 0;
            while (sqlite3_step(s) == SQLITE_ROW) {
                ++n;
                for (int c = 0; c < 10; ++c)
                    sum += sqlite3_column_bytes(s, c) + sqlite3_column_int64(s, c);
            }
            rows = n + (sum == -1);
        },
        5);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    bench::BigYear year;
    year.lines = argc > 1 ? std::atoi(argv[1]) : 400000;
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("tavcptdb.mdb"));
    const QList<bench::EntryLine> lines = bench::WriteBigYearDossier(path, year);
    // The busiest account under reconciliation.
    QString account;
    qint64 most = -1;
    for (const QString &candidate : bench::ReconciledAccounts()) {
        const qint64 n = std::count_if(lines.begin(), lines.end(), [&](const auto &l) {
            return l.numcp == candidate;
        });
        if (n > most) {
            most = n;
            account = candidate;
        }
    }
    qint64 rows = 0;
    const double walk = PlainWalk(path, year.numex, account, rows);

    app::AppState &s = app::St();
    s.GenLib = platform::CreateObject(QStringLiteral("TAVMorvex.gen"));
    s.DbDossier = Database::Open(path, OpenMode::Exclusive);
    s.RsExo = s.DbDossier->OpenTable(QStringLiteral("exo"));
    s.RsExo->SetIndex(QStringLiteral("exo01"));
    s.RsExo->Seek(QStringLiteral("="), {year.numex});
    s.RsPlancpt = s.DbDossier->OpenTable(QStringLiteral("plancpt"));
    s.RsPlancpt->SetIndex(QStringLiteral("plancpt01"));
    s.RsPlancpt->Seek(QStringLiteral("="), {account, QStringLiteral("9")});
    s.RsCrabr = s.DbDossier->OpenTable(QStringLiteral("crabr"));
    s.RsEcr = s.DbDossier->OpenTable(QStringLiteral("ecr"));
    s.RsAjb = s.DbDossier->OpenTable(QStringLiteral("ajb"));
    s.CurrentFiscalYear = year.numex;

    platform::FlexGrid grid;
    bankrec::Workspace ws(grid);
    ws.AccountBookmark = s.RsPlancpt->Bookmark();
    ws.SetUpGrid();
    const double rebuild = Ms([&] { ws.RebuildGrid(); }, 5);

    // One row of January dropped into November's block, and back: the best single drop.
    auto firstLineOf = [&ws](int statement) {
        for (int i = 1; i < int(ws.Rows().size()); ++i)
            if (ws.Rows()[i].kind == bankrec::RowKind::Entry
                && ws.Rows()[i].statement == statement)
                return i;
        return 0;
    };
    // Each drop: the grid work with the line's write, then the commit of that write to disk.
    std::vector<double> work, commit;
    auto timedDrop = [&](int source, int target) {
        const auto t0 = std::chrono::steady_clock::now();
        Transaction write(*s.DbDossier);
        ws.MoveRow(source, ws.DropTarget(source, target));
        const auto t1 = std::chrono::steady_clock::now();
        write.Commit();
        const auto t2 = std::chrono::steady_clock::now();
        work.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        commit.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    };
    for (int i = 0; i < 20; ++i) {
        timedDrop(firstLineOf(1) + 1, firstLineOf(11) + 1);
        timedDrop(firstLineOf(11), firstLineOf(1) + 1);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double drop = median(work), written = median(commit);

    std::printf("account %s: lines %lld (grid rows %d)\n", qPrintable(account), rows,
                grid.Rows());
    std::printf("plain SQLite walk        %8.2f ms\n", walk);
    std::printf("workspace rebuild        %8.2f ms  (%.2f x the walk; target <= 5)\n", rebuild,
                rebuild / walk);
    std::printf("one drag and drop        %8.3f ms  (%.4f of a rebuild; target <= 0.01), "
                "median of 40\n", drop, drop / rebuild);
    std::printf("  + its commit to disk   %8.3f ms  (median; the file's own synchronous write)\n",
                written);
    app::ResetState();
    return 0;
}
