// The text key order of the program's databases as a loadable SQLite extension, so that the
// sqlite3 shell (".load libtavtext") and other tools can compare and sort the text columns of a
// dossier the way the program does. Built as libtavtext.so beside the program.
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "platform/db/collation.h"

extern "C" int sqlite3_tavtext_init(sqlite3 *db, char **, const sqlite3_api_routines *api)
{
    SQLITE_EXTENSION_INIT2(api);
    return platform::db::RegisterCollation(db);
}
