// The opening of a dossier database of the generated big year (bench/big_year.h; N lines, default
// 100,000): the check the opening makes so that an index that lost entries is found before a seek
// can miss a row. Prints the file size, the engine's quick check (which reads every page but does
// not compare an index with its table) and full check alone, and the whole opening of the file as
// the program makes it (lock, full check) with the twelve table cursors on their indexes. Each
// figure is the best of five, the file being in the system's cache.
// Usage: bench_open [lines]
#include "bench/big_year.h"
#include "platform/db/collation.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

using namespace platform::db;

namespace {

double BestOf5(const std::function<void()> &work)
{
    double best = 1e18;
    for (int i = 0; i < 5; ++i) {
        const auto start = bench::Clock::now();
        work();
        best = std::min(best, bench::MsSince(start));
    }
    return best;
}

// One engine check on its own connection, as the opening runs it.
double Check(const QString &path, const char *pragma)
{
    return BestOf5([&] {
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
    {"ajb", "ajb01"},         {"crab", "crab01"},       {"crabr", "crabr01"},
    {"a2035", "a203501"},     {"exo", "exo01"},         {"plancpt", "plancpt01"},
    {"soldcpt", "soldcpt01"}, {"typecr", "typecr01"},   {"ecr", "ecr01"},
    {"Moyenpaiement", "moyenpaiement1"}, {"entete", "entete01"}, {"fic", "fic01"},
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::BigYear year;
    if (argc > 1)
        year.lines = QByteArray(argv[1]).toInt();
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("tavcptdb.mdb"));
    bench::WriteBigYearDossier(path, year);

    const double quick = Check(path, "PRAGMA quick_check(1)");
    const double full = Check(path, "PRAGMA integrity_check(1)");
    const double opening = BestOf5([&] {
        auto db = Database::Open(path);
        for (const auto &t : Tables)
            db->OpenTable(QLatin1String(t[0]))->SetIndex(QLatin1String(t[1]));
    });
    std::printf("dossier of %d lines, %.1f MB\n", year.lines,
                double(QFileInfo(path).size()) / (1024 * 1024));
    std::printf("quick check alone                      %8.1f ms\n", quick);
    std::printf("full check alone                       %8.1f ms\n", full);
    std::printf("opening with the full check, 12 tables %8.1f ms\n", opening);
    std::printf("cost of the full check over the quick  %8.1f ms\n", full - quick);
    return 0;
}
