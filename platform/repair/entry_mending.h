// The rows kept in the fresh file weighed against the entries the damaged file's own indexes still
// hold: told where they disagree, set aside when none names them, a held row given its key back, a
// record mended.
#pragma once

#include "platform/repair/index_witnesses.h"
#include "platform/repair/repair_handle.h"
#include "platform/repair/salvage.h"
#include "platform/repair/table_fill.h"

#include <future>
#include <memory>
#include <vector>

namespace platform::db::repairing {

// The file's index entries are read while its rows are copied: neither waits on the other.
// Without a thread to spare, they are read once the rows are. They are read from the same
// file as the rows, each through its own reading.
std::future<std::unique_ptr<IndexWitnesses>> startWitnesses(const Salvage &salvage,
                                                            const QList<TableDef> &own);

// The entries the damaged file's indexes hold; none when they cannot be read at all (they only
// witness).
std::unique_ptr<IndexWitnesses> readWitnesses(std::future<std::unique_ptr<IndexWitnesses>> &read);

// The rows kept, weighed against the file's index entries: told where they disagree, set aside
// when none names them, a held row given its key back, a record mended.
// The highest numbers of each table given a series in `series` (by table name) are told in
// its report.
void weighAgainstEntries(const IndexWitnesses &entries, const QList<TableDef> &own,
                         std::vector<std::unique_ptr<TableFill>> &fills, Handle &dst,
                         const Salvage &salvage, RepairReport &report, const RowRules &rules);

}   // namespace platform::db::repairing
