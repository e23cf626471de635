// What a repair found and where it stopped: the ground floor of the repair, which every other
// part of it and the program above it read.
#pragma once

#include "platform/db/definitions.h"
#include "platform/db/file_identity.h"
#include "platform/repair/witnessed_rows.h"

#include <QList>
#include <QString>
#include <functional>

namespace platform::db {

struct RepairedTable {
    QString name;
    qint64 recovered = 0;    // rows copied into the repaired file
    qint64 unreadable = 0;   // rows seen on disk whose cell does not read whole
    // A page of the table could not be read at all: rows may have been lost there that were
    // never seen.
    bool pagesLost = false;
    // Kept rows that disagree with an entry of one of the file's indexes, and rows not kept that
    // an entry still witnesses, in row id order: the first WitnessedKept of them.
    QList<WitnessedRow> witnessed;
    // The file's list of tables lost the table (its entry unreadable, or its name damaged): its
    // rows were looked for on the pages no tree vouches for.
    bool listLost = false;
    // Whole rows set aside because another row kept held their row id or their unique key (of
    // two rows on one key, the one the file's index entries vouch for is kept).
    qint64 duplicates = 0;
    // Whole rows set aside because no entry of the table's indexes (two or more, all read whole)
    // names them: an older copy of a page (a write lost or sent elsewhere left it), not the
    // file's current rows. Each with its indexed fields as its record gives them.
    QList<WitnessedRow> stale;
    // How many rows `witnessed` would hold without its bound.
    qint64 witnessedCount = 0;
    // For a table given a series of numbers: the highest of each group that a row set aside
    // bears (as an older copy, or for a row id or key it met, its own entries not denying it)
    // or that a row's witnesses agree on, lost or kept, however many they are. The rows kept
    // are not read for it: the repaired file holds them.
    QList<HighestNumber> highest = {};
    bool RowsLost() const { return RowsOfTheFileLost() || !stale.isEmpty(); }
    // Rows of the file as it was last written that were not kept: the rows of an older copy
    // set aside are none of them.
    bool RowsOfTheFileLost() const { return unreadable > 0 || duplicates > 0 || pagesLost; }
    // Whether it is the program's table `table`: names of tables are compared ignoring case.
    bool Is(QLatin1StringView table) const { return name.compare(table, Qt::CaseInsensitive) == 0; }
};

// What a repair did, for the user to be told.
struct RepairReport {
    QString damagedPath;           // the file as it was, kept beside the repaired one
    QList<RepairedTable> tables;   // the program's tables first, in their order
    // Rows read on pages that no table's tree reaches, which fit no table or more than one,
    // and cells of such pages that do not read whole: left out.
    qint64 unplaced = 0;
    bool RowsLost() const;
};

// The step at which a repair stopped. The files are then as they were before it began.
enum class RepairStep {
    NothingRecovered,   // not a database, or its tables cannot be read and gave no row
    Rebuild,            // the fresh file could not be built
    SetAside,           // the damaged file (or its journal) could not be moved aside
    PutInPlace,         // the repaired file could not take the damaged one's place
    // The file at the name is no longer the one judged damaged (another running copy of the
    // program repaired it): nothing was done, and the file at the name is to be judged again.
    Replaced,
    // The file judged damaged was written since it was held (truncated, lengthened, rewritten):
    // by a program that ignores the holds, since the program's own copies wait for them. Nothing
    // was done.
    Written,
};

// Of kind Damaged, or DiskFull / IoError when the disk refused the repair's writes.
struct RepairFailure : DbError {
    RepairFailure(RepairStep step, const QString &message, DbErrorKind kind = DbErrorKind::Damaged)
        : DbError(message, kind), step(step)
    {}
    RepairStep step;
};

// The damaged file opened, its hold not yet taken (Holding); then the steps of the moves that
// put the repaired file in place, in their order: the damaged file linked aside (copied, on a
// disk that has no links), its journals moved beside it, the repaired file renamed over the
// name, the folder synced. The name holds a whole file at each of them.
enum class RepairMove {
    Holding,
    Start,
    DamagedAside,
    JournalsAside,
    LastLook,   // the last look at the name taken, the repaired file not yet at it
    InPlace,
    FolderSynced,
};

// Told of each step as it is reached, when set: a test cuts the repair short there.
std::function<void(RepairMove)> &RepairMoveWatch();

}   // namespace platform::db
