// A disk whose sync fails once on demand, as one that reports an I/O error: SQLite's files go
// through a thin layer over the system's own, which passes every call on unless a failure is
// armed. Installed once by the test programs' main, before any database opens.
#pragma once

namespace testsupport {

enum class SyncFailure {
    None,
    DatabaseFile,          // the next sync of a database file (its pages, at a commit)
    JournalAfterDatabase,  // the next sync of a journal after a database file's sync: the last
                           // sync of a commit, once the file holds the transaction
};

// Makes the layer the default file system of SQLite. Idempotent.
void InstallFailingSync();

// Arms one failure (None disarms); answered with SQLITE_IOERR_FSYNC, the sync not done.
void ArmSyncFailure(SyncFailure failure);
// Whether the armed failure has happened.
bool SyncFailed();

// Arms a failure for the life of the object, disarmed at its end.
class ScopedSyncFailure {
public:
    explicit ScopedSyncFailure(SyncFailure failure) { ArmSyncFailure(failure); }
    ~ScopedSyncFailure() { ArmSyncFailure(SyncFailure::None); }
    ScopedSyncFailure(const ScopedSyncFailure &) = delete;
    ScopedSyncFailure &operator=(const ScopedSyncFailure &) = delete;
};

} // namespace testsupport
