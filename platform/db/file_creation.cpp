// The engine's file creations, watched through the system call its file layer makes.
#include "platform/db/file_creation.h"

#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>

namespace platform::db {
namespace {

using SystemOpen = int (*)(const char *, int, int);

SystemOpen systemOpen = nullptr;
thread_local int creationError = 0;

int WatchedOpen(const char *path, int flags, int mode)
{
    const int fd = systemOpen(path, flags, mode);
    if ((flags & O_CREAT) != 0)
        creationError = fd < 0 ? errno : 0;
    return fd;
}

}   // namespace

void WatchFileCreations()
{
    static const bool watching = [] {
        // The system's file layers ("unix" and its variants) share one table of system calls.
        sqlite3_vfs *system = sqlite3_vfs_find("unix");
        if (!system || system->iVersion < 3 || !system->xGetSystemCall)
            return false;
        systemOpen = reinterpret_cast<SystemOpen>(system->xGetSystemCall(system, "open"));
        return systemOpen
               && system->xSetSystemCall(system, "open",
                                         reinterpret_cast<sqlite3_syscall_ptr>(WatchedOpen))
                      == SQLITE_OK;
    }();
    (void)watching;
}

int TakeCreationError()
{
    const int error = creationError;
    creationError = 0;
    return error;
}

}   // namespace platform::db
