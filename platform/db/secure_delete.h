// What the program deletes does not stay readable in its files: a deleted row or a freed page is
// zeroed on disk, whatever the engine's build chose, so that no later reading of the bytes (a
// repair that looks for lost rows among them, another program) brings it back.
#pragma once

struct sqlite3;

namespace platform::db {

// Sets it on a connection just opened; every connection the program opens goes through it.
// Returns SQLite's result code.
int ZeroFreedContent(sqlite3 *db);

}   // namespace platform::db
