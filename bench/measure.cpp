// Timing and plain SQLite references of the whole-operation benchmarks.
#include "bench/measure.h"

#include "bench/big_year.h"
#include "platform/db/collation.h"

#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench {

QList<int> LineCountsFromArgs(int argc, char **argv)
{
    // With no arguments the sizes are 100,000 and 1,000,000 lines. An argument that is not a
    // number is read as 0.
    if (argc <= 1)
        return {100000, 1000000};
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QByteArray(argv[i]).toInt();
    return sizes;
}

double BestMs(int runs, const std::function<void()> &work)
{
    // Starts far above any real time so the first run always sets it; a runs value of 0 or less
    // still runs the work once.
    double best = 1e300;
    for (int i = 0; i < std::max(1, runs); ++i) {
        const auto start = Clock::now();
        work();
        best = std::min(best, MsSince(start));
    }
    return best;
}

Interleaved InterleavedMs(int runs, const std::function<void()> &program,
                          const std::function<double()> &reference)
{
    std::vector<double> times, referenceTimes;
    bool referenceRan = true;
    for (int i = 0; i < std::max(1, runs); ++i) {
        // The reference runs first in each round, so both sides take turns under the same load.
        // One negative reference time marks the whole reference as not run, and both of its
        // figures become -1.
        const double ms = reference();
        referenceRan = referenceRan && ms >= 0;
        referenceTimes.push_back(ms);
        const auto start = Clock::now();
        program();
        times.push_back(MsSince(start));
    }
    Interleaved out;
    out.medianMs = Median(times);
    out.bestMs = *std::min_element(times.begin(), times.end());
    out.referenceMedianMs = referenceRan ? Median(referenceTimes) : -1;
    out.referenceBestMs = referenceRan
                              ? *std::min_element(referenceTimes.begin(), referenceTimes.end())
                              : -1;
    return out;
}

PlainDb::PlainDb(const QString &path)
{
    // The file is opened read-write and is not created if it is missing; a failure ends the
    // benchmark with SQLite's message.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr)
        != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), sqlite3_errmsg(db_));
        std::exit(1);
    }
    platform::db::RegisterCollation(db_);
    // A negative cache_size is a size in KiB, here about 32 MB, not a count of pages.
    sqlite3_exec(db_, "PRAGMA cache_size=-32000", nullptr, nullptr, nullptr);
}

PlainDb::~PlainDb()
{
    sqlite3_close(db_);
}

sqlite3_stmt *PlainDb::Prepare(const QString &sql) const
{
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql), sqlite3_errmsg(db_));
        std::exit(1);
    }
    return s;
}

double PlainDb::ExecMs(const QString &sql) const
{
    const auto start = Clock::now();
    char *error = nullptr;
    // A failing statement is reported on stderr but its time is still returned; the caller cannot
    // tell it failed.
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", error);
        sqlite3_free(error);
    }
    return MsSince(start);
}

qint64 WalkRows(const PlainDb &db, const QString &sql,
                const std::function<void(sqlite3_stmt *)> &bind)
{
    sqlite3_stmt *s = db.Prepare(sql);
    if (bind)
        bind(s);
    qint64 rows = 0, sum = 0;
    const int cols = sqlite3_column_count(s);
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < cols; ++c) {
            if (sqlite3_column_type(s, c) == SQLITE_TEXT)
                sum += sqlite3_column_bytes(s, c);
            else
                sum += sqlite3_column_int64(s, c);
        }
    }
    sqlite3_finalize(s);
    // The added term ties the result to the sum of every column read. It changes the count only in
    // the case where the sum is exactly -1.
    return rows + (sum == -1);
}

double ShellMs(const QString &path, const QString &script, double *statementsMs)
{
    QString load;
    // The collation extension is loaded only when the build left it next to the benchmark. Its
    // path is given without ".so", which the shell's loader adds back.
    const QString extension = QStringLiteral(TAVBENCH_BIN_DIR "/libtavtext.so");
    if (QFileInfo::exists(extension))
        load = QStringLiteral(".load %1\n").arg(extension.chopped(3));
    if (statementsMs)
        load += QStringLiteral(".timer on\n");
    QProcess shell;
    const auto start = Clock::now();
    // -bail stops the shell at the first error. The time runs from before the process starts, so
    // it includes the start, the loading and the reading of the schema.
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), path});
    if (!shell.waitForStarted())
        return -1;
    shell.write((load + script + QLatin1Char('\n')).toUtf8());
    shell.closeWriteChannel();
    shell.waitForFinished(-1);
    const double ms = MsSince(start);
    const QByteArray errors = shell.readAllStandardError();
    // Any text on stderr counts as a failure even when the exit code is 0.
    if (shell.exitCode() != 0 || !errors.isEmpty()) {
        std::fprintf(stderr, "sqlite3 shell: %s\n", errors.constData());
        return -1;
    }
    if (statementsMs) {
        // "Run Time: real 0.151 user 0.120000 sys 0.030000", one line a statement.
        *statementsMs = 0;
        for (const QByteArray &line : shell.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> words = line.simplified().split(' ');
            // Splitting "Run Time: real 0.151 ..." gives "Run", "Time:", "real", "0.151" as the
            // first four words, so 151 ms is added for that statement.
            if (words.size() > 3 && words[0] == "Run" && words[2] == "real")
                *statementsMs += words[3].toDouble() * 1000;
        }
    }
    return ms;
}

}   // namespace bench
