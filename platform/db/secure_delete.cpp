// Deleted content zeroed on disk.
#include "platform/db/secure_delete.h"

#include <sqlite3.h>

namespace platform::db {

int ZeroFreedContent(sqlite3 *db)
{
    return sqlite3_exec(db, "PRAGMA secure_delete=ON", nullptr, nullptr, nullptr);
}

}   // namespace platform::db
