// Strict reading of a database file for its repair: a page that lies wholly or partly beyond the
// end of the file is an error, where the engine alone would read the missing part as zeros (and a
// cut file would then show rows made of zeros).
#pragma once

namespace platform::db {

// The name of the engine's file layer that refuses short reads of the database file itself (its
// journals are read as usual). Registered on first use; pass it to sqlite3_open_v2.
const char *StrictReadsVfs();

}   // namespace platform::db
