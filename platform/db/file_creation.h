// The system's error of a file that the engine could not create (a rollback journal, at a
// write): the engine then tries to open it read-only, and the error it keeps is that of the try
// (no such file), not the creation's (no room, or no inode, left on the disk). The engine's
// openings are watched here, so that the creation's own error is kept.
#pragma once

namespace platform::db {

// Watches the engine's file creations from now on. Idempotent; called before the first opening
// of a database.
void WatchFileCreations();
// The system's error number of the last file creation of the engine on this thread, when it
// failed (0 when it succeeded, or was taken already). Taken once.
int TakeCreationError();

}   // namespace platform::db
