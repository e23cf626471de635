#include "support/failing_sync.h"

#include <QByteArrayView>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <utility>

namespace testsupport {
namespace {

struct State {
    sqlite3_vfs *real = nullptr;
    SyncFailure armed = SyncFailure::None;
    int syncError = EIO;
    bool databaseSynced = false;
    bool failed = false;
    WriteFailure writes = WriteFailure::None;
    QByteArray writesFrom;   // empty: from the first write
    bool writeFailed = false;
    QByteArray readsHolding;   // empty: no read fails
    int readsLeft = 0;         // reads still to fail; 0: every one
    ReadFault readFault = ReadFault::IoError;
    std::optional<std::thread::id> readsSpared;   // the thread whose reads pass, if any
    int readsFailed = 0;
    // The file (device, inode) and bytes ArmUnreadableBytes armed, and the thread spared.
    std::optional<std::pair<dev_t, ino_t>> unreadableFile;
    sqlite3_int64 unreadableFrom = 0, unreadableTo = 0;
    std::optional<std::thread::id> unreadableSpared;
    int nthRead = 0;                 // 0: count only
    std::thread::id nthReadThread;   // the one thread whose reads are counted
    bool nthReadLasting = false;
    int readsCounted = 0;
    // The file and offset of the read that failed for good, when one did.
    std::optional<std::pair<std::string, sqlite3_int64>> unreadable;
    QByteArray nthReadFile;   // the file of the read that failed at the armed position
    int nth = 0;              // 0: count only
    DiskFault nthFault = DiskFault::IoError;
    int counted = 0;
    bool nthFailed = false;
    int refuseDatabaseCreation = 0;   // the system's error number, 0: none
    int refuseDatabaseOpening = 0;    // the system's error number, 0: none
    int openingsToRefuse = 0;
    QByteArray protectedPath;   // the file or folder the system refuses writing, empty: none
    QByteArray readOnlyMount;   // the folder of a disk mounted read-only, empty: none
};

State &state()
{
    static State s;
    return s;
}

// The layer's file: SQLite's handle first, the system's file right behind it.
struct LayerFile {
    sqlite3_file base;
    bool database;
    bool journal;
    int lastError;      // the system's error number of this file's last failed sync, as kept
    const char *name;   // valid until the file is closed
    sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

sqlite3_file *real(sqlite3_file *f)
{
    return reinterpret_cast<LayerFile *>(f)->real();
}

// A write, sync or truncate of a database or journal file: a position. Returns the answer of
// the failing one (`ioError` when the cause is not a full disk's write), SQLITE_OK for the others.
int atPosition(LayerFile &file, bool write, int ioError)
{
    State &s = state();
    if (!file.database && !file.journal)
        return SQLITE_OK;
    ++s.counted;
    if (s.nth == 0 || s.counted != s.nth)
        return SQLITE_OK;
    s.nthFailed = true;
    if (s.nthFault == DiskFault::IoError) {
        file.lastError = EIO;
        return ioError;
    }
    // A write refused for want of room is SQLITE_FULL with no system error kept, as the system's
    // files answer it; a sync or a truncate is an I/O error whose cause is ENOSPC.
    file.lastError = write ? 0 : ENOSPC;
    return write ? SQLITE_FULL : ioError;
}

bool failNow(const LayerFile &file)
{
    State &s = state();
    if (file.database) {
        if (s.armed == SyncFailure::DatabaseFile)
            return true;
        s.databaseSynced = true;
    }
    return file.journal && s.armed == SyncFailure::JournalAfterDatabase && s.databaseSynced;
}

int layerSync(sqlite3_file *f, int flags)
{
    auto *file = reinterpret_cast<LayerFile *>(f);
    if (const int rc = atPosition(*file, false, SQLITE_IOERR_FSYNC); rc != SQLITE_OK)
        return rc;
    if (failNow(*file)) {
        state().armed = SyncFailure::None;
        state().failed = true;
        file->lastError = state().syncError;
        return SQLITE_IOERR_FSYNC;
    }
    return real(f)->pMethods->xSync(real(f), flags);
}

int layerClose(sqlite3_file *f)
{
    return real(f)->pMethods->xClose(real(f));
}
// The counted read of a database file that fails, or one of the bytes that failed for good.
bool failsAtPosition(const LayerFile &file, sqlite3_int64 offset)
{
    State &s = state();
    if (!file.database || !file.name || s.nthReadThread != std::this_thread::get_id())
        return false;
    if (s.unreadable && s.unreadable->first == file.name && s.unreadable->second == offset)
        return true;
    if (++s.readsCounted != s.nthRead)
        return false;
    s.nthReadFile = file.name;
    if (s.nthReadLasting)
        s.unreadable = std::make_pair(std::string(file.name), offset);
    return true;
}

// A read of the bytes ArmUnreadableBytes armed.
bool unreadable(const LayerFile &file, int amount, sqlite3_int64 offset)
{
    const State &s = state();
    struct stat status = {};
    return s.unreadableFile && file.database && file.name && offset < s.unreadableTo
           && offset + amount > s.unreadableFrom && s.unreadableSpared != std::this_thread::get_id()
           && ::stat(file.name, &status) == 0
           && std::make_pair(status.st_dev, status.st_ino) == *s.unreadableFile;
}

int layerRead(sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset)
{
    LayerFile &file = *reinterpret_cast<LayerFile *>(f);
    State &s = state();
    if (failsAtPosition(file, offset)) {
        ++s.readsFailed;
        return SQLITE_IOERR_READ;
    }
    if (unreadable(file, amount, offset))
        return SQLITE_IOERR_CORRUPTFS;
    const int rc = real(f)->pMethods->xRead(real(f), buffer, amount, offset);
    // The spared thread looks at nothing else: the failing thread may change it meanwhile.
    if (rc != SQLITE_OK || !file.database || s.readsSpared == std::this_thread::get_id()
        || s.readsHolding.isEmpty()
        || !QByteArrayView(static_cast<const char *>(buffer), amount).contains(s.readsHolding))
        return rc;
    if (s.readsLeft > 0 && --s.readsLeft == 0)
        s.readsHolding.clear();
    ++s.readsFailed;
    switch (s.readFault) {
    case ReadFault::IoError:
        return SQLITE_IOERR_READ;
    case ReadFault::CorruptFs:
        return SQLITE_IOERR_CORRUPTFS;
    case ReadFault::Garbled:
        break;
    }
    // The page's cells point past its end: the engine finds it damaged.
    std::memset(buffer, 0xff, size_t(amount));
    return SQLITE_OK;
}
int layerWrite(sqlite3_file *f, const void *buffer, int amount, sqlite3_int64 offset)
{
    LayerFile &file = *reinterpret_cast<LayerFile *>(f);
    State &s = state();
    if (const int rc = atPosition(file, true, SQLITE_IOERR_WRITE); rc != SQLITE_OK)
        return rc;
    if (s.writes != WriteFailure::None && (file.database || file.journal)
        && (s.writeFailed || s.writesFrom.isEmpty()
            || QByteArrayView(static_cast<const char *>(buffer), amount).contains(s.writesFrom))) {
        s.writeFailed = true;
        // As the system's files keep it: a full disk is no system error here.
        reinterpret_cast<LayerFile *>(f)->lastError = s.writes == WriteFailure::DiskFull ? 0 : EIO;
        return s.writes == WriteFailure::DiskFull ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    }
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}
int layerTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    if (const int rc = atPosition(*reinterpret_cast<LayerFile *>(f), false, SQLITE_IOERR_TRUNCATE);
        rc != SQLITE_OK)
        return rc;
    return real(f)->pMethods->xTruncate(real(f), size);
}
int layerFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}
int layerLock(sqlite3_file *f, int level)
{
    return real(f)->pMethods->xLock(real(f), level);
}
int layerUnlock(sqlite3_file *f, int level)
{
    return real(f)->pMethods->xUnlock(real(f), level);
}
int layerCheckReservedLock(sqlite3_file *f, int *out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
// A file keeps the system's error number of its failed sync, as the system's files do.
int layerFileControl(sqlite3_file *f, int op, void *arg)
{
    const int lastError = reinterpret_cast<LayerFile *>(f)->lastError;
    if (op == SQLITE_FCNTL_LAST_ERRNO && lastError != 0) {
        *static_cast<int *>(arg) = lastError;
        return SQLITE_OK;
    }
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int layerSectorSize(sqlite3_file *f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}
int layerDeviceCharacteristics(sqlite3_file *f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}

// Version 1: no shared memory (no WAL here) and no memory mapping.
const sqlite3_io_methods layerMethods = {1,
                                         layerClose,
                                         layerRead,
                                         layerWrite,
                                         layerTruncate,
                                         layerSync,
                                         layerFileSize,
                                         layerLock,
                                         layerUnlock,
                                         layerCheckReservedLock,
                                         layerFileControl,
                                         layerSectorSize,
                                         layerDeviceCharacteristics,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr};

// The system's opening of a file, under the system's file layer: a creation refused here is met
// by that layer as it meets a folder with no room or no inode left (it tries a read-only
// opening, then answers SQLITE_CANTOPEN).
using SystemOpen = int (*)(const char *, int, int);
SystemOpen systemOpen = nullptr;
// The system's error number of the next creation refused, 0: none.
thread_local int refuseCreation = 0;
// The system's error number of every opening refused meanwhile (that of the file for writing,
// then for reading only), 0: none.
thread_local int refuseOpening = 0;

// Whether `name` lies on the disk mounted read-only: its folder, or anything under it.
bool onReadOnlyMount(QByteArrayView name)
{
    const QByteArray &mount = state().readOnlyMount;
    return !mount.isEmpty()
           && (name == mount
               || (name.startsWith(mount) && name.size() > mount.size()
                   && name[mount.size()] == '/'));
}

// Whether the system refuses the opening as it refuses a user who may not write: an opening for
// writing of the protected file, or a creation in the protected folder.
bool refusedForProtection(const char *path, int flags)
{
    const QByteArray &protectedPath = state().protectedPath;
    if (protectedPath.isEmpty() || (flags & O_ACCMODE) == O_RDONLY)
        return false;
    const QByteArray name(path);
    if (name == protectedPath)
        return true;
    return (flags & O_CREAT) != 0
           && name.left(std::max<qsizetype>(name.lastIndexOf('/'), 0)) == protectedPath;
}

int refusingOpen(const char *path, int flags, int mode)
{
    if (refusedForProtection(path, flags)) {
        errno = EACCES;
        return -1;
    }
    if ((flags & O_ACCMODE) != O_RDONLY && onReadOnlyMount(path)) {
        errno = EROFS;
        return -1;
    }
    if ((flags & O_CREAT) != 0 && refuseCreation != 0) {
        errno = std::exchange(refuseCreation, 0);
        return -1;
    }
    if ((flags & O_CREAT) == 0 && refuseOpening != 0) {
        errno = refuseOpening;
        return -1;
    }
    return systemOpen(path, flags, mode);
}

// The creation of a journal (its opening for a write, not the check of one left behind): a
// position too. Refused, the system refuses the file's creation with ENOSPC (no room, or no
// inode, left) or EIO; returns that error number, 0 when the creation passes.
int atJournalCreation(int flags)
{
    State &s = state();
    if ((flags & SQLITE_OPEN_MAIN_JOURNAL) == 0 || (flags & SQLITE_OPEN_CREATE) == 0)
        return 0;
    ++s.counted;
    if (s.nth == 0 || s.counted != s.nth)
        return 0;
    s.nthFailed = true;
    return s.nthFault == DiskFault::Full ? ENOSPC : EIO;
}

int layerOpen(sqlite3_vfs *vfs, const char *name, sqlite3_file *f, int flags, int *outFlags)
{
    sqlite3_vfs *system = static_cast<sqlite3_vfs *>(vfs->pAppData);
    auto *file = reinterpret_cast<LayerFile *>(f);
    file->base.pMethods = nullptr;
    file->database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    file->journal = (flags & SQLITE_OPEN_MAIN_JOURNAL) != 0;
    file->lastError = 0;
    file->name = name;
    refuseCreation = atJournalCreation(flags);
    if (file->database && (flags & SQLITE_OPEN_CREATE) != 0 && refuseCreation == 0)
        refuseCreation = std::exchange(state().refuseDatabaseCreation, 0);
    State &s = state();
    if (file->database && (flags & SQLITE_OPEN_CREATE) == 0 && s.openingsToRefuse > 0) {
        --s.openingsToRefuse;
        refuseOpening = s.refuseDatabaseOpening;
    }
    const int rc = system->xOpen(system, name, file->real(), flags, outFlags);
    refuseCreation = 0;
    refuseOpening = 0;
    if (file->real()->pMethods)
        file->base.pMethods = &layerMethods;
    return rc;
}

}   // namespace

void InstallFailingSync()
{
    static sqlite3_vfs layer;
    static bool installed = false;
    if (installed)
        return;
    sqlite3_initialize();
    sqlite3_vfs *system = sqlite3_vfs_find(nullptr);
    state().real = system;
    std::memcpy(&layer, system, sizeof layer);
    layer.iVersion = system->iVersion;
    layer.szOsFile = int(sizeof(LayerFile)) + system->szOsFile;
    layer.pNext = nullptr;
    layer.zName = "failing-sync";
    layer.pAppData = system;
    layer.xOpen = layerOpen;
    // The other calls (delete, access, full path, time, ...) are the system's own; those of its
    // functions that read pAppData are reached through the system's structure.
    layer.xDelete = [](sqlite3_vfs *v, const char *name, int sync) {
        auto *s = static_cast<sqlite3_vfs *>(v->pAppData);
        return s->xDelete(s, name, sync);
    };
    layer.xAccess = [](sqlite3_vfs *v, const char *name, int flags, int *out) {
        if (flags == SQLITE_ACCESS_READWRITE
            && ((!state().protectedPath.isEmpty() && QByteArrayView(name) == state().protectedPath)
                || onReadOnlyMount(name))) {
            *out = 0;
            return SQLITE_OK;
        }
        auto *s = static_cast<sqlite3_vfs *>(v->pAppData);
        return s->xAccess(s, name, flags, out);
    };
    layer.xFullPathname = [](sqlite3_vfs *v, const char *name, int size, char *out) {
        auto *s = static_cast<sqlite3_vfs *>(v->pAppData);
        return s->xFullPathname(s, name, size, out);
    };
    sqlite3_vfs_register(&layer, 1);
    // Before the program's own watch of the system's openings (at its first database), which
    // then sees the refusal as it sees the system's.
    systemOpen = reinterpret_cast<SystemOpen>(system->xGetSystemCall(system, "open"));
    system->xSetSystemCall(system, "open", reinterpret_cast<sqlite3_syscall_ptr>(refusingOpen));
    installed = true;
}

void ArmSyncFailure(SyncFailure failure, int systemError)
{
    State &s = state();
    s.armed = failure;
    s.syncError = systemError;
    s.databaseSynced = false;
    s.failed = false;
}

bool SyncFailed()
{
    return state().failed;
}

void ArmWriteFailure(WriteFailure failure, const QByteArray &from)
{
    State &s = state();
    s.writes = failure;
    s.writesFrom = from;
    s.writeFailed = false;
}

bool WriteFailed()
{
    return state().writeFailed;
}

void ArmReadFailure(const QByteArray &holding, int times, ReadFault fault, ReadsOf whose)
{
    State &s = state();
    s.readsHolding = holding;
    s.readsLeft = times;
    s.readFault = fault;
    s.readsSpared.reset();
    if (whose == ReadsOf::OtherThreads)
        s.readsSpared = std::this_thread::get_id();
    s.readsFailed = 0;
}

void ArmUnreadableBytes(const QByteArray &nativePath, qint64 from, qint64 to, ReadsOf whose)
{
    State &s = state();
    struct stat status = {};
    s.unreadableFile.reset();
    s.unreadableFrom = from;
    s.unreadableTo = to;
    s.unreadableSpared.reset();
    if (whose == ReadsOf::OtherThreads)
        s.unreadableSpared = std::this_thread::get_id();
    if (!nativePath.isEmpty() && ::stat(nativePath.constData(), &status) == 0)
        s.unreadableFile = std::make_pair(status.st_dev, status.st_ino);
}

int ReadsFailed()
{
    return state().readsFailed;
}

void ArmNthReadFailure(int n, bool lasting)
{
    State &s = state();
    s.nthRead = n;
    s.nthReadThread = std::this_thread::get_id();
    s.nthReadLasting = lasting;
    s.readsCounted = 0;
    s.readsFailed = 0;
    s.unreadable.reset();
    s.nthReadFile.clear();
}

QByteArray FileOfFailedRead()
{
    return state().nthReadFile;
}

int ReadPositionsCounted()
{
    return state().readsCounted;
}

void RefuseDatabaseCreation(int systemError)
{
    state().refuseDatabaseCreation = systemError;
}

void RefuseWriting(const QByteArray &nativePath)
{
    state().protectedPath = nativePath;
}

void MountReadOnly(const QByteArray &folder)
{
    state().readOnlyMount = folder;
}

void RefuseDatabaseOpening(int systemError, int times)
{
    state().refuseDatabaseOpening = systemError;
    state().openingsToRefuse = systemError != 0 ? times : 0;
}

}   // namespace testsupport

namespace testsupport {

void ArmNthFailure(int n, DiskFault fault)
{
    State &s = state();
    s.nth = n;
    s.nthFault = fault;
    s.counted = 0;
    s.nthFailed = false;
}

int PositionsCounted()
{
    return state().counted;
}

bool NthFailed()
{
    return state().nthFailed;
}

}   // namespace testsupport
