// The repair of a dossier of the generated big year (bench/big_year.h), 1,000,000 lines unless a
// size is given: sound, then with damage of three kinds, each a page overwritten with a fixed
// pattern: the inner page that holds the last lines of their tree (the rows under it are reached
// by no tree any more), the root page of the lines' tree, and three pages drawn at random with a
// fixed seed. For each, the repair's wall time and CPU time and its peak memory split into heap
// and file mapped (bench/machine.h), each the median of three runs on a fresh copy of the file
// (in the system's cache), with the lines it kept, and its peak and the bytes it read through
// read calls against the size of the file.
// Usage: bench_repair [lines]
#include "app/schema.h"
#include "bench/big_year.h"
#include "bench/machine.h"
#include "platform/repair/file_pages.h"
#include "platform/repair/repair.h"
#include "support/page_size.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <sqlite3.h>

namespace {

using testsupport::PageSize;

constexpr int Runs = 3;
constexpr std::mt19937::result_type RandomPagesSeed = 20261216;

// The first big-endian 32-bit number at `offset` of page `page` of the file.
quint32 PageWord(QFile &f, int pageSize, int page, int offset)
{
    if (!f.seek(qint64(page - 1) * pageSize + offset))
        return 0;
    const QByteArray bytes = f.read(4);
    if (bytes.size() < 4)
        return 0;
    return (quint32(quint8(bytes[0])) << 24) | (quint32(quint8(bytes[1])) << 16)
           | (quint32(quint8(bytes[2])) << 8) | quint32(quint8(bytes[3]));
}

// The page kind byte of page `page` (5 for an inner page of a table's tree).
int PageKind(QFile &f, int pageSize, int page)
{
    if (!f.seek(qint64(page - 1) * pageSize))
        return -1;
    const QByteArray kind = f.read(1);
    return kind.isEmpty() ? -1 : quint8(kind[0]);
}

qint64 Scalar(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    const qint64 value = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return value;
}

int RootOfTheLines(const QString &path)
{
    return int(Scalar(path, "SELECT rootpage FROM sqlite_master WHERE name = 'ecr'"));
}

qint64 Lines(const QString &path)
{
    return Scalar(path, "SELECT count(*) FROM ecr");
}

// The inner page of the lines' tree that holds their last rows: the right-most child of its root,
// when that is an inner page too. A repair that reads the tree in row order meets it last.
int InnerPageOfTheLines(const QString &path)
{
    const int pageSize = PageSize(path);
    const int root = RootOfTheLines(path);
    QFile f(path);
    if (root <= 0 || pageSize == 0 || !f.open(QIODevice::ReadOnly)
        || PageKind(f, pageSize, root) != 5)
        return 0;
    const int child = int(PageWord(f, pageSize, root, 8));
    return PageKind(f, pageSize, child) == 5 ? child : 0;
}

// Three distinct pages drawn from the file's pages but the first (the header and the schema).
QList<int> RandomPages(const QString &path)
{
    const int pageCount = int(QFileInfo(path).size() / PageSize(path));
    std::mt19937 random(RandomPagesSeed);
    std::uniform_int_distribution<int> draw(2, pageCount);
    std::set<int> pages;
    while (pages.size() < 3)
        pages.insert(draw(random));
    return QList<int>(pages.begin(), pages.end());
}

// A copy of the sound file at `damagedPath` with `pages` overwritten.
bool WriteDamaged(const QString &soundPath, const QString &damagedPath, const QList<int> &pages)
{
    const int pageSize = PageSize(soundPath);
    QFile::remove(damagedPath);
    if (!QFile::copy(soundPath, damagedPath))
        return false;
    QFile f(damagedPath);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    for (int page : pages) {
        if (!f.seek(qint64(page - 1) * pageSize)
            || f.write(QByteArray(pageSize, char(0xA5))) != pageSize)
            return false;
    }
    return true;
}

QString PageList(const QList<int> &pages)
{
    QStringList numbers;
    for (int page : pages)
        numbers << QString::number(page);
    return numbers.join(QStringLiteral(", "));
}

// The repair of the file at `source`, copied afresh to `path` for each run: the median of each
// figure, and the lines it kept.
void MeasureRepair(const QString &what, const QString &source, const QString &path)
{
    QList<bench::Cost> costs;
    QList<double> damagedRead;
    qint64 kept = 0;
    const QDir folder = QFileInfo(path).absoluteDir();
    for (int run = 0; run < Runs; ++run) {
        QFile::remove(path);
        if (!QFile::copy(source, path))
            return;
        const quint64 before = platform::db::pages::Image::BytesRead();
        costs << bench::CostOf([&path] {
            try {
                platform::db::RepairDatabase(path, app::DossierSchema());
            } catch (const std::exception &e) {
                std::fprintf(stderr, "repair failed: %s\n", e.what());
            }
        });
        damagedRead << double(platform::db::pages::Image::BytesRead() - before);
        kept = Lines(path);
        for (const QString &aside : folder.entryList({QStringLiteral("*.damaged*")}))
            QFile::remove(folder.filePath(aside));
    }
    const bench::Cost cost = bench::MedianCost(costs);
    const double fileMb = double(QFileInfo(source).size()) / (1024 * 1024);
    // The damaged file's bytes the repair read (its readers' own count), and every byte read
    // through read calls (the fresh file's too, as the engine builds its indexes and checks it):
    // the goal is each page of the damaged file read a bounded number of times, at most twice
    // the file in all.
    const double fileBytes = fileMb * 1024 * 1024;
    std::sort(damagedRead.begin(), damagedRead.end());
    const double damagedTimes = damagedRead.value(damagedRead.size() / 2) / fileBytes;
    bench::PrintCostRow(
        QStringLiteral("repair of the ") + what, cost,
        QStringLiteral("%1 lines kept, peak %2 x the file, damaged file read %3 x (goal 2): %4, "
                       "all reads %5 x")
            .arg(QString::number(kept), QString::number(cost.peakMb / fileMb, 'f', 2),
                 QString::number(damagedTimes, 'f', 2),
                 damagedTimes <= 2 ? QStringLiteral("met") : QStringLiteral("NOT MET"),
                 cost.readBytes < 0 ? QStringLiteral("n/a")
                                    : QString::number(cost.readBytes / fileBytes, 'f', 2)));
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::BigYear year;
    year.lines = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;
    QTemporaryDir dir;
    const auto file = [&dir](const char *name) { return QDir(dir.path()).filePath(name); };
    const QString sound = file("sound.mdb");
    bench::WriteBigYearDossier(sound, year);

    const int inner = InnerPageOfTheLines(sound);
    if (inner == 0) {
        std::fprintf(stderr, "the lines' tree has no inner page below its root\n");
        return 1;
    }
    const int root = RootOfTheLines(sound);
    const QList<int> random = RandomPages(sound);
    const struct {
        QString what;
        QString path;
        QList<int> pages;
    } damages[] = {
        {QStringLiteral("file, its inner page %1 lost").arg(inner), file("inner.mdb"), {inner}},
        {QStringLiteral("file, the lines' root %1 lost").arg(root), file("root.mdb"), {root}},
        {QStringLiteral("file, pages %1 lost").arg(PageList(random)), file("random.mdb"), random},
    };
    for (const auto &damage : damages) {
        if (!WriteDamaged(sound, damage.path, damage.pages)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(damage.path));
            return 1;
        }
    }

    std::printf("dossier of %lld lines, %.1f MB, pages of %d bytes\n",
                static_cast<long long>(Lines(sound)),
                double(QFileInfo(sound).size()) / (1024 * 1024), PageSize(sound));
    bench::PrintCostHeader();
    const QString dossier = file("tavcptdb.mdb");
    MeasureRepair(QStringLiteral("sound file"), sound, dossier);
    for (const auto &damage : damages)
        MeasureRepair(damage.what, damage.path, dossier);
    bench::PrintLoad();
    return 0;
}
