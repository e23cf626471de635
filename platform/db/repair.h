// Repair of a damaged database file: the program's own tables and indexes are built in a fresh
// file, every row whose cell still reads whole on disk is copied into it (read page by page, so
// that a damaged page of a tree does not hide the rows under it), and the file as it was is kept
// beside the repaired one, so that what the user had is never lost.
#pragma once

#include "platform/db/definitions.h"
#include "platform/db/witnessed_rows.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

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
enum class RepairMove { Holding, Start, DamagedAside, JournalsAside, InPlace, FolderSynced };

// Told of each step as it is reached, when set: a test cuts the repair short there.
std::function<void(RepairMove)> &RepairMoveWatch();

// Which file a name gives at a moment: its device and inode.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity &) const = default;
};
// None when nothing is at the name.
std::optional<FileIdentity> IdentityOf(const QString &nativePath);

// Repairs the file at nativePath. `tables` is the program's own structure for that file: only
// those CREATE TABLE and CREATE INDEX statements are run, and its tables are read as the
// program declares them (a table or field only the file declares is not kept; nothing the file
// declares is run). Every row whose cell reads whole is copied with its row id, whether its
// table's tree vouches for its page or not: a row on a leaf that no tree vouches for goes to
// the one table of the program's whose tree did not vouch for all it points to and whose fields
// it fits; where two rows meet on a row id or a unique key, the one that agrees with the file's
// index entries is kept, whichever came first (else the tree's, else the first). A row that no
// entry of its table's indexes names, while they all read whole (two at least), is set aside as
// an older copy, unless each such row came after every row they name while rows they name are
// missing (the indexes' pages are then the older ones, and those rows are not told lost).
// A kept row whose indexed fields its entries all contradict alike takes the values they give,
// and a row set aside for a key it met takes them where they meet none.
// Pages on the free list and
// free space inside a page are never read as rows (nor, when the header is unreadable, a page
// that reads as one of the list of free pages), and nothing beyond the end of the file is. The
// file is read with the program's page size unless it reads better at the one its header gives.
// The damaged file, as it was, and its journals go beside it as "<name>.damaged" (or
// ".damaged.N"), the repaired file takes its name, and the folder is synced: the name holds the
// damaged file or the repaired one at every instant, so that a repair cut short leaves a file that
// opens. The damaged file is held against every other opening from the start of the repair until
// the repaired one has its name. A file of no more than one byte holds nothing: it is never
// written to, and the repair stops at NothingRecovered.
// The repair reads, holds and moves one file: the one at the name once its hold is taken (the
// one `judged` gives, when given: the file an opening found damaged), read through the hold's
// own descriptor. When the name gives another file by then, or at the moves, the repair stops at
// Replaced (kind Busy) with the files as they were: another running copy of the program has the
// dossier, and what it saved there is never put aside. When the held file was written since it
// was held, it stops at Written (kind Busy), the files as they were.
// Throws DbError (kind Busy) when another process holds the file, RepairFailure when a step fails
// (of the disk's kind when the disk refused a rename, a link or the folder's sync).
// `finish`, when given, completes the repaired file (closed, at the native path it is given)
// before it takes the damaged one's place, told what the repair found (the report, its
// damagedPath not yet given); when it throws, the repair stops there, with the files
// as they were, and its exception goes on to the caller.
RepairReport RepairDatabase(
    const QString &nativePath, const QList<TableDef> &tables,
    const std::function<void(const QString &, const RepairReport &)> &finish = {},
    std::optional<FileIdentity> judged = {});

}   // namespace platform::db
