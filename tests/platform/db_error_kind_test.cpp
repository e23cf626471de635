// The kind of a database failure from the engine's result and the system's error behind it: a
// disk that refused a write, a sync or a journal's creation is told as a full disk or a write
// error; a file that could not be opened for another reason is neither.
#include "platform/db/connection.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using platform::db::DbErrorKind;
using platform::db::KindOfResult;

TEST(DbErrorKind, DiskFaultsAreToldByTheirSystemError)
{
    const struct {
        int result;
        int systemError;
        DbErrorKind kind;
    } cases[] = {
        {SQLITE_FULL, 0, DbErrorKind::DiskFull},
        {SQLITE_IOERR_FSYNC, ENOSPC, DbErrorKind::DiskFull},
        {SQLITE_IOERR_WRITE, EIO, DbErrorKind::IoError},
        {SQLITE_IOERR_READ, EIO, DbErrorKind::Other},
        // The journal that could not be created at a write: no room, no inode, a quota.
        {SQLITE_CANTOPEN, ENOSPC, DbErrorKind::DiskFull},
        {SQLITE_CANTOPEN, EDQUOT, DbErrorKind::DiskFull},
        {SQLITE_CANTOPEN, EIO, DbErrorKind::IoError},
        // A file that could not be opened, with no system error known (a missing folder at the
        // opening): no disk fault.
        {SQLITE_CANTOPEN, 0, DbErrorKind::Other},
        {SQLITE_BUSY, 0, DbErrorKind::Busy},
        {SQLITE_CORRUPT, 0, DbErrorKind::Damaged},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KindOfResult(c.result, c.systemError), c.kind)
            << c.result << " / " << c.systemError;
}

}   // namespace
