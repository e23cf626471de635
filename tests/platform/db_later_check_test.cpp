// The opening that waits for the quick check alone and leaves the full one to a worker: damage is
// still found (at the opening when a page is unreadable, by the worker when an index lost
// entries), the file stays this process's alone, and writes wait for the check to end.
#include "db_fixture.h"
#include "platform/db/background_check.h"
#include "platform/db/damage_mark.h"
#include "platform/repair/repair.h"
#include "support/damaged_files.h"
#include "support/failing_sync.h"
#include "support/other_process_lock.h"
#include "support/reading_connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <functional>
#include <optional>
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
                              [this](const QString &file, CheckFound) { told << file; });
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
        const bool read = sqlite3_exec(other, "SELECT count(*) FROM t", nullptr, nullptr, nullptr)
                          == SQLITE_OK;
        sqlite3_close(other);
        return read;
    }

    // The rows of t, read by a plain connection of their own.
    static int plainCount(const QString &file)
    {
        sqlite3 *other = nullptr;
        sqlite3_open_v2(file.toUtf8().constData(), &other, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *count = nullptr;
        sqlite3_prepare_v2(other, "SELECT count(*) FROM t", -1, &count, nullptr);
        const int rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int(count, 0) : -1;
        sqlite3_finalize(count);
        sqlite3_close(other);
        return rows;
    }
    // Opens checking later, with the refusals of writes recorded.
    std::unique_ptr<Database> openTellingRefusals()
    {
        auto db = openCheckingLater();
        db->OnWriteRefused([this](const QString &file, WriteRefusal why) {
            refused << QStringLiteral("%1 %2").arg(file).arg(int(why));
        });
        return db;
    }
    QString refusal(WriteRefusal why) const
    {
        return QStringLiteral("%1 %2").arg(path()).arg(int(why));
    }

    QStringList told;
    QStringList refused;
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

// A write made before the news of the damage was told (the worker's news still waits in the
// event queue) is refused as the first news of it: the worker's news is then never told, and
// the writes after it are refused as writes to a file known damaged. One damage, one news.
TEST_F(LaterCheckTest, AWriteRefusedBeforeTheNewsIsItsNews)
{
    make(3000);
    testsupport::IndexLosingRow(path(), QStringLiteral("ix"), 1500);
    auto db = openTellingRefusals();
    auto rs = db->OpenTable(QStringLiteral("t"));
    for (const WriteRefusal why : {WriteRefusal::FoundDamaged, WriteRefusal::Damaged}) {
        refused.clear();
        EXPECT_THROW(add(*rs, QStringLiteral("new"), 9001), DbError);
        rs->CancelUpdate();
        EXPECT_EQ(refused, QStringList{refusal(why)});
        waitForNews(*db);
        EXPECT_EQ(told, QStringList());
    }
    EXPECT_TRUE(IsMarkedDamaged(path()));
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

// From the moment the check finds the file damaged, no write of any kind reaches it: each is
// refused, told and thrown, and what the file held stays. The file is marked beside it, so its
// next opening checks it in full, fails, and (repaired) loses the mark.
TEST_F(LaterCheckTest, AFileFoundDamagedTakesNoWriteAndIsCheckedInFullWhenReopened)
{
    make(3000);
    testsupport::IndexLosingRow(path(), QStringLiteral("ix"), 1500);
    auto db = openTellingRefusals();
    auto rs = db->OpenTable(QStringLiteral("t"));
    waitForNews(*db);
    ASSERT_EQ(told, QStringList{path()});
    EXPECT_TRUE(IsMarkedDamaged(path()));

    const std::pair<const char *, std::function<void()>> writes[] = {
        {"a transaction", [&] { Transaction t(*db); }},
        {"a row added", [&] { add(*rs, QStringLiteral("new"), 9001); }},
        {"a row deleted",
         [&] {
             rs->MoveFirst();
             rs->Delete();
         }},
        {"a row changed",
         [&] {
             rs->MoveFirst();
             rs->Edit();
             rs->SetField(QStringLiteral("k"), QStringLiteral("changed"));
             rs->Update();
         }},
        {"rows changed at once",
         [&] {
             db->UpdateWhere(QStringLiteral("t"), {{QStringLiteral("a"), 1}}, {});
         }},
        {"an index created",
         [&] {
             db->CreateIndex(QStringLiteral("t"), {QStringLiteral("ia"), {QStringLiteral("a")}});
         }},
    };
    for (const auto &[what, write] : writes) {
        SCOPED_TRACE(what);
        refused.clear();
        try {
            write();
            ADD_FAILURE() << "written";
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind, DbErrorKind::Damaged);
        }
        EXPECT_EQ(refused, QStringList{refusal(WriteRefusal::Damaged)});
        try {
            rs->CancelUpdate();
        } catch (const DbError &) {
        }
    }
    db.reset();
    EXPECT_EQ(plainCount(path()), 3000);

    told.clear();
    try {
        openCheckingLater();
        ADD_FAILURE() << "opened";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind, DbErrorKind::Damaged);
    }
    RepairDatabase(path(), {SampleTable()});
    EXPECT_TRUE(IsMarkedDamaged(path())) << "the repaired file is not checked yet";
    db = openCheckingLater();
    EXPECT_FALSE(IsMarkedDamaged(path()));
    EXPECT_EQ(db->OpenTable(QStringLiteral("t"))->RecordCount(), 3000);
    waitForNews(*db);
    EXPECT_TRUE(told.isEmpty());
}

