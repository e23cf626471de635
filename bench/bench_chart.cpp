// The chart of accounts at 5,000 accounts: opening the "Plan comptable" window up to its built
// grid, the build of the list alone at 1,000 and 5,000 accounts (time per account and their
// ratio: the build must stay linear), and the search by number prefix.
// Usage: bench_chart [accounts]   (QT_QPA_PLATFORM=offscreen on a machine with no display)
#include "app/fields.h"
#include "app/schema.h"
#include "app/state.h"
#include "bench/machine.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/grid/flexgrid.h"
#include "refdata/chart_of_accounts_grid.h"
#include "refdata/chart_of_accounts_window.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A dossier database whose chart holds `count` accounts: one summary account of level 2 for
// every ten entry accounts, class 6 and 7 entry accounts linked to 2035-A lines.
void MakeDossier(const QString &path, int count)
{
    auto db = platform::db::Database::Create(path, app::DossierSchema());
    db->BeginTrans();
    auto lines = db->OpenTable(QStringLiteral("a2035"));
    for (int i = 1; i <= 40; ++i) {
        lines->AddNew();
        lines->SetField(fields::code, QStringLiteral("%1AA").arg(i, 2, 10, QChar('0')));
        lines->SetField(fields::Lib, QStringLiteral("Ligne %1").arg(i));
        lines->Update();
    }
    auto plan = db->OpenTable(QStringLiteral("plancpt"));
    int made = 0;
    for (int group = 0; made < count; ++group) {
        const int cls = 1 + group % 7;
        const QString prefix = QStringLiteral("%1%2").arg(cls).arg(group, 4, 10, QChar('0'));
        for (int k = 0; k <= 10 && made < count; ++k, ++made) {
            const bool summary = k == 0;
            plan->AddNew();
            plan->SetField(fields::numcp,
                           summary ? prefix
                                   : prefix + QStringLiteral("%1").arg(k - 1, 2, 10, QChar('0')));
            plan->SetField(fields::pclib, QStringLiteral("COMPTE %1").arg(made));
            plan->SetField(fields::pcniv, summary ? QStringLiteral("2") : QStringLiteral("9"));
            plan->SetField(fields::pcent, QStringLiteral("N"));
            const bool linked = !summary && (cls == 6 || cls == 7);
            plan->SetField(fields::a2035,
                           linked ? QStringLiteral("%1AA").arg(1 + made % 40, 2, 10, QChar('0'))
                                  : QString());
            plan->Update();
        }
    }
    db->CommitTrans();
}

void OpenDossier(const QString &path)
{
    app::ResetState();
    app::AppState &s = app::St();
    s.DbDossier = platform::db::Database::Open(path);
    s.RsPlancpt = s.DbDossier->OpenTable(QStringLiteral("plancpt"));
    s.RsPlancpt->SetIndex(QStringLiteral("plancpt01"));
    s.RsA2035 = s.DbDossier->OpenTable(QStringLiteral("a2035"));
    s.RsA2035->SetIndex(QStringLiteral("a203501"));
    s.RsEcr = s.DbDossier->OpenTable(QStringLiteral("ecr"));
    s.RsEcr->SetIndex(QStringLiteral("ecr01"));
}

// Best of `runs` builds of the list, in milliseconds.
double BuildTime(int runs)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        platform::FlexGrid grid;
        refdata::InitAccountGrid(grid);
        const auto start = Clock::now();
        refdata::LoadAccountList(grid, {}, QString());
        best = std::min(best, msSince(start));
    }
    return best;
}

}   // namespace

int main(int argc, char **argv)
{
    QApplication qapp(argc, argv);
    const int count = argc > 1 ? std::max(1000, atoi(argv[1])) : 5000;
    QTemporaryDir dir;
    const QString small = QDir(dir.path()).filePath(QStringLiteral("small.mdb"));
    const QString large = QDir(dir.path()).filePath(QStringLiteral("large.mdb"));
    MakeDossier(small, 1000);
    MakeDossier(large, count);

    OpenDossier(small);
    const double perSmall = BuildTime(5) / 1000;
    OpenDossier(large);
    const double perLarge = BuildTime(5) / count;
    std::printf("list build, 1000 accounts:   %.2f us per account\n", perSmall * 1000);
    std::printf("list build, %d accounts:   %.2f us per account\n", count, perLarge * 1000);
    std::printf("ratio (%d / 1000):          %.2f\n", count, perLarge / perSmall);

    // The window as the main window opens it, up to its first tick's built grid.
    app::St().PickMode = false;
    const auto open = Clock::now();
    refdata::Plancp window;
    window.Load();
    emit window.Timer1->Timer();
    const double openMs = msSince(open);
    std::printf("open window and build grid (%d accounts): %.1f ms, %d rows\n", count, openMs,
                window.Rows.rowCount);

    // Prefix search: through the window (the grid row and its panel follow), and the bare look-up
    // of a prefix found near the end and of one found nowhere.
    const QString lastEntry = window.Rows.accounts.last();
    auto start = Clock::now();
    window.Text1->SetMaxLength(9);
    window.Text1->SetText(lastEntry);
    const double windowSearch = msSince(start);
    std::printf("search in the window for %s: %.2f ms (row %d of %d)\n", qPrintable(lastEntry),
                windowSearch, window.Mg->Row(), window.Mg->Rows() - 1);
    constexpr int Lookups = 200;
    start = Clock::now();
    int found = 0;
    for (int i = 0; i < Lookups; ++i) {
        found += refdata::FindAccountRow(window.Rows, window.Mg->Rows(), lastEntry) > 0;
        found += refdata::FindAccountRow(window.Rows, window.Mg->Rows(), QStringLiteral("9")) > 0;
    }
    std::printf("prefix look-up (last row / no match): %.3f ms each (%d found)\n",
                msSince(start) / (2 * Lookups), found);
    app::ResetState();
    bench::PrintLoad();
    return 0;
}
