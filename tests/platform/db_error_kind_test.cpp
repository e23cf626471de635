// The kind of a database failure from the engine's result and the system's error behind it: a
// disk that refused a write, a sync or a journal's creation is told as a full disk or a write
// error, a page it could not read back as a read error; a file that could not be opened for
// another reason is none of them.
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
        // A page the disk could not read back, whatever the engine calls it.
        {SQLITE_IOERR_READ, EIO, DbErrorKind::ReadError},
        {SQLITE_IOERR_SHORT_READ, 0, DbErrorKind::ReadError},
        {SQLITE_IOERR_CORRUPTFS, EIO, DbErrorKind::ReadError},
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

// What the engine's check answers other than "ok": a page it could not get for an I/O error, or a
// page of a chain it could not get, is the disk's read error; anything else, a page it got wrong
// included, is damage.
TEST(DbErrorKind, ACheckThatCouldNotReadAPageIsAReadError)
{
    const struct {
        const char *answer;
        DbErrorKind kind;
    } cases[] = {
        {"*** in database main ***\nPage 5: unable to get the page. error code=266",
         DbErrorKind::ReadError},
        {"*** in database main ***\nPage 5: unable to get the page. error code=8458",
         DbErrorKind::ReadError},
        {"*** in database main ***\nPage 5: unable to get the page. error code=11",
         DbErrorKind::Damaged},
        // A page of a value's overflow chain, or of the free pages, that it could not get.
        {"*** in database main ***\nOn tree page 3 cell 0: failed to get page 13",
         DbErrorKind::ReadError},
        {"*** in database main ***\nMain freelist: failed to get page 7", DbErrorKind::ReadError},
        {"*** in database main ***\nMain freelist: invalid page number 99", DbErrorKind::Damaged},
        {"row 4 missing from index moyenpaiement1", DbErrorKind::Damaged},
        {"", DbErrorKind::Damaged},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::db::KindOfCheckAnswer(QString::fromUtf8(c.answer)), c.kind) << c.answer;
}

}   // namespace
