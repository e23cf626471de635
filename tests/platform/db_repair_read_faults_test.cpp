// Repair of a file the disk cannot read whole: a page whose read keeps failing stops the repair
// as a read fault, the files as they were; a fault that passes when the page is read again
// costs nothing; a file another program cuts while it is read is judged again, never read past
// its end.
#include "db_fixture.h"
#include "platform/repair/repair.h"
#include "platform/system/write_back.h"
#include "support/damaged_files.h"
#include "support/failing_reads.h"

#include <QDir>
#include <QFile>
#include <atomic>
#include <functional>
#include <unistd.h>

using namespace dbtest;
using testsupport::FailingReads;

namespace {

class RepairReadFaults : public DbTest {
protected:
    static constexpr int RowCount = 1500;

    // Some 400 KB: the repair reads it in several stretches.
    void SetUp() override
    {
        Database::Create(path(), {SampleTable()})->Close();
        QByteArray sql = "BEGIN;";
        for (int n = 1; n <= RowCount; ++n)
            sql += QStringLiteral("INSERT INTO t (k, n, m) VALUES ('K%1', %1, '%2');")
                       .arg(n)
                       .arg(QString(200, QLatin1Char('m')))
                       .toUtf8();
        testsupport::WriteRaw(path(), sql + "COMMIT;");
        pageSize = testsupport::PageSize(path());
        sound = bytes();
    }

    QByteArray bytes() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A leaf of `tree` (a table or an index) in the middle of its leaves.
    int middleLeaf(const QString &tree) const
    {
        QList<int> leaves;
        for (const testsupport::TablePage &p : testsupport::PagesOf(path(), tree)) {
            if (p.type == QLatin1String("leaf"))
                leaves << p.page;
        }
        return leaves.value(leaves.size() / 2);
    }

    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files); }

    int pageSize = 0;
    QByteArray sound;
};

// A page of the table, of one of its indexes, or the file's header, whose reads keep failing:
// the repair stops with a read fault, which the opening tells with its cause, and leaves the
// file as it was, nothing beside it. When the fault passes at the next reads of that page, the
// repair reads it and gives every row back.
TEST_F(RepairReadFaults, APageTheDiskCannotReadStopsTheRepairUnlessItPasses)
{
    struct Case {
        const char *what;
        std::function<int()> page;
    };
    const Case pages[] = {
        {"a leaf of the table", [this] { return middleLeaf(QStringLiteral("t")); }},
        {"a leaf of an index", [this] { return middleLeaf(QStringLiteral("ix")); }},
        {"the header", [] { return 1; }},
    };
    for (const Case &c : pages) {
        const int page = c.page();
        ASSERT_GT(page, 0) << c.what;
        const qint64 from = qint64(page - 1) * pageSize;
        {
            SCOPED_TRACE(std::string(c.what) + ", lasting");
            FailingReads failing(from, from + pageSize);
            try {
                RepairDatabase(path(), {SampleTable()});
                ADD_FAILURE() << "repaired";
            } catch (const RepairFailure &failure) {
                ADD_FAILURE() << "refused as a repair: " << failure.what();
            } catch (const DbError &e) {
                EXPECT_EQ(e.kind, DbErrorKind::ReadError) << e.what();
                EXPECT_EQ(WriteFaultOf(e), platform::WriteFault::ReadError);
            }
            EXPECT_GT(failing.Failed(), 0);
            EXPECT_EQ(bytes(), sound);
            EXPECT_EQ(files(), QStringList{QStringLiteral("test.mdb")});
        }
        {
            SCOPED_TRACE(std::string(c.what) + ", failing twice");
            FailingReads failing(from, from + pageSize, 2);
            try {
                const RepairReport report = RepairDatabase(path(), {SampleTable()});
                EXPECT_EQ(report.tables.value(0).recovered, RowCount);
                EXPECT_FALSE(report.RowsLost());
                QFile::remove(report.damagedPath);
            } catch (const std::exception &e) {
                ADD_FAILURE() << "refused: " << e.what();
            }
            EXPECT_EQ(failing.Failed(), 2);
        }
    }
}

// Another program cuts the file to a few pages while the repair reads it: the repair gives up
// as for a file written meanwhile, reads nothing past the new end, and leaves the cut file at
// its name, nothing beside it.
TEST_F(RepairReadFaults, AFileCutWhileItIsReadIsGivenUpAsWritten)
{
    const auto system = platform::hooks().readFile;
    const qint64 cutTo = 3LL * pageSize;
    ASSERT_GT(sound.size(), 4 * cutTo);
    std::atomic<int> reads = 0;
    const QByteArray name = QFile::encodeName(path());
    platform::hooks().readFile = [&](int fd, void *into, qint64 size, qint64 offset) {
        if (++reads == 2) {
            EXPECT_EQ(::truncate(name.constData(), cutTo), 0);
        }
        return system(fd, into, size, offset);
    };
    try {
        RepairDatabase(path(), {SampleTable()});
        ADD_FAILURE() << "repaired";
    } catch (const RepairFailure &failure) {
        EXPECT_EQ(failure.step, RepairStep::Written) << failure.what();
    } catch (const std::exception &e) {
        ADD_FAILURE() << "failed otherwise: " << e.what();
    }
    platform::hooks().readFile = system;
    EXPECT_GE(reads, 2);
    EXPECT_EQ(bytes(), sound.left(cutTo));
    EXPECT_EQ(files(), QStringList{QStringLiteral("test.mdb")});
}

}   // namespace
