// The repair of a damaged dossier of the generated big year (bench/big_year.h), 1,000,000 lines
// unless a size is given, with one inner page of the lines' tree overwritten: the rows under it
// are reached by no tree any more. Prints the file size and the repair's time (the median of
// three, each on a fresh copy of the damaged file, in the system's cache) with the lines it kept.
// Usage: bench_repair [lines]
#include "app/schema.h"
#include "bench/big_year.h"
#include "bench/measure.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/repair.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int Runs = 3;

// The first inner page of the lines' tree that is not its root.
int InnerPageOfTheLines(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT pageno FROM dbstat WHERE name = 'ecr' AND pagetype = 'internal' "
                       "AND pageno <> (SELECT rootpage FROM sqlite_master WHERE name = 'ecr') "
                       "ORDER BY pageno LIMIT 1",
                       -1, &s, nullptr);
    const int page = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return page;
}

qint64 Lines(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM ecr", -1, &s, nullptr);
    const qint64 count = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return count;
}

QByteArray Contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::BigYear year;
    year.lines = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("tavcptdb.mdb"));
    bench::WriteBigYearDossier(path, year);
    const qint64 written = Lines(path);

    const int inner = InnerPageOfTheLines(path);
    if (inner == 0) {
        std::fprintf(stderr, "the lines' tree has no inner page below its root\n");
        return 1;
    }
    {
        QFile f(path);
        const qint64 size = 4096;
        if (!f.open(QIODevice::ReadWrite) || !f.seek(qint64(inner - 1) * size)
            || f.write(QByteArray(size, char(0xA5))) != size) {
            std::fprintf(stderr, "cannot damage the file\n");
            return 1;
        }
    }
    const QByteArray damaged = Contents(path);

    std::vector<double> times;
    qint64 kept = 0;
    for (int run = 0; run < Runs; ++run) {
        QFile::remove(path);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(damaged) != damaged.size())
            return 1;
        f.close();
        const auto start = bench::Clock::now();
        try {
            platform::db::RepairDatabase(path, app::DossierSchema());
        } catch (const std::exception &e) {
            std::fprintf(stderr, "repair failed: %s\n", e.what());
        }
        times.push_back(bench::MsSince(start));
        kept = Lines(path);
        for (const QString &aside : QDir(dir.path()).entryList({QStringLiteral("*.damaged*")}))
            QFile::remove(QDir(dir.path()).filePath(aside));
    }
    std::printf("dossier of %lld lines, %.1f MB; inner page %d overwritten\n",
                static_cast<long long>(written), double(damaged.size()) / (1024 * 1024), inner);
    std::printf("repair                                   %10.1f ms, %lld lines kept\n",
                bench::Median(times), static_cast<long long>(kept));
    return 0;
}
