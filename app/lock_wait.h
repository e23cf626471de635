// Lock-waiting row edits: put a shared table cursor into edit, add or delete once it has no edit
// pending. After every 1000 polls without success the user is asked "Bloquage par autre
// utilisateur! réessayer ?"; No ends the program at once. A failure of the operation itself (no
// current row, say) is not reported: the caller's next field write or update fails instead.
#pragma once

namespace platform::db {
class Recordset;
}

namespace app {

void WaitEdit(platform::db::Recordset &rs);
void WaitAddNew(platform::db::Recordset &rs);
void WaitDelete(platform::db::Recordset &rs);

}   // namespace app
