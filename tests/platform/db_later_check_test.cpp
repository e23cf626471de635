// The opening that waits for the quick check alone and leaves the full one to a worker: damage is
// still found (at the opening when a page is unreadable, by the worker when an index lost
// entries), the file stays this process's alone, and writes wait for the check to end.
#include "db_fixture.h"
#include "support/damaged_files.h"
#include "support/other_process_lock.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <functional>
#include <sqlite3.h>

using namespace dbtest;

namespace {

class LaterCheckTest : public DbTest {
protected:
    // A sound file of `rows` rows in table t.
    void make(int rows)
    {
        auto db = create();
        auto rs = db->OpenTable(QStringLiteral("t"));
        Transaction t(*db);
        for (int n = 1; n <= rows; ++n)
            add(*rs, QStringLiteral("k%1").arg(n % 97), n);
        t.Commit();
    }
    std::unique_ptr<Database> openCheckingLater()
    {
        return Database::Open(path(), OpenMode::Shared,
                              [this](const QString &file) { told << file; });
    }
    // The worker's news, once it has ended.
    void waitForNews(Database &db)
    {
        db.WaitForCheck();
        QCoreApplication::sendPostedEvents();
    }
    static bool plainReaderReads(const QString &file)
    {
        sqlite3 *other = nullptr;
        sqlite3_open_v2(file.toUtf8().constData(), &other, SQLITE_OPEN_READONLY, nullptr);
        const bool read = sqlite3_exec(other, "SELECT count(*) FROM t", nullptr, nullptr,
                                       nullptr)
                          == SQLITE_OK;
        sqlite3_close(other);
        return read;
    }

    QStringList told;
};

TEST_F(LaterCheckTest, DamageIsFoundAtTheOpeningOrByTheWorker)
{
    struct Case {
        const char *what;
        std::function<void(const QString &)> damage;
        bool opens;   // the quick check passes
        bool told;    // the worker finds it
    };
    const Case cases[] = {
        {"sound", [](const QString &) {}, true, false},
        {"index that lost its entries",
         [](const QString &file) { testsupport::EmptyIndex(file, QStringLiteral("ix")); }, true,
         true},
        {"file cut short",
         [](const QString &file) {
             testsupport::CutFile(file, QFileInfo(file).size() - 3 * testsupport::PageSize(file));
         },
         false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path());
        told.clear();
        make(3000);
        c.damage(path());
        std::unique_ptr<Database> db;
        try {
            db = openCheckingLater();
        } catch (const DbError &e) {
            EXPECT_FALSE(c.opens);
            EXPECT_EQ(e.kind, DbErrorKind::Damaged);
            continue;
        }
        ASSERT_TRUE(c.opens);
        EXPECT_TRUE(told.isEmpty()) << "told before the event loop ran";
        waitForNews(*db);
        EXPECT_EQ(told, c.told ? QStringList{path()} : QStringList());
    }
}

// While the worker reads, no other process can lock the file, and this process's first write
// waits for the check and goes through; the check, having read the file as one whole, finds
// nothing. From that write on the file is held as any opening holds it.
TEST_F(LaterCheckTest, TheFileStaysOursAndAWriteWaitsForTheCheck)
{
    make(20000);
    auto db = openCheckingLater();
    {
        testsupport::OtherProcessLock other(path());
        EXPECT_FALSE(other.held());
    }
    EXPECT_THROW(Database::Open(path()), DbError);
    auto rs = db->OpenTable(QStringLiteral("t"));
    {
        Transaction t(*db);
        for (int n = 20001; n <= 20100; ++n)
            add(*rs, QStringLiteral("new"), n);
        t.Commit();
    }
    waitForNews(*db);
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(rs->RecordCount(), 20100);
    EXPECT_FALSE(plainReaderReads(path()));
    {
        testsupport::OtherProcessLock other(path());
        EXPECT_FALSE(other.held());
    }
    db.reset();
    EXPECT_EQ(Database::Open(path())->OpenTable(QStringLiteral("t"))->RecordCount(), 20100);
}

// Closing while the worker reads stops it and waits for it: no lock is left behind.
TEST_F(LaterCheckTest, ClosingStopsTheCheck)
{
    make(20000);
    for (int round = 0; round < 3; ++round) {
        auto db = openCheckingLater();
        db->Close();
        testsupport::OtherProcessLock other(path());
        EXPECT_TRUE(other.held());
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(told.isEmpty());
}

} // namespace
