// Lock-waiting row edits: put a shared table cursor into edit, add or delete once it has no edit
// pending. After every 1000 polls without success the user is asked "Bloquage par autre
// utilisateur! réessayer ?"; No ends the program at once. An operation on a cursor with no
// current row is not reported (the caller's next field write or update fails instead); any other
// failure of the operation (the disk, a damaged file, a refused key) is thrown to the caller at
// once, with its kind.
#pragma once

namespace platform::db {
class Recordset;
}

namespace app {

// The question asked when the polls run out.
inline constexpr const char LockQuestion[] = "Bloquage par autre utilisateur! réessayer ?";

void WaitEdit(platform::db::Recordset &rs);
void WaitAddNew(platform::db::Recordset &rs);
void WaitDelete(platform::db::Recordset &rs);

}   // namespace app
