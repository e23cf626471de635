// The engine's word of damage judged by the disk: a file whose page the disk refuses, even read
// again, is a read fault; one whose pages all read is believed damaged; no other failure changes.
// The engine's reads go through the test disk of support/failing_sync.h, the program's own
// through hooks().readFile.
#include "db_fixture.h"
#include "platform/db/disk_refusal.h"
#include "support/failing_reads.h"
#include "support/failing_sync.h"
#include "support/page_size.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using dbtest::DbTest;
using platform::db::BelievedKind;
using platform::db::DbErrorKind;

class DiskRefusal : public DbTest {
protected:
    // The sample table with rows enough for a few pages; the file's page size and page count.
    void SetUp() override
    {
        auto db = create();
        auto rs = db->OpenTable(QStringLiteral("t"));
        db->BeginTrans();
        for (int n = 1; n <= 200; ++n)
            add(*rs, QStringLiteral("K%1").arg(n), n);
        db->CommitTrans();
        db->Close();
        pageSize = testsupport::PageSize(path());
        pages = int(QFileInfo(path()).size() / pageSize);
        ASSERT_GT(pages, 3);
    }
    int pageSize = 0;
    int pages = 0;
};

TEST_F(DiskRefusal, ARefusedPageMakesDamageAReadFault)
{
    const struct {
        const char *what;
        int page;    // unreadable, 0: none
        int times;   // refusals, Lasting: every read
        DbErrorKind engine, believed;
    } cases[] = {
        {"every page read", 0, 0, DbErrorKind::Damaged, DbErrorKind::Damaged},
        {"the list of tables refused", 1, testsupport::FailingReads::Lasting, DbErrorKind::Damaged,
         DbErrorKind::ReadError},
        {"the last page refused", -1, testsupport::FailingReads::Lasting, DbErrorKind::Damaged,
         DbErrorKind::ReadError},
        // A fault that passes when read again is no fault.
        {"a page refused once", 2, 1, DbErrorKind::Damaged, DbErrorKind::Damaged},
        // Only the engine's word of damage is judged.
        {"another program holds it", 1, testsupport::FailingReads::Lasting, DbErrorKind::Busy,
         DbErrorKind::Busy},
        {"a full disk", 1, testsupport::FailingReads::Lasting, DbErrorKind::DiskFull,
         DbErrorKind::DiskFull},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<testsupport::FailingReads> refused;
        const int page = c.page < 0 ? pages : c.page;
        if (page > 0)
            refused.emplace(qint64(page - 1) * pageSize, qint64(page) * pageSize, c.times);
        EXPECT_EQ(BelievedKind(c.engine, path()), c.believed);
    }
}

// A file cut in the middle of a page ends sooner than its header says: damage, not the disk.
TEST_F(DiskRefusal, AFileCutShortIsStillDamaged)
{
    QFile file(path());
    ASSERT_TRUE(file.resize(qint64(pages - 1) * pageSize - 100));
    EXPECT_EQ(BelievedKind(DbErrorKind::Damaged, path()), DbErrorKind::Damaged);
}

// Whether another process finds the file's lock held, as the engine takes it.
bool LockedForOthers(const QString &file)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR);
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0x40000000;   // the engine's lock bytes
        lock.l_len = 512;
        ::_exit(fd >= 0 && ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)
           && WEXITSTATUS(status) == 0;
}

// An open file whose pages the engine must read from a disk that refuses them (its cache too small
// to hold them): the engine calls the file malformed, the statement's failure is a read fault,
// and the pages are read through the connection's own descriptor, so that the file keeps its
// lock.
TEST_F(DiskRefusal, AnOpenFilesUnreadablePageIsAReadFault)
{
    auto db = platform::db::Database::Open(path());
    ASSERT_TRUE(LockedForOthers(path()));
    db->Select(QStringLiteral("PRAGMA cache_size=1"), {}, [](const QVariantList &) {});
    db->Select(QStringLiteral("PRAGMA shrink_memory"), {}, [](const QVariantList &) {});
    {
        testsupport::ArmUnreadableBytes(QFile::encodeName(path()), pageSize, qint64(1) << 40);
        const testsupport::FailingReads refused(pageSize, qint64(1) << 40);
        try {
            db->Select(QStringLiteral("SELECT sum(length(m)), count(*), max(k) FROM t"), {},
                       [](const QVariantList &) {});
            ADD_FAILURE() << "the pages were read";
        } catch (const platform::db::DbError &e) {
            EXPECT_TRUE(QByteArray(e.what()).contains("malformed")) << e.what();
            EXPECT_EQ(e.kind, DbErrorKind::ReadError) << e.what();
        }
        testsupport::ArmUnreadableBytes({});
        EXPECT_GT(refused.Failed(), 0);
    }
    EXPECT_TRUE(LockedForOthers(path()));
    db->Select(QStringLiteral("SELECT count(*) FROM t"), {},
               [](const QVariantList &row) { EXPECT_EQ(row.value(0).toInt(), 200); });
}

}   // namespace
