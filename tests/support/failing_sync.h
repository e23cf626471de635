// A disk whose sync fails once on demand, as one that reports an I/O error, whose writes fail
// as on a full or failing disk, or whose reads of some bytes fail: SQLite's files go through a
// thin layer over the system's own, which passes every call on unless a failure is armed.
// Installed once by the test programs' main, before any database opens.
#pragma once

#include <QByteArray>
#include <cerrno>

namespace testsupport {

enum class SyncFailure {
    None,
    DatabaseFile,           // the next sync of a database file (its pages, at a commit)
    JournalAfterDatabase,   // the next sync of a journal after a database file's sync: the last
                            // sync of a commit, once the file holds the transaction
};

// Makes the layer the default file system of SQLite. Idempotent.
void InstallFailingSync();

// Arms one failure (None disarms); answered with SQLITE_IOERR_FSYNC, the sync not done, and the
// file keeps `systemError` as the system's error number of its failure, as the system's files
// do (ENOSPC: the disk had no room for what the sync was to write).
void ArmSyncFailure(SyncFailure failure, int systemError = EIO);
// Whether the armed failure has happened.
bool SyncFailed();

enum class WriteFailure {
    None,
    DiskFull,   // every write of a database or journal file answers SQLITE_FULL
    IoError,    // every such write answers SQLITE_IOERR_WRITE
};

// Arms a failure of every write from now on, as a disk that stays full or failing, until
// disarmed (None); the writes are not done. With `from`, the writes pass until one whose bytes
// hold it (a page holding a row of a table, as the journal keeps it before a change): the
// failure starts there.
void ArmWriteFailure(WriteFailure failure, const QByteArray &from = {});
// Whether a write failed since the failure was armed.
bool WriteFailed();

// How a read of the disk fails: the engine hears an I/O error, the system's report of a file
// system that read short in the middle of the file, or bytes that are not those on the disk (a
// read the engine takes for damage).
enum class ReadFault { IoError, CorruptFs, Garbled };

// Arms a failure of every read of a database file whose bytes hold `holding` (empty: disarmed),
// answered SQLITE_IOERR_READ, as a disk that can no longer read back what it wrote there. The
// engine reads a page from the file only when its cache lacks it: after a commit whose failure
// made it drop its cache (a failed sync, say), a read of the rows that commit wrote.
// With `times`, only that many of those reads fail, as a disk whose fault passed: reading again
// finds the bytes whole. `fault` says how they fail. With `whose`, only the reads of the other
// threads than the arming one fail (a worker's, while the arming thread opens the file whole).
enum class ReadsOf { EveryThread, OtherThreads };
void ArmReadFailure(const QByteArray &holding, int times = 0, ReadFault fault = ReadFault::IoError,
                    ReadsOf whose = ReadsOf::EveryThread);
// How many reads failed since the failure was armed.
int ReadsFailed();

// Arms a failure of every read of the database file `nativePath` (whatever name reaches it) that
// reaches its bytes from `from` up to `to`, answered as the system's file layer answers a disk's
// EIO there (SQLITE_IOERR_CORRUPTFS, which the engine reports as "database disk image is
// malformed"); an empty path disarms. With `whose`, only the other threads' reads fail.
void ArmUnreadableBytes(const QByteArray &nativePath, qint64 from = 0, qint64 to = 0,
                        ReadsOf whose = ReadsOf::EveryThread);

// Counts the reads of database files that the arming thread makes from now on (a worker's
// checks are not counted, whenever they run), failing none (n = 0), or fails the n-th (1:
// the next) with SQLITE_IOERR_READ, as a disk that could not read those bytes. With `lasting`,
// every later read of the same bytes of the same file fails as well (a place of the disk that no
// longer reads); otherwise reading again finds them whole.
void ArmNthReadFailure(int n, bool lasting = false);
// The reads counted since the last arming.
int ReadPositionsCounted();
// The file whose read failed at the armed position; empty while none did.
QByteArray FileOfFailedRead();

// Refuses the next creation of a database file (not of a journal), as the system refuses it
// with `systemError` (ENOSPC: no room, or no inode, left); 0 disarms.
void RefuseDatabaseCreation(int systemError);
// Refuses the next `times` openings of an existing database file, as the system refuses them
// with `systemError` (EIO: the disk could not read what the opening needs); 0 disarms.
void RefuseDatabaseOpening(int systemError, int times = 1);

// Refuses writing `nativePath` (empty: nothing) as the system refuses a user who may not write
// it, though the tests run with the rights that write through every file's mode: a file is not
// opened for writing (the engine then opens a database for reading only); a folder takes no new
// file (a journal) and the engine, asked whether it may write there, hears no.
void RefuseWriting(const QByteArray &nativePath);
// Refuses writing every file under `folder` (empty: nothing) as a disk mounted read-only does
// (EROFS): no file there is opened for writing, nor created, and the engine, asked whether it
// may write the folder or a file of it, hears no.
void MountReadOnly(const QByteArray &folder);

// One fault at a chosen place of an act: every write, sync and truncate of a database or
// journal file, and every creation of a journal, is a position, counted from the arming on; the
// n-th fails and the others pass, as a disk that refused one call and then found room again.
enum class DiskFault {
    Full,      // a write answers SQLITE_FULL; a sync or truncate an I/O error with ENOSPC; a
               // journal's creation is refused by the system itself with ENOSPC (no room, or no
               // inode, left), and SQLite answers it as it does a real disk
    IoError,   // the call answers SQLITE_IOERR_WRITE, _FSYNC or _TRUNCATE, with EIO; a
               // journal's creation is refused by the system with EIO
};
// Counts the positions from now on, failing none (n = 0), or fails the n-th (1: the next).
void ArmNthFailure(int n, DiskFault fault = DiskFault::IoError);
// The positions counted since the last arming.
int PositionsCounted();
// Whether the armed position was reached (and failed).
bool NthFailed();

class ScopedWriteFailure {
public:
    explicit ScopedWriteFailure(WriteFailure failure, const QByteArray &from = {})
    {
        ArmWriteFailure(failure, from);
    }
    ~ScopedWriteFailure() { ArmWriteFailure(WriteFailure::None); }
    ScopedWriteFailure(const ScopedWriteFailure &) = delete;
    ScopedWriteFailure &operator=(const ScopedWriteFailure &) = delete;
};

class ScopedReadFailure {
public:
    explicit ScopedReadFailure(const QByteArray &holding) { ArmReadFailure(holding); }
    ~ScopedReadFailure() { ArmReadFailure({}); }
    ScopedReadFailure(const ScopedReadFailure &) = delete;
    ScopedReadFailure &operator=(const ScopedReadFailure &) = delete;
};

// Arms a failure for the life of the object, disarmed at its end.
class ScopedSyncFailure {
public:
    explicit ScopedSyncFailure(SyncFailure failure, int systemError = EIO)
    {
        ArmSyncFailure(failure, systemError);
    }
    ~ScopedSyncFailure() { ArmSyncFailure(SyncFailure::None); }
    ScopedSyncFailure(const ScopedSyncFailure &) = delete;
    ScopedSyncFailure &operator=(const ScopedSyncFailure &) = delete;
};

}   // namespace testsupport
