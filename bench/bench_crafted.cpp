// The repair of files made to cost a reader of pages as much as they can for their size
// (tests/support/crafted_files.h), each written at full size on the dossier's own tables with the
// lines first (the table they aim at): a lines' tree of 64 KiB pages whose interior page points to
// itself, the same with every table rooted there, leaves of tiny rows that all meet the lines'
// unique key (5, 10 and 25 MB), 33 MB of index pages no tree reaches, a lines' tree of 64 KiB
// pages whose interior pages all point to four leaves that no pointer allows (8 and 33 MB), and
// index leaves no tree reaches that all give the same rows (8, 16 and 33 MB); then at 50 and
// 100 MB: leaves of tiny rows at 64 KiB pages, a tree of 512-byte pages whose leaves jump across
// the file, a leaf whose cells all lead to one overflow chain, and copies of one row off the
// trees each with its own index entry on a leaf no tree reaches. Each repair runs
// once, in a child process of its own that is stopped after a time limit (120 s unless given) or
// at 2 GB of address space, and prints the file's size, the repair's wall time, CPU time and peak
// memory (bench/machine.h), the pages it read, what it kept, and whether it met the goal:
// repaired or refused within 10 s and 300 MB (the file's size and 64 MB for the shapes at 50 and
// 100 MB); a shape written at several sizes is also to take
// no more than 1.2 times longer than its size grows. The pages read are the bytes it read
// through read calls in the file's own page size (the damaged file and the fresh one), and a
// repair that was stopped tells none.
// Usage: bench_crafted [seconds [part of a shape's name]]
#include "app/schema.h"
#include "bench/machine.h"
#include "platform/repair/repair.h"
#include "support/crafted_files.h"
#include "support/page_size.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <new>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using platform::db::TableDef;

constexpr qint64 MB = 1024 * 1024;
constexpr double GoalMs = 10000;
constexpr double GoalMb = 300;
constexpr rlim_t AddressSpaceLimit = rlim_t(2048) * MB;

// The dossier's tables, the lines first.
QList<TableDef> LinesFirst()
{
    QList<TableDef> tables = app::DossierSchema();
    for (qsizetype i = 0; i < tables.size(); ++i) {
        if (tables[i].name == QLatin1String("ecr")) {
            tables.move(i, 0);
            break;
        }
    }
    return tables;
}

// What a child process tells of its repair.
struct Outcome {
    bench::Cost cost;
    char told[160] = {};
};

// The repair of the file at `path`, told as a line.
QString Repair(const QString &path, const QList<TableDef> &tables)
{
    try {
        const platform::db::RepairReport report = platform::db::RepairDatabase(path, tables);
        const platform::db::RepairedTable &lines = report.tables.value(0);
        return QStringLiteral("repaired: %1 lines kept, %2 set aside, %3 told, %4 unplaced")
            .arg(lines.recovered)
            .arg(lines.duplicates)
            .arg(lines.witnessed.size())
            .arg(report.unplaced);
    } catch (const platform::db::RepairFailure &failure) {
        return failure.step == platform::db::RepairStep::NothingRecovered
                   ? QStringLiteral("refused: nothing recovered")
                   : QStringLiteral("failed: ") + QString::fromUtf8(failure.what());
    } catch (const std::bad_alloc &) {
        return QStringLiteral("out of memory (2 GB of address space)");
    } catch (const std::exception &e) {
        return QStringLiteral("failed: ") + QString::fromUtf8(e.what());
    }
}

