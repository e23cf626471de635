// The repair of a dossier of the generated big year (bench/big_year.h), 1,000,000 lines unless a
// size is given: sound, then with the inner page that holds the last lines of their tree
// overwritten (the rows under it are reached by no tree any more). Prints the file size and, for
// each, the repair's time (the median of three, each on a fresh copy of the file, in the
// system's cache) with the lines it kept.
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

// The inner page of the lines' tree that holds their last rows: the right-most child of its root,
// when that is an inner page too. A repair that reads the tree in row order meets it last.
int InnerPageOfTheLines(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'ecr'", -1, &s,
                       nullptr);
    const int root = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
    sqlite3_finalize(s);
    sqlite3_close(db);
    QFile f(path);
    if (root == 0 || !f.open(QIODevice::ReadOnly) || !f.seek(qint64(root - 1) * 4096))
        return 0;
    const QByteArray page = f.read(4096);
    const auto byte = [&page](int i) { return quint32(quint8(page[i])); };
    if (page.size() < 12 || byte(0) != 5)
        return 0;
    const int child = int((byte(8) << 24) | (byte(9) << 16) | (byte(10) << 8) | byte(11));
    if (!f.seek(qint64(child - 1) * 4096) || f.read(1) != QByteArray(1, char(5)))
        return 0;
    return child;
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

// The median time of the repair of `contents` written at `path`, and the lines it kept.
void MeasureRepair(const char *what, const QString &path, const QByteArray &contents)
{
    std::vector<double> times;
    qint64 kept = 0;
    const QString folder = QFileInfo(path).absolutePath();
    for (int run = 0; run < Runs; ++run) {
        QFile::remove(path);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(contents) != contents.size())
            return;
        f.close();
        const auto start = bench::Clock::now();
        try {
            platform::db::RepairDatabase(path, app::DossierSchema());
        } catch (const std::exception &e) {
            std::fprintf(stderr, "repair failed: %s\n", e.what());
        }
        times.push_back(bench::MsSince(start));
        kept = Lines(path);
        for (const QString &aside : QDir(folder).entryList({QStringLiteral("*.damaged*")}))
            QFile::remove(QDir(folder).filePath(aside));
    }
    std::printf("repair of the %-28s %10.1f ms, %lld lines kept\n", what, bench::Median(times),
                static_cast<long long>(kept));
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
    const QByteArray sound = Contents(path);

    const int inner = InnerPageOfTheLines(path);
    if (inner == 0) {
        std::fprintf(stderr, "the lines' tree has no inner page below its root\n");
        return 1;
    }
    QByteArray damaged = sound;
    damaged.replace(qint64(inner - 1) * 4096, 4096, QByteArray(4096, char(0xA5)));
    std::printf("dossier of %lld lines, %.1f MB; inner page %d overwritten\n",
                static_cast<long long>(written), double(sound.size()) / (1024 * 1024), inner);
    MeasureRepair("sound file", path, sound);
    MeasureRepair("file with that page damaged", path, damaged);
    return 0;
}
