// The totals a table keeps of another's rows as the witness of which pages are the older ones,
// where a table's pages and its indexes' pages disagree on which rows the file holds.
#pragma once

#include "platform/db/definitions.h"
#include "platform/repair/repair_handle.h"
#include "platform/repair/witnessed_rows.h"

#include <QList>
#include <QSet>
#include <QVariant>

namespace platform::db::repairing {

// Which pages the totals say are older: none said (they are silent or agree with neither), the
// indexes' (the rows kept are the file's, entries naming others name rows deleted since), or the
// table's (the rows apart are older states, deleted since or replaced, not the file's).
enum class OlderPages { Unsaid, Indexes, Table };

// The rows of `rule.rows` where its pages and its indexes' pages disagree: `unnamed`, the rows
// kept that no entry names; `replaced`, the rows kept whose record its entries contradict;
// `lost`, the groups (values of `rule.by`) the entries give the rows they name that are not
// kept, and `replacedGroups` those they give the rows replaced; `ungrouped`, whether some
// such row's group is unknown. They are weighed against the totals kept in the fresh file
// `dst` (`rule.totals`, copied whole), every row kept counted by its record.
// Indexes: every total of a group of those rows is the sum of the rows kept, and the rows
// unnamed weigh in one of them at least, or some rows are lost: the rows lost were deleted
// since, the rows kept are the file's. Table: the totals count the rows kept but those unnamed
// or replaced, and not them (the rows lost and those the records replaced stand for adding to
// their groups amounts unknown, none below zero), the rows unnamed weighing in one group at
// least: those were deleted since, or replaced. An amount below zero, which the program never
// writes, leaves the second unsaid.
OlderPages OlderByTotals(Handle &dst, const QList<TableDef> &own, const TotalsOfRows &rule,
                         const QSet<qint64> &unnamed, const QSet<qint64> &replaced,
                         const QList<QList<QVariant>> &lost,
                         const QList<QList<QVariant>> &replacedGroups, bool ungrouped);

}   // namespace platform::db::repairing
