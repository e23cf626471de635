// Repair of a damaged database file: the program's own tables and indexes are built in a fresh
// file, the rows that still read whole are copied into it, and the file as it was is kept beside
// the repaired one, so that what the user had is never lost.
#pragma once

#include "platform/db/definitions.h"

#include <QList>
#include <QString>
#include <functional>

namespace platform::db {

struct RepairedTable {
    QString name;
    qint64 recovered = 0;    // rows copied into the repaired file
    bool rowsLost = false;   // rows could not be read whole, or the table itself could not
};

// What a repair did, for the user to be told.
struct RepairReport {
    QString damagedPath;           // the file as it was, kept beside the repaired one
    QList<RepairedTable> tables;   // the program's tables first, in their order
    bool RowsLost() const;
};

// The step at which a repair stopped. The files are then as they were before it began.
enum class RepairStep {
    NothingRecovered,   // not a database, or its tables cannot be read and gave no row
    Rebuild,            // the fresh file could not be built
    SetAside,           // the damaged file (or its journal) could not be moved aside
    PutInPlace,         // the repaired file could not take the damaged one's place
};

// Of kind Damaged, or DiskFull / IoError when the disk refused the repair's writes.
struct RepairFailure : DbError {
    RepairFailure(RepairStep step, const QString &message, DbErrorKind kind = DbErrorKind::Damaged)
        : DbError(message, kind), step(step)
    {}
    RepairStep step;
};

// Repairs the file at nativePath. `tables` is the program's own structure for that file: only
// those CREATE TABLE and CREATE INDEX statements are run (a table or field the file holds beyond
// them is kept, declared as the program declares its fields). A row is copied only when it reads
// whole: not one whose key fields are Null, nor one that lies (even partly) beyond the end of the
// file. The damaged file and its journals go beside it as "<name>.damaged" (or ".damaged.N").
// Throws DbError (kind Busy) when another process holds the file, RepairFailure when a step fails.
// `finish`, when given, completes the repaired file (closed, at the native path it is given)
// before it takes the damaged one's place; when it throws, the repair stops there, with the files
// as they were, and its exception goes on to the caller.
RepairReport RepairDatabase(const QString &nativePath, const QList<TableDef> &tables,
                            const std::function<void(const QString &)> &finish = {});

}   // namespace platform::db