// Runs the repair in a child process, stopped after `limitMs`; false when it did not end by
// itself, with `outcome.told` saying why.
bool RepairInChild(const QString &path, const QList<TableDef> &tables, double limitMs,
                   Outcome &outcome)
{
    int channel[2];
    if (pipe(channel) != 0)
        return false;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const rlimit limit{AddressSpaceLimit, AddressSpaceLimit};
        setrlimit(RLIMIT_AS, &limit);
        Outcome mine;
        QString told;
        mine.cost = bench::CostOf([&] { told = Repair(path, tables); });
        std::strncpy(mine.told, told.toUtf8().constData(), sizeof mine.told - 1);
        const bool sent = write(channel[1], &mine, sizeof mine) == ssize_t(sizeof mine);
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    const auto start = std::chrono::steady_clock::now();
    pollfd wait{channel[0], POLLIN, 0};
    const bool ended = poll(&wait, 1, int(limitMs)) > 0;
    if (!ended)
        kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const bool told = ended
                      && read(channel[0], &outcome, sizeof outcome) == ssize_t(sizeof outcome);
    close(channel[0]);
    if (!told) {
        // What the kernel kept of the child: its time, CPU and high-water mark, not the split.
        const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
        outcome.cost.wallMs = std::chrono::duration<double, std::milli>(
                                  std::chrono::steady_clock::now() - start)
                                  .count();
        outcome.cost.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
        outcome.cost.peakMb = double(usage.ru_maxrss) / 1024;
        outcome.cost.peakHeapMb = outcome.cost.peakMappedMb = outcome.cost.heapBeforeMb = -1;
        outcome.cost.readBytes = -1;
    }
    if (!ended)
        std::snprintf(outcome.told, sizeof outcome.told, "stopped after %.0f s", limitMs / 1000);
    else if (!told)
        std::snprintf(outcome.told, sizeof outcome.told, "died (%s %d)",
                      WIFSIGNALED(status) ? "signal" : "exit",
                      WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
    return told;
}

// A shape of file, written at about `bytes`.
struct Crafted {
    const char *what;
    qint64 bytes;
    std::function<void(const QString &, qint64, const QList<TableDef> &)> write;
    // A shape written at several sizes: its time is to grow no faster than its size.
    bool growth = false;
    // Its memory goal is the file's size and 64 MB rather than 300 MB.
    bool nearFile = false;
};

constexpr double OverFileMb = 64;

constexpr double MostGrowth = 1.2;

void WriteFanIn(const QString &path, qint64 bytes, const QList<TableDef> &tables)
{
    testsupport::crafted::WriteFanInTree(path, bytes, tables, 65536);
}

void WriteTinyRowsOf64KiB(const QString &path, qint64 bytes, const QList<TableDef> &tables)
{
    testsupport::crafted::WriteTinyRowLeavesOfPages(path, bytes, tables, 65536);
}

// The shapes measured, one a row.
QList<Crafted> Shapes()
{
    namespace crafted = testsupport::crafted;
    return {
        {"lines' tree pointing to itself", qint64(2.3 * MB), crafted::WriteSelfPointingTree},
        {"every tree pointing to itself", qint64(2.3 * MB), crafted::WriteEveryTreeSelfPointing},
        {"tiny rows on one key", 5 * MB, crafted::WriteTinyRowLeaves},
        {"tiny rows on one key", 10 * MB, crafted::WriteTinyRowLeaves},
        {"tiny rows on one key", 25 * MB, crafted::WriteTinyRowLeaves},
        {"orphan index pages", 33 * MB, crafted::WriteOrphanIndexPages},
        {"leaves many pointers lead to", 8 * MB, WriteFanIn, true},
        {"leaves many pointers lead to", 33 * MB, WriteFanIn, true},
        {"orphan index leaves of the same rows", 8 * MB, crafted::WriteOrphanLeavesOfSameRows,
         true},
        {"orphan index leaves of the same rows", 16 * MB, crafted::WriteOrphanLeavesOfSameRows,
         true},
        {"orphan index leaves of the same rows", 33 * MB, crafted::WriteOrphanLeavesOfSameRows,
         true},
        {"tiny rows on one key, 64 KiB pages", 50 * MB, WriteTinyRowsOf64KiB, true, true},
        {"tiny rows on one key, 64 KiB pages", 100 * MB, WriteTinyRowsOf64KiB, true, true},
        {"tree jumping across the file", 50 * MB, crafted::WriteJumpingTree, true, true},
        {"tree jumping across the file", 100 * MB, crafted::WriteJumpingTree, true, true},
        {"cells sharing one overflow chain", 50 * MB, crafted::WriteSharedOverflowChain, true,
         true},
        {"cells sharing one overflow chain", 100 * MB, crafted::WriteSharedOverflowChain, true,
         true},
        {"copies of one row, each with its entry", 50 * MB, crafted::WriteCopiesOfOneRow, true,
         true},
        {"copies of one row, each with its entry", 100 * MB, crafted::WriteCopiesOfOneRow, true,
         true},
    };
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const double limitMs = (argc > 1 ? QByteArray(argv[1]).toDouble() : 120) * 1000;
    const QList<TableDef> tables = LinesFirst();
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("tavcptdb.mdb"));
    std::printf("goal: each repaired or refused within %.0f s and %.0f MB\n", GoalMs / 1000,
                GoalMb);
    bench::PrintCostHeader("pages read");
    bool allMet = true;
    // The sizes and times of each shape written at several sizes, smallest first.
    std::map<QString, std::vector<std::pair<double, double>>> growths;
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    for (const Crafted &file : Shapes()) {
        if (!only.isEmpty() && !QByteArray(file.what).contains(only))
            continue;
        for (const QString &old : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(QDir(dir.path()).filePath(old));
        try {
            file.write(path, file.bytes, tables);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s: cannot be written: %s\n", file.what, e.what());
            allMet = false;
            continue;
        }
        const double sizeMb = double(QFileInfo(path).size()) / MB;
        const int pageSize = testsupport::PageSize(path);
        Outcome outcome;
        const bool ended = RepairInChild(path, tables, limitMs, outcome);
        const QString told = QString::fromUtf8(outcome.told);
        const bool met = ended
                         && (told.startsWith(QLatin1String("repaired"))
                             || told.startsWith(QLatin1String("refused")))
                         && outcome.cost.wallMs <= GoalMs
                         && outcome.cost.peakMb <= (file.nearFile ? sizeMb + OverFileMb : GoalMb);
        allMet = allMet && met;
        if (file.growth && ended)
            growths[QLatin1String(file.what)].emplace_back(sizeMb, outcome.cost.wallMs);
        const QString pagesRead = outcome.cost.readBytes < 0 || pageSize == 0
                                      ? QStringLiteral("n/a")
                                      : QString::number(qint64(outcome.cost.readBytes) / pageSize);
        bench::PrintCostRow(
            QStringLiteral("%1, %2 MB, %3 pages")
                .arg(QLatin1String(file.what))
                .arg(sizeMb, 0, 'f', 1)
                .arg(pageSize >= 1024 ? QStringLiteral("%1 KiB").arg(pageSize / 1024)
                                      : QStringLiteral("%1-byte").arg(pageSize)),
            outcome.cost,
            QStringLiteral("%1  %2  %3")
                .arg(pagesRead, 10)
                .arg(met ? QStringLiteral("met") : QStringLiteral("NOT MET"), told));
    }
    for (const auto &[what, sizes] : growths) {
        // A size that did not end is a goal missed, told on its own row.
        if (sizes.size() < 2)
            continue;
        const double size = sizes.back().first / sizes.front().first;
        const double time = sizes.back().second / std::max(sizes.front().second, 1.0);
        const bool linear = time <= MostGrowth * size;
        allMet = allMet && linear;
        std::printf("%s: %.2f times the time for %.2f times the size (goal: at most %.1f x): %s\n",
                    what.toUtf8().constData(), time, size, MostGrowth, linear ? "met" : "NOT MET");
    }
    std::printf("pages read: the bytes read through read calls, in the file's page size\n");
    std::printf("every goal met: %s\n", allMet ? "yes" : "NO");
    bench::PrintLoad();
    return allMet ? 0 : 1;
}
