// The reconciliation workspace on a busy bank account: a year of N lines on the account (default
// 40,000, as many again on other accounts), a statement a month and a hundred bank-only lines.
// Prints the time of a plain SQLite walk of the account's lines, of the workspace's full
// rebuild, and of one drag and drop of a row between two statement blocks (no rebuild).
// Usage: bench_bankrec [lines]
#include "app/schema.h"
#include "app/state.h"
#include "bankrec/workspace_grid.h"
#include "platform/db/collation.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/grid/flexgrid.h"
#include "platform/system/component.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

using namespace platform::db;

namespace {

const QString Account = QStringLiteral("512100");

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

void Generate(Database &db, int count)
{
    QRandomGenerator rng(2024);
    Transaction t(db);
    auto exo = db.OpenTable(QStringLiteral("exo"));
    exo->AddNew();
    exo->SetField(QStringLiteral("numex"), 1);
    exo->SetField(QStringLiteral("Lib"), QStringLiteral("2024"));
    exo->SetField(QStringLiteral("moisd"), 1);
    exo->SetField(QStringLiteral("And"), 2024);
    exo->SetField(QStringLiteral("moisf"), 12);
    exo->SetField(QStringLiteral("anf"), 2024);
    exo->Update();
    auto plan = db.OpenTable(QStringLiteral("plancpt"));
    plan->AddNew();
    plan->SetField(QStringLiteral("numcp"), Account);
    plan->SetField(QStringLiteral("pclib"), QStringLiteral("BANQUE"));
    plan->SetField(QStringLiteral("pcniv"), QStringLiteral("9"));
    plan->Update();
    auto crabr = db.OpenTable(QStringLiteral("crabr"));
    for (int n = 0; n <= 12; ++n) {
        crabr->AddNew();
        crabr->SetField(QStringLiteral("numex"), 1);
        crabr->SetField(QStringLiteral("numcp"), Account);
        crabr->SetField(QStringLiteral("numr"), n);
        crabr->SetField(QStringLiteral("datfin"), QDate(2024, 1, 1).addMonths(n).addDays(-1));
        crabr->SetCents(QStringLiteral("ecmon"), rng.bounded(10000000));
        crabr->SetField(QStringLiteral("ecsdc"), QStringLiteral("C"));
        crabr->Update();
    }
    auto ecr = db.OpenTable(QStringLiteral("ecr"));
    for (int i = 0; i < 2 * count; ++i) {
        const bool bank = i % 2 == 0;
        const QDate d = QDate(2024, 1, 1).addDays(rng.bounded(366));
        ecr->AddNew();
        ecr->SetField(QStringLiteral("numex"), 1);
        ecr->SetField(QStringLiteral("jocod"),
                      i % 3 ? QStringLiteral("DP") : QStringLiteral("RC"));
        ecr->SetField(QStringLiteral("pinum"), i / 2 + 1);
        ecr->SetField(QStringLiteral("brnum"), bank ? 1 : 2);
        ecr->SetField(QStringLiteral("numcp"), bank ? Account : QStringLiteral("606100"));
        ecr->SetField(QStringLiteral("ecdat"), d);
        ecr->SetField(QStringLiteral("eclib"), QStringLiteral("Fournitures"));
        ecr->SetCents(QStringLiteral("ecmon"), 100 + rng.bounded(250000));
        ecr->SetField(QStringLiteral("ecsdc"), rng.bounded(3) ? QStringLiteral("C")
                                                              : QStringLiteral("D"));
        ecr->SetField(QStringLiteral("bval"), true);
        ecr->SetField(QStringLiteral("bbanq"), bank);
        if (bank) {
            ecr->SetField(QStringLiteral("banqd"), d);
            ecr->SetField(QStringLiteral("banqt"), int(rng.bounded(2)));
            ecr->SetField(QStringLiteral("numr"), -1);
        }
        ecr->Update();
    }
    auto ajb = db.OpenTable(QStringLiteral("ajb"));
    for (int i = 0; i < 100; ++i) {
        ajb->AddNew();
        ajb->SetField(QStringLiteral("numex"), 1);
        ajb->SetField(QStringLiteral("numcp"), Account);
        ajb->SetField(QStringLiteral("numpi"), 1);
        ajb->SetField(QStringLiteral("ecdat"), QDate(2024, 1, 1).addDays(rng.bounded(366)));
        ajb->SetCents(QStringLiteral("ecmon"), 100 + rng.bounded(5000));
        ajb->SetField(QStringLiteral("ecsdc"), QStringLiteral("D"));
        ajb->SetField(QStringLiteral("banqt"), 4 + int(rng.bounded(2)));
        ajb->SetField(QStringLiteral("numr"), -1);
        ajb->Update();
    }
    t.Commit();
}

// The account's lines in bank-date order, every column the grid shows read once.
double PlainWalk(const QString &path, qint64 &rows)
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
    const QByteArray account = Account.toUtf8();
    const double ms = Ms(
        [&] {
            sqlite3_reset(s);
            sqlite3_bind_int64(s, 1, 1);
            sqlite3_bind_text(s, 2, account.constData(), int(account.size()), SQLITE_STATIC);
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
    const int count = argc > 1 ? std::atoi(argv[1]) : 40000;
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("tavcptdb.mdb"));
    {
        auto db = Database::Create(path, app::DossierSchema());
        Generate(*db, count);
    }
    qint64 rows = 0;
    const double walk = PlainWalk(path, rows);

    app::AppState &s = app::St();
    s.GenLib = platform::CreateObject(QStringLiteral("TAVMorvex.gen"));
    s.DbDossier = Database::Open(path, OpenMode::Exclusive);
    s.RsExo = s.DbDossier->OpenTable(QStringLiteral("exo"));
    s.RsExo->MoveFirst();
    s.RsPlancpt = s.DbDossier->OpenTable(QStringLiteral("plancpt"));
    s.RsPlancpt->MoveFirst();
    s.RsCrabr = s.DbDossier->OpenTable(QStringLiteral("crabr"));
    s.RsEcr = s.DbDossier->OpenTable(QStringLiteral("ecr"));
    s.RsAjb = s.DbDossier->OpenTable(QStringLiteral("ajb"));
    s.CurrentFiscalYear = 1;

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
    double drop = 1e18;
    for (int i = 0; i < 5; ++i) {
        const int source = firstLineOf(1) + 1, target = firstLineOf(11) + 1;
        drop = std::min(drop, Ms([&] { ws.MoveRow(source, ws.DropTarget(source, target)); }, 1));
        const int back = firstLineOf(11), home = firstLineOf(1) + 1;
        drop = std::min(drop, Ms([&] { ws.MoveRow(back, ws.DropTarget(back, home)); }, 1));
    }

    std::printf("account lines            %lld (grid rows %d)\n", rows, grid.Rows());
    std::printf("plain SQLite walk        %8.2f ms\n", walk);
    std::printf("workspace rebuild        %8.2f ms  (%.2f x the walk; target <= 5)\n", rebuild,
                rebuild / walk);
    std::printf("one drag and drop        %8.3f ms  (%.4f of a rebuild; target <= 0.01)\n", drop,
                drop / rebuild);
    app::ResetState();
    return 0;
}
