// A disk whose sync fails once on demand, as one that reports an I/O error, or whose writes fail
// as on a full or failing disk: SQLite's files go through a thin layer over the system's own,
// which passes every call on unless a failure is armed. Installed once by the test programs'
// main, before any database opens.
#pragma once

namespace testsupport {

enum class SyncFailure {
    None,
    DatabaseFile,           // the next sync of a database file (its pages, at a commit)
    JournalAfterDatabase,   // the next sync of a journal after a database file's sync: the last
                            // sync of a commit, once the file holds the transaction
};

// Makes the layer the default file system of SQLite. Idempotent.
void InstallFailingSync();

// Arms one failure (None disarms); answered with SQLITE_IOERR_FSYNC, the sync not done.
void ArmSyncFailure(SyncFailure failure);
// Whether the armed failure has happened.
bool SyncFailed();

enum class WriteFailure {
    None,
    DiskFull,   // every write of a database or journal file answers SQLITE_FULL
    IoError,    // every such write answers SQLITE_IOERR_WRITE
};

// Arms a failure of every write from now on, as a disk that stays full or failing, until
// disarmed (None); the writes are not done.
void ArmWriteFailure(WriteFailure failure);
// Whether a write failed since the failure was armed.
bool WriteFailed();

class ScopedWriteFailure {
public:
    explicit ScopedWriteFailure(WriteFailure failure) { ArmWriteFailure(failure); }
    ~ScopedWriteFailure() { ArmWriteFailure(WriteFailure::None); }
    ScopedWriteFailure(const ScopedWriteFailure &) = delete;
    ScopedWriteFailure &operator=(const ScopedWriteFailure &) = delete;
};

// Arms a failure for the life of the object, disarmed at its end.
class ScopedSyncFailure {
public:
    explicit ScopedSyncFailure(SyncFailure failure) { ArmSyncFailure(failure); }
    ~ScopedSyncFailure() { ArmSyncFailure(SyncFailure::None); }
    ScopedSyncFailure(const ScopedSyncFailure &) = delete;
    ScopedSyncFailure &operator=(const ScopedSyncFailure &) = delete;
};

}   // namespace testsupport
