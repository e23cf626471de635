// The engine's word of damage judged by the disk: a file whose page the disk refuses, even read
// again, is a read fault; one whose pages all read is believed damaged; no other failure changes.
#include "db_fixture.h"
#include "platform/db/disk_refusal.h"
#include "support/failing_reads.h"
#include "support/page_size.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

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

}   // namespace
