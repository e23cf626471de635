// Strict reading of a database file: the system's file layer, with a short read of the main file
// turned into a read error.
#include "platform/repair/strict_reads.h"

#include <sqlite3.h>

namespace platform::db {
namespace {

// An open file: our methods in front, the system layer's file right after it.
struct StrictFile {
    sqlite3_file base;
    sqlite3_file *real;
    bool strict;
};

sqlite3_vfs *systemVfs = nullptr;

sqlite3_file *real(sqlite3_file *f)
{
    return reinterpret_cast<StrictFile *>(f)->real;
}

int xClose(sqlite3_file *f)
{
    return real(f)->pMethods->xClose(real(f));
}

int xRead(sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset)
{
    const int rc = real(f)->pMethods->xRead(real(f), buffer, amount, offset);
    if (rc == SQLITE_IOERR_SHORT_READ && reinterpret_cast<StrictFile *>(f)->strict)
        return SQLITE_IOERR_READ;
    return rc;
}

int xWrite(sqlite3_file *f, const void *buffer, int amount, sqlite3_int64 offset)
{
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}

int xTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    return real(f)->pMethods->xTruncate(real(f), size);
}

int xSync(sqlite3_file *f, int flags)
{
    return real(f)->pMethods->xSync(real(f), flags);
}

int xFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}

int xLock(sqlite3_file *f, int level)
{
    return real(f)->pMethods->xLock(real(f), level);
}

int xUnlock(sqlite3_file *f, int level)
{
    return real(f)->pMethods->xUnlock(real(f), level);
}

int xCheckReservedLock(sqlite3_file *f, int *out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}

int xFileControl(sqlite3_file *f, int op, void *arg)
{
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}

int xSectorSize(sqlite3_file *f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}

int xDeviceCharacteristics(sqlite3_file *f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}

// Version 1: no shared memory and no memory mapping, so every page is read through xRead. The
// repair reads its file in exclusive locking mode, which needs neither.
const sqlite3_io_methods StrictMethods = {
    1,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

int xOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    auto *file = reinterpret_cast<StrictFile *>(f);
    file->real = reinterpret_cast<sqlite3_file *>(file + 1);
    file->strict = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    file->base.pMethods = nullptr;
    const int rc = systemVfs->xOpen(systemVfs, name, file->real, flags, outFlags);
    // The engine calls xClose whenever pMethods is set, also after a failed open.
    if (file->real->pMethods)
        file->base.pMethods = &StrictMethods;
    return rc;
}

}   // namespace

const char *StrictReadsVfs()
{
    static const char *const name = [] {
        systemVfs = sqlite3_vfs_find(nullptr);
        static sqlite3_vfs vfs = *systemVfs;
        vfs.zName = "tavrin-strict-reads";
        vfs.szOsFile = int(sizeof(StrictFile)) + systemVfs->szOsFile;
        vfs.xOpen = xOpen;
        vfs.pNext = nullptr;
        sqlite3_vfs_register(&vfs, 0);
        return vfs.zName;
    }();
    return name;
}

}   // namespace platform::db