// A mark that cannot be written is said so; the writes are refused all the same.
TEST_F(LaterCheckTest, AMarkThatCannotBeWrittenIsSaidSo)
{
    make(300);
    testsupport::EmptyIndex(path(), QStringLiteral("ix"));
    ASSERT_TRUE(QDir().mkpath(path() + QStringLiteral(".to-repair")));   // in the mark's way
    std::optional<CheckFound> heard;
    auto db = Database::Open(path(), OpenMode::Shared,
                             [&](const QString &, CheckFound found) { heard = found; });
    waitForNews(*db);
    EXPECT_EQ(heard, CheckFound::UnmarkedDamage);
    EXPECT_FALSE(IsMarkedDamaged(path()));
    auto rs = db->OpenTable(QStringLiteral("t"));
    EXPECT_THROW(add(*rs, QStringLiteral("new"), 9001), DbError);
    db.reset();
    EXPECT_EQ(plainCount(path()), 300);
}

// Another program reading the file (a second connection in a read transaction) holds back the
// first write: the write waits a few seconds for it. A reader that lets go within the wait lets
// the write through; one that keeps reading has the write refused as read elsewhere, nothing of
// it written.
TEST_F(LaterCheckTest, TheFirstWriteWaitsForAReaderAndThenSaysItReads)
{
    struct Case {
        const char *what;
        int readMs;
        bool written;
    };
    const Case cases[] = {
        {"a reader that lets go within the wait", 400, true},
        {"a reader that keeps reading", 6000, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path());
        refused.clear();
        make(100);
        auto db = openTellingRefusals();
        auto rs = db->OpenTable(QStringLiteral("t"));
        db->WaitForCheck();

        testsupport::ReadingConnection reader(path(), c.readMs);
        QElapsedTimer waited;
        waited.start();
        bool written = false;
        try {
            Transaction t(*db);
            add(*rs, QStringLiteral("new"), 101);
            t.Commit();
            written = true;
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind, DbErrorKind::Busy);
        }
        const qint64 ms = waited.elapsed();
        EXPECT_EQ(written, c.written);
        if (c.written) {
            EXPECT_TRUE(refused.isEmpty());
        } else {
            EXPECT_EQ(refused, QStringList{refusal(WriteRefusal::ReadElsewhere)});
            EXPECT_GE(ms, 2500) << "waited a few seconds";
        }
        db.reset();
        EXPECT_EQ(plainCount(path()), c.written ? 101 : 100);
    }
}

// A page the disk could not read, or read wrong, once: the worker reads the file again before it
// judges it, and a sound file is neither marked nor told damaged, nor told anything. A fault of
// the disk that stays is no damage of the file's either: it is told as a read fault, and the
// file is not marked; bytes read wrong each time are damage.
TEST_F(LaterCheckTest, AReadFaultThatPassesIsNoDamageAndOneThatStaysIsTold)
{
    using testsupport::ReadFault;
    testsupport::InstallFailingSync();
    make(2000);
    const struct {
        const char *what;
        int times;   // 0: every read
        ReadFault fault;
        std::optional<CheckFound> told;
    } cases[] = {
        {"an I/O error once", 1, ReadFault::IoError, {}},
        {"a short read of the file system once", 1, ReadFault::CorruptFs, {}},
        {"bytes read wrong once", 1, ReadFault::Garbled, {}},
        {"an I/O error at every read", 0, ReadFault::IoError, CheckFound::ReadFault},
        {"a short read of the file system at every read", 0, ReadFault::CorruptFs,
         CheckFound::ReadFault},
        {"bytes read wrong at every read", 0, ReadFault::Garbled, CheckFound::Damage},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QList<std::pair<QString, CheckFound>> heard;
        int failed = 0;
        const bool damaged = c.told == CheckFound::Damage;
        {
            testsupport::ArmReadFailure("k42", c.times, c.fault);
            BackgroundCheck check(path(), -1, [&heard](const QString &file, CheckFound found) {
                heard.append({file, found});
            });
            ASSERT_TRUE(check.Reading());
            EXPECT_EQ(check.Wait(), damaged);
            failed = testsupport::ReadsFailed();
            testsupport::ArmReadFailure({});
        }
        QCoreApplication::sendPostedEvents();
        EXPECT_GT(failed, 0);
        if (c.told) {
            EXPECT_EQ(heard, (QList<std::pair<QString, CheckFound>>{{path(), *c.told}}));
        } else {
            EXPECT_TRUE(heard.isEmpty());
        }
        EXPECT_EQ(platform::db::IsMarkedDamaged(path()), damaged);
        platform::db::ForgetDamage(path());
    }
}

}   // namespace
