// Repair of a damaged database file: the program's own tables and indexes are built in a fresh
// file, every row whose cell still reads whole on disk is copied into it (read page by page, so
// that a damaged page of a tree does not hide the rows under it), and the file as it was is kept
// beside the repaired one, so that what the user had is never lost.
#pragma once

#include "platform/db/definitions.h"
#include "platform/repair/repair_report.h"

#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

namespace platform::db {

// Repairs the file at nativePath. `tables` is the program's own structure for that file: only
// those CREATE TABLE and CREATE INDEX statements are run, and its tables are read as the
// program declares them (a table or field only the file declares is not kept; nothing the file
// declares is run). Every row whose cell reads whole is copied with its row id, whether its
// table's tree vouches for its page or not: a row on a leaf that no tree vouches for goes to
// the one table of the program's whose tree did not vouch for all it points to and whose fields
// it fits; where two rows meet on a row id or a unique key, the one that agrees with the file's
// index entries is kept, whichever came first (else the tree's, else the first). A row that no
// entry of its table's indexes names, while they all read whole (two at least), is set aside as
// an older copy, with the records there that their entries contradict, unless the totals kept
// of the table's rows (`rules.totals`) say which pages are the older ones: the indexes' (the
// rows kept stand, the rows only their entries name were deleted since) or the table's (those
// rows were deleted since, taken out untold). Of a table no totals are kept of, such rows that
// came after every row the entries name, while rows they name are missing, are kept.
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
// `rules.series` names, by table, the numbers its rows are given one after another: the report
// gives the highest of each group that the rows not kept bear or their witnesses agree on.
// `rules.totals` names the totals kept of a table's rows: where its pages and its indexes'
// disagree, they tell which are the older ones (see weighAgainstEntries).
RepairReport RepairDatabase(
    const QString &nativePath, const QList<TableDef> &tables,
    const std::function<void(const QString &, const RepairReport &)> &finish = {},
    std::optional<FileIdentity> judged = {}, const RowRules &rules = {});

}   // namespace platform::db
