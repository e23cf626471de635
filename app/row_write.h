// A row of a table added, changed or deleted by itself, as one act of the user's.
#pragma once

#include <functional>

namespace platform::db {
class Database;
class Recordset;
}   // namespace platform::db

namespace app {

// Runs `write`, the lock-waited addition, edit or deletion of a row of `rs` (a cursor of `db`)
// with its update, in a transaction of its own: a commit that the disk refused once the file
// held the row is read back and counts as done, one refused before counts as not done. When it
// fails, the pending edit of `rs` is cancelled (a cursor left in its edit would count as held by
// another user at its next wait, which would never end) and the error goes on to the caller,
// nothing written.
void WriteRow(platform::db::Database &db, platform::db::Recordset &rs,
              const std::function<void()> &write);

// WriteRow for a row added or changed that the caller goes on from: `rs` is left on the row
// written, read within the act, so that nothing is read once the file has kept it (a read that
// failed then would tell a kept row as refused). When it fails, `rs` is put back on the row it
// stood on, when it can be; either way the write's own error goes on.
void WriteRowLeavingItCurrent(platform::db::Database &db, platform::db::Recordset &rs,
                              const std::function<void()> &write);

}   // namespace app
