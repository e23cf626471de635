// What every whole-operation benchmark measures with: the best or the median of several runs,
// plain SQLite statements on a dossier file (the reference a figure is compared with), and the
// sqlite3 shell with the program's text collation loaded.
#pragma once

#include "bench/machine.h"

#include <QList>
#include <QString>
#include <functional>
#include <sqlite3.h>
#include <vector>

namespace bench {

// The dossier sizes, in lines, a benchmark measures: those its command line gives, else 100,000
// and 1,000,000.
QList<int> LineCountsFromArgs(int argc, char **argv);

// Best of `runs` runs of `work`, in milliseconds.
double BestMs(int runs, const std::function<void()> &work);

// An operation of the program and its reference timed in turn, run after run, so that both meet
// the same load of the machine: the median and the best of each side, in milliseconds. A
// negative reference figure means the reference could not run.
struct Interleaved {
    double medianMs = 0, bestMs = 0;
    double referenceMedianMs = 0, referenceBestMs = 0;
};

// Runs `reference` then `program`, `runs` times each. `reference` returns its own time in
// milliseconds (negative when it could not run), as ShellMs does.
Interleaved InterleavedMs(int runs, const std::function<void()> &program,
                          const std::function<double()> &reference);

// A plain SQLite connection on a dossier file, with the text collation registered and a cache of
// the size the program uses. Exits the benchmark on a statement that does not prepare.
class PlainDb {
public:
    explicit PlainDb(const QString &path);
    ~PlainDb();
    PlainDb(const PlainDb &) = delete;
    PlainDb &operator=(const PlainDb &) = delete;
    sqlite3 *Handle() const { return db_; }
    sqlite3_stmt *Prepare(const QString &sql) const;
    // Runs statements with no result; the time in milliseconds.
    double ExecMs(const QString &sql) const;

private:
    sqlite3 *db_ = nullptr;
};

// Steps a statement to its end reading every column of every row as a grid build reads them;
// the number of rows. `bind` binds its parameters (may be empty).
qint64 WalkRows(const PlainDb &db, const QString &sql,
                const std::function<void(sqlite3_stmt *)> &bind = {});

// Runs `script` (shell dot-commands and statements, one a line) in the sqlite3 shell on the file
// at `path`, with the program's text collation loaded when the build made it. The time of the
// whole run in milliseconds, or a negative value when the shell could not run it. With
// `statementsMs`, the shell also times its statements alone (without its start, the loading of
// the collation and the reading of the schema) and their sum goes there.
double ShellMs(const QString &path, const QString &script, double *statementsMs = nullptr);

}   // namespace bench
