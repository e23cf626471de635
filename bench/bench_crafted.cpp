// The repair of files made to cost a reader of pages as much as they can for their size
// (tests/support/crafted_files.h), each written at full size on the dossier's own tables with the
// lines first (the table they aim at): a lines' tree of 64 KiB pages whose interior page points to
// itself, the same with every table rooted there, leaves of tiny rows that all meet the lines'
// unique key (5, 10 and 25 MB), and 33 MB of index pages no tree reaches. Each repair runs once,
// in a child process of its own that is stopped after a time limit (120 s unless given) or at
// 2 GB of address space, and prints the file's size, the repair's wall time, CPU time and peak
// memory (bench/machine.h), the pages it read, what it kept, and whether it met the goal:
// repaired or refused within 10 s and 300 MB. The pages read are the bytes it read through read
// calls in the file's own page size: what a reader reads through a mapping shows in the mapped
// memory instead, and a repair that was stopped tells none.
// Usage: bench_crafted [seconds]
#include "app/schema.h"
#include "bench/machine.h"
#include "platform/db/repair.h"
#include "support/crafted_files.h"
#include "support/page_size.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
};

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
    for (const Crafted &file : Shapes()) {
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
                         && outcome.cost.wallMs <= GoalMs && outcome.cost.peakMb <= GoalMb;
        allMet = allMet && met;
        const QString pagesRead = outcome.cost.readBytes < 0 || pageSize == 0
                                      ? QStringLiteral("n/a")
                                      : QString::number(qint64(outcome.cost.readBytes) / pageSize);
        bench::PrintCostRow(
            QStringLiteral("%1, %2 MB, %3 KiB pages")
                .arg(QLatin1String(file.what))
                .arg(sizeMb, 0, 'f', 1)
                .arg(pageSize / 1024),
            outcome.cost,
            QStringLiteral("%1  %2  %3")
                .arg(pagesRead, 10)
                .arg(met ? QStringLiteral("met") : QStringLiteral("NOT MET"), told));
    }
    std::printf("pages read: through read calls, in the file's page size; what a reader reads "
                "through a mapping of the file shows as mapped MB instead\n");
    std::printf("every goal met: %s\n", allMet ? "yes" : "NO");
    bench::PrintLoad();
    return allMet ? 0 : 1;
}
