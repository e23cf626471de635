// The opening of a dossier database of the generated big year (bench/big_year.h), at 100,000 and
// at 1,000,000 lines (several busy years in one file) unless sizes are given. Prints the file
// size, the engine's quick check (which reads every page but does not compare an index with its
// table) and full check alone, the opening as the program makes it (lock, quick check, the full
// check started on a worker, the twelve table cursors on their indexes) against the quick check,
// with its goal, the time until the worker's full check has let go of the file, and the former
// opening that waited for the full check. Each figure is the median of five runs, the file being
// in the system's cache.
// Usage: bench_open [lines...]
#include "bench/big_year.h"
#include "bench/measure.h"
#include "platform/db/collation.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

using namespace platform::db;

namespace {

constexpr int Runs = 5;
// The user waits no longer than the quick check and half of it again.
constexpr double Goal = 1.5;

// The median of the times `run` gives.
double MedianOfTimes(const std::function<double()> &run)
{
    std::vector<double> times;
    for (int i = 0; i < Runs; ++i)
        times.push_back(run());
    return bench::Median(times);
}

// The median time of `work`.
double MedianOf(const std::function<void()> &work)
{
    return MedianOfTimes([&] {
        const auto start = bench::Clock::now();
        work();
        return bench::MsSince(start);
    });
}

// One engine check on its own connection, as the opening runs it.
double Check(const QString &path, const char *pragma)
{
    return MedianOf([&] {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        RegisterCollation(db);
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, pragma, -1, &s, nullptr);
        if (sqlite3_step(s) != SQLITE_ROW
            || qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)), "ok") != 0)
            std::fprintf(stderr, "%s: not ok\n", pragma);
        sqlite3_finalize(s);
        sqlite3_close(db);
    });
}

const char *const Tables[][2] = {
    {"ajb", "ajb01"},         {"crab", "crab01"},
    {"crabr", "crabr01"},     {"a2035", "a203501"},
    {"exo", "exo01"},         {"plancpt", "plancpt01"},
    {"soldcpt", "soldcpt01"}, {"typecr", "typecr01"},
    {"ecr", "ecr01"},         {"Moyenpaiement", "moyenpaiement1"},
    {"entete", "entete01"},   {"fic", "fic01"},
};

void OpenCursors(Database &db)
{
    for (const auto &t : Tables)
        db.OpenTable(QLatin1String(t[0]))->SetIndex(QLatin1String(t[1]));
}

void Measure(int lines)
{
    bench::BigYear year;
    year.lines = lines;
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("tavcptdb.mdb"));
    bench::WriteBigYearDossier(path, year);

    const double quick = Check(path, "PRAGMA quick_check(1)");
    const double full = Check(path, "PRAGMA integrity_check(1)");
    bool damageTold = false;
    std::vector<double> untilChecked;
    const double opening = MedianOfTimes([&] {
        const auto start = bench::Clock::now();
        auto db = Database::Open(path, OpenMode::Shared, [&](const QString &, CheckFound found) {
            damageTold = found != CheckFound::ReadFault;
        });
        OpenCursors(*db);
        const double ms = bench::MsSince(start);
        db->WaitForCheck();
        untilChecked.push_back(bench::MsSince(start));
        return ms;
    });
    QCoreApplication::sendPostedEvents();
    const double former = MedianOfTimes([&] {
        const auto start = bench::Clock::now();
        auto db = Database::Open(path);
        OpenCursors(*db);
        const double ms = bench::MsSince(start);
        return ms;
    });
    const double ratio = opening / quick;
    std::printf("dossier of %d lines, %.1f MB\n", year.lines,
                double(QFileInfo(path).size()) / (1024 * 1024));
    std::printf("quick check alone                          %8.1f ms\n", quick);
    std::printf("full check alone                           %8.1f ms\n", full);
    std::printf("opening, 12 tables (full check on a worker)%8.1f ms  %.2f x the quick check "
                "(goal <= %.1f): %s\n",
                opening, ratio, Goal, ratio <= Goal ? "met" : "NOT MET");
    std::printf("  until the worker's full check let go     %8.1f ms%s\n",
                bench::Median(untilChecked), damageTold ? "  DAMAGE TOLD" : "");
    std::printf("former opening with the full check         %8.1f ms  %.2f x the quick check\n",
                former, former / quick);
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (int lines : bench::LineCountsFromArgs(argc, argv))
        Measure(lines);
    bench::PrintLoad();
    return 0;
}
