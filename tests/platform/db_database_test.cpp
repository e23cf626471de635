// Database files: definitions read back, structure changes, transactions, the lock against a
// second opening, the full check at opening, and the kinds of failure.
#include "db_fixture.h"
#include "platform/system/hooks.h"
#include "support/damaged_files.h"
#include "support/failing_sync.h"
#include "support/other_process_lock.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

using namespace dbtest;
using testsupport::ScopedSyncFailure;
using testsupport::SyncFailed;
using testsupport::SyncFailure;

namespace {

using DatabaseTest = DbTest;

// The kind of the failure of `action`, which must fail.
template <typename Action>
DbErrorKind kindOf(Action action)
{
    try {
        action();
    } catch (const DbError &e) {
        return e.kind;
    }
    ADD_FAILURE() << "no failure";
    return DbErrorKind::Other;
}

TEST_F(DatabaseTest, DefinitionsReadBackAsDeclared)
{
    TableDef keyword{
        QStringLiteral("And"),
        {{QStringLiteral("Select"), FieldKind::Whole}, {QStringLiteral("x"), FieldKind::Double}},
        {{QStringLiteral("Order"), {QStringLiteral("Select")}, true, false}}};
    create({SampleTable(), keyword});
    auto db = Database::Open(path());
    EXPECT_EQ(db->TableNames(), (QStringList{QStringLiteral("t"), QStringLiteral("And")}));
    EXPECT_TRUE(db->HasTable(QStringLiteral("AND")));
    EXPECT_FALSE(db->HasTable(QStringLiteral("sqlite_master")));
    TableDef t = SampleTable();
    t.fields[5].size = 0;
    EXPECT_EQ(db->Table(QStringLiteral("T")), t);
    EXPECT_EQ(db->Table(QStringLiteral("and")), keyword);
    EXPECT_THROW(db->Table(QStringLiteral("none")), DbError);
}

TEST_F(DatabaseTest, StructureChanges)
{
    auto db = create();
    auto rs = db->OpenTable(QStringLiteral("t"));
    add(*rs, QStringLiteral("x"), 1);
    db->AddField(QStringLiteral("t"), {QStringLiteral("extra"), FieldKind::Text, 8});
    db->DropIndex(QStringLiteral("t"), QStringLiteral("IX"));
    EXPECT_THROW(db->DropIndex(QStringLiteral("t"), QStringLiteral("ix")), DbError);
    EXPECT_THROW(db->DropField(QStringLiteral("t"), QStringLiteral("n")), DbError);   // indexed
    db->DropField(QStringLiteral("t"), QStringLiteral("k"));
    db->CreateIndex(QStringLiteral("t"), {QStringLiteral("t2"), {QStringLiteral("extra")}});
    EXPECT_THROW(db->CreateIndex(QStringLiteral("t"), {QStringLiteral("T2"), {"n"}}), DbError);
    const TableDef def = db->Table(QStringLiteral("t"));
    QStringList names;
    for (const FieldDef &f : def.fields)
        names << f.name;
    EXPECT_EQ(names, (QStringList{"n", "d", "a", "b", "m", "extra"}));
    EXPECT_EQ(def.fields.last().size, 8);
    ASSERT_EQ(def.indexes.size(), 2);
    EXPECT_EQ(def.indexes[1].name, QStringLiteral("t2"));
    auto again = db->OpenTable(QStringLiteral("t"));
    EXPECT_EQ(again->Int(QStringLiteral("n")), 1);
    EXPECT_FALSE(again->Field(QStringLiteral("extra")).isValid());
}

TEST_F(DatabaseTest, TransactionsAreAllOrNothing)
{
    auto db = create();
    auto rs = db->OpenTable(QStringLiteral("t"));
    add(*rs, QStringLiteral("kept"), 1);
    {
        Transaction outer(*db);
        add(*rs, QStringLiteral("a"), 2);
        {
            Transaction inner(*db);
            add(*rs, QStringLiteral("b"), 3);
        }   // inner rolled back
        EXPECT_TRUE(db->InTransaction());
        {
            Transaction inner(*db);
            add(*rs, QStringLiteral("c"), 4);
            inner.Commit();
        }
        EXPECT_EQ(rs->RecordCount(), 3);
        outer.Commit();
    }
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(rs->RecordCount(), 3);

    rs->MoveFirst();
    db->BeginTrans();
    rs->Edit();
    rs->SetField(QStringLiteral("k"), QStringLiteral("changed"));
    rs->Update();
    add(*rs, QStringLiteral("d"), 5);
    db->Rollback();
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(rs->Text(QStringLiteral("k")), QStringLiteral("kept"));
    EXPECT_THROW(db->CommitTrans(), DbError);
}

// A commit whose sync fails tells what the file holds: the pages' sync failing leaves the old
// rows (the journal plays back), the journal's last sync failing comes after the file holds the
// transaction, which is then kept. The same holds for the file opened afresh; either way the
// database goes on working.
TEST_F(DatabaseTest, FailedCommitTellsWhatTheFileHolds)
{
    const struct {
        SyncFailure failure;
        bool kept;
    } cases[] = {{SyncFailure::DatabaseFile, false}, {SyncFailure::JournalAfterDatabase, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.failure));
        QFile::remove(path());
        auto db = create();
        auto rs = db->OpenTable(QStringLiteral("t"));
        add(*rs, QStringLiteral("before"), 1);
        bool thrown = false;
        {
            ScopedSyncFailure failing(c.failure);
            Transaction t(*db);
            add(*rs, QStringLiteral("a"), 2);
            rs->MoveFirst();
            rs->Edit();
            rs->SetField(QStringLiteral("k"), QStringLiteral("changed"));
            rs->Update();
            try {
                t.Commit();
            } catch (const DbError &) {
                thrown = true;
            }
            EXPECT_TRUE(SyncFailed());
        }
        EXPECT_EQ(thrown, !c.kept);
        EXPECT_FALSE(db->InTransaction());
        const QString first = c.kept ? QStringLiteral("changed") : QStringLiteral("before");
        const qint64 rows = c.kept ? 2 : 1;
        rs->MoveFirst();
        EXPECT_EQ(rs->RecordCount(), rows);
        EXPECT_EQ(rs->Text(QStringLiteral("k")), first);
        add(*rs, QStringLiteral("after"), 3);
        db->Close();
        auto again = Database::Open(path());
        auto read = again->OpenTable(QStringLiteral("t"));
        EXPECT_EQ(read->RecordCount(), rows + 1);
        EXPECT_EQ(read->Text(QStringLiteral("k")), first);
    }
}

// A write that the engine answers by undoing the whole transaction (an I/O error) ends the act:
// every later write of it fails with the same cause, a nested transaction too, and its commit
// throws, so that no statement of it commits alone; the next act works.
TEST_F(DatabaseTest, AFailureThatEndsTheTransactionFailsTheRestOfTheAct)
{
    const TableDef other{QStringLiteral("u"), {{QStringLiteral("k"), FieldKind::Text, 10}}, {}};
    auto db = create({SampleTable(), other});
    auto t = db->OpenTable(QStringLiteral("t"));
    auto u = db->OpenTable(QStringLiteral("u"));
    add(*t, QStringLiteral("kept"), 1);
    {
        Transaction act(*db);
        add(*t, QStringLiteral("a"), 2);
        // The first change of "u" writes its page's old contents to the journal: refused.
        testsupport::ArmNthFailure(1, testsupport::DiskFault::IoError);
        EXPECT_EQ(kindOf([&] {
                      u->AddNew();
                      u->SetField(QStringLiteral("k"), QStringLiteral("x"));
                      u->Update();
                  }),
                  DbErrorKind::IoError);
        EXPECT_TRUE(testsupport::NthFailed());
        testsupport::ArmNthFailure(0);
        u->CancelUpdate();
        EXPECT_EQ(kindOf([&] { add(*t, QStringLiteral("b"), 3); }), DbErrorKind::IoError);
        t->CancelUpdate();
        t->MoveFirst();
        EXPECT_EQ(kindOf([&] { t->Delete(); }), DbErrorKind::IoError);
        EXPECT_EQ(kindOf([&] { Transaction inner(*db); }), DbErrorKind::IoError);
        EXPECT_EQ(kindOf([&] { act.Commit(); }), DbErrorKind::IoError);
        EXPECT_FALSE(db->InTransaction());
    }
    EXPECT_EQ(t->RecordCount(), 1);
    EXPECT_EQ(u->RecordCount(), 0);
    {
        Transaction next(*db);
        add(*t, QStringLiteral("after"), 4);
        next.Commit();
    }
    db->Close();
    auto again = Database::Open(path());
    auto read = again->OpenTable(QStringLiteral("t"));
    read->SetIndex(QStringLiteral("pk"));
    EXPECT_EQ(walk(*read), (QList<qint64>{1, 4}));
}

// A failure inside a nested transaction ends the whole act, whatever the nested one does next:
// rolled back or committed, it leaves the act open and ended, so that no later write of the act
// commits alone, and the act's end undoes all of it. A full disk ends it as an I/O error does.
TEST_F(DatabaseTest, AnActEndedInsideANestedTransactionStaysEndedToItsEnd)
{
    const TableDef other{QStringLiteral("u"), {{QStringLiteral("k"), FieldKind::Text, 10}}, {}};
    for (const auto fault : {testsupport::DiskFault::IoError, testsupport::DiskFault::Full}) {
        const DbErrorKind kind = fault == testsupport::DiskFault::IoError ? DbErrorKind::IoError
                                                                          : DbErrorKind::DiskFull;
        for (const bool innerCommits : {false, true}) {
            SCOPED_TRACE(testing::Message() << "fault " << int(fault)
                                            << (innerCommits ? ", inner commit" : ", inner end"));
            QFile::remove(path());
            auto db = create({SampleTable(), other});
            auto t = db->OpenTable(QStringLiteral("t"));
            auto u = db->OpenTable(QStringLiteral("u"));
            add(*t, QStringLiteral("kept"), 1);
            {
                Transaction act(*db);
                add(*t, QStringLiteral("a"), 2);
                {
                    Transaction inner(*db);
                    // The first change of "u" writes its page's old contents to the journal.
                    testsupport::ArmNthFailure(1, fault);
                    EXPECT_EQ(kindOf([&] {
                                  u->AddNew();
                                  u->SetField(QStringLiteral("k"), QStringLiteral("x"));
                                  u->Update();
                              }),
                              kind);
                    EXPECT_TRUE(testsupport::NthFailed());
                    testsupport::ArmNthFailure(0);
                    u->CancelUpdate();
                    if (innerCommits) {
                        EXPECT_EQ(kindOf([&] { inner.Commit(); }), kind);
                    }
                }
                EXPECT_TRUE(db->InTransaction());
                EXPECT_EQ(kindOf([&] { add(*t, QStringLiteral("b"), 3); }), kind);
                t->CancelUpdate();
                EXPECT_EQ(kindOf([&] { act.Commit(); }), kind);
                EXPECT_FALSE(db->InTransaction());
            }
            db->Close();
            auto again = Database::Open(path());
            auto read = again->OpenTable(QStringLiteral("t"));
            read->SetIndex(QStringLiteral("pk"));
            EXPECT_EQ(walk(*read), QList<qint64>{1});
            EXPECT_EQ(again->OpenTable(QStringLiteral("u"))->RecordCount(), 0);
        }
    }
}

// A write refused outside any transaction leaves the file readable: the walks of every cursor
// end, so that the engine can leave the error state its refused write put it in.
TEST_F(DatabaseTest, AWriteRefusedOutsideATransactionLeavesTheFileReadable)
{
    for (int position = 1;; ++position) {
        SCOPED_TRACE(position);
        QFile::remove(path());
        auto db = create();
        auto walking = db->OpenTable(QStringLiteral("t"));
        auto writing = db->OpenTable(QStringLiteral("t"));
        for (qint64 n = 1; n <= 3; ++n)
            add(*writing, QStringLiteral("k"), n);
        walking->SetIndex(QStringLiteral("pk"));
        walking->MoveFirst();
        walking->MoveNext();   // a walk under way
        testsupport::ArmNthFailure(position, position % 2 ? testsupport::DiskFault::IoError
                                                          : testsupport::DiskFault::Full);
        try {
            add(*writing, QStringLiteral("x"), 9);
        } catch (const DbError &) {
            writing->CancelUpdate();
        }
        const bool reached = testsupport::NthFailed();
        testsupport::ArmNthFailure(0);
        EXPECT_EQ(walking->Int(QStringLiteral("n")), 2);
        walking->MoveNext();
        EXPECT_EQ(walking->Int(QStringLiteral("n")), 3);
        const qint64 rows = writing->RecordCount();
        EXPECT_TRUE(rows == 3 || rows == 4);
        add(*writing, QStringLiteral("y"), 4 + rows);
        EXPECT_EQ(writing->RecordCount(), rows + 1);
        if (!reached)
            break;
    }
}

// A row held in memory on a file that may not be written: every cursor on its table reads it
// beside the file's rows, by either index, one that walked the table before as well as one opened
// after; a write is refused as every write of the opening is; the file stays as it was, and the
// next opening reads the file's rows alone.
TEST_F(DatabaseTest, ARowHeldInMemoryIsReadByEveryCursorAndNeverReachesTheFile)
{
    {
        auto db = create();
        auto rs = db->OpenTable(QStringLiteral("t"));
        add(*rs, QStringLiteral("a"), 1);
        add(*rs, QStringLiteral("b"), 2);
    }
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    struct Protected {
        explicit Protected(const QString &file)
        {
            testsupport::RefuseWriting(QFile::encodeName(file));
        }
        ~Protected() { testsupport::RefuseWriting({}); }
    };
    {
        const Protected refused(path());
        auto db = Database::Open(path());
        ASSERT_TRUE(db->RefusesWriting());
        auto walking = db->OpenTable(QStringLiteral("t"));
        walking->SetIndex(QStringLiteral("pk"));
        walking->MoveFirst();   // a walk under way
        db->HoldRowInMemory(QStringLiteral("t"), {{QStringLiteral("k"), QStringLiteral("c")},
                                                  {QStringLiteral("n"), 3},
                                                  {QStringLiteral("b"), true}});
        EXPECT_EQ(walk(*walking), (QList<qint64>{1, 2, 3}));
        auto opened = db->OpenTable(QStringLiteral("t"));
        opened->SetIndex(QStringLiteral("ix"));
        opened->Seek(QStringLiteral("="), {QStringLiteral("c")});
        ASSERT_FALSE(opened->NoMatch());
        EXPECT_EQ(opened->Int(QStringLiteral("n")), 3);
        EXPECT_TRUE(opened->Bool(QStringLiteral("b")));
        EXPECT_EQ(opened->Cents(QStringLiteral("a")), 0);
        EXPECT_EQ(opened->RecordCount(), 3);
        opened->Edit();
        opened->SetField(QStringLiteral("k"), QStringLiteral("d"));
        EXPECT_THROW(opened->Update(), DbError);
        opened->CancelUpdate();
        EXPECT_THROW(add(*opened, QStringLiteral("e"), 4), DbError);
        opened->CancelUpdate();
        EXPECT_EQ(opened->RecordCount(), 3);
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();
    auto db = Database::Open(path());
    auto rs = db->OpenTable(QStringLiteral("t"));
    rs->SetIndex(QStringLiteral("pk"));
    EXPECT_EQ(walk(*rs), (QList<qint64>{1, 2}));
}

// A set-based update writes exactly the rows its conditions select, text compared as keys are,
// and refuses what is not a field or a comparison.
TEST_F(DatabaseTest, UpdateWhereWritesTheSelectedRows)
{
    auto db = create();
    auto rs = db->OpenTable(QStringLiteral("t"));
    for (int n = 1; n <= 6; ++n)
        add(*rs, n % 2 ? QStringLiteral("Été") : QStringLiteral("hiver"), n);
    using C = Database::Condition;
    const qint64 changed = db->UpdateWhere(
        QStringLiteral("t"),
        {{QStringLiteral("b"), true}, {QStringLiteral("d"), QDate(2024, 3, 1)}},
        {C{QStringLiteral("k"), QStringLiteral("="), QStringLiteral("ETE")}},
        {{C{QStringLiteral("n"), QStringLiteral("<"), 2}},
         {C{QStringLiteral("n"), QStringLiteral(">="), 5}}});
    EXPECT_EQ(changed, 2);
    rs->SetIndex(QStringLiteral("pk"));
    QList<qint64> marked;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        if (rs->Field(QStringLiteral("b")).toBool()) {
            marked << rs->Int(QStringLiteral("n"));
            EXPECT_EQ(rs->Date(QStringLiteral("d")), QDate(2024, 3, 1));
        }
    }
    EXPECT_EQ(marked, (QList<qint64>{1, 5}));
    EXPECT_THROW(db->UpdateWhere(QStringLiteral("t"), {{QStringLiteral("n; --"), 1}}, {}), DbError);
    EXPECT_THROW(db->UpdateWhere(QStringLiteral("t"), {{QStringLiteral("n"), 1}},
                                 {C{QStringLiteral("n"), QStringLiteral("= 1 OR"), 1}}),
                 DbError);
}

TEST_F(DatabaseTest, SecondOpeningOfAnOpenFileFails)
{
    auto db = create();
    EXPECT_THROW(Database::Open(path()), DbError);
    EXPECT_THROW(Database::Open(path(), OpenMode::Exclusive), DbError);
    // Nor can a plain reader get at it.
    sqlite3 *other = nullptr;
    sqlite3_open_v2(path().toUtf8().constData(), &other, SQLITE_OPEN_READONLY, nullptr);
    EXPECT_NE(sqlite3_exec(other, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    db->Close();
    auto reopened = Database::Open(path());
    EXPECT_TRUE(reopened->HasTable(QStringLiteral("t")));
}

TEST_F(DatabaseTest, ClosingLeavesNoJournalBehind)
{
    const QString journal = path() + QStringLiteral("-journal");
    auto db = create();
    {
        auto rs = db->OpenTable(QStringLiteral("t"));
        add(*rs, QStringLiteral("a"), 1);
        Transaction t(*db);
        add(*rs, QStringLiteral("b"), 2);
        t.Commit();
    }
    // The journal stays while the file is held, and a refused second opening leaves it alone.
    EXPECT_TRUE(QFileInfo::exists(journal));
    EXPECT_THROW(Database::Open(path()), DbError);
    EXPECT_TRUE(QFileInfo::exists(journal));
    db->Close();
    EXPECT_FALSE(QFileInfo::exists(journal));

    auto reopened = Database::Open(path());
    EXPECT_EQ(reopened->OpenTable(QStringLiteral("t"))->RecordCount(), 2);
    // The program's real end closes what is still open before the process goes.
    add(*reopened->OpenTable(QStringLiteral("t")), QStringLiteral("c"), 3);
    ASSERT_TRUE(QFileInfo::exists(journal));
    EXPECT_EXIT(
        {
            platform::resetHooks();
            platform::EndProgram(3);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_FALSE(QFileInfo::exists(journal));
}

TEST_F(DatabaseTest, ClosingEndsItsCursors)
{
    auto db = create();
    auto rs = db->OpenTable(QStringLiteral("t"));
    add(*rs, QStringLiteral("a"), 1);
    rs->MoveFirst();
    db.reset();
    EXPECT_THROW(rs->MoveNext(), DbError);
    EXPECT_THROW(rs->Field(QStringLiteral("n")), DbError);
}

TEST_F(DatabaseTest, OpenRefusesWhatIsNotASoundDatabase)
{
    EXPECT_THROW(Database::Open(path(QStringLiteral("missing.mdb"))), DbError);
    QFile garbage(path(QStringLiteral("garbage.mdb")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(5000, 'x'));
    garbage.close();
    EXPECT_THROW(Database::Open(garbage.fileName()), DbError);
    create();
    EXPECT_THROW(create(), DbError);   // never over an existing file
}

// Each failure says what it is, so that no caller takes one for another.
TEST_F(DatabaseTest, FailuresCarryTheirKind)
{
    {
        auto db = create();
        auto rs = db->OpenTable(QStringLiteral("t"));
        add(*rs, QStringLiteral("a"), 1);
        EXPECT_EQ(kindOf([&] { add(*rs, QStringLiteral("b"), 1); }), DbErrorKind::Constraint);
        rs->CancelUpdate();
        EXPECT_EQ(kindOf([&] { add(*rs, QString(11, QLatin1Char('k')), 2); }),
                  DbErrorKind::Constraint);
        rs->CancelUpdate();
        rs->MoveLast();
        rs->MoveNext();
        EXPECT_EQ(kindOf([&] { rs->Field(QStringLiteral("k")); }), DbErrorKind::NoCurrentRow);
        EXPECT_EQ(kindOf([&] { rs->Edit(); }), DbErrorKind::NoCurrentRow);
        EXPECT_EQ(kindOf([&] { rs->Delete(); }), DbErrorKind::NoCurrentRow);
        {
            // A disk with no room left is told apart from one that fails.
            testsupport::ScopedWriteFailure full(testsupport::WriteFailure::DiskFull);
            rs->MoveFirst();
            EXPECT_EQ(kindOf([&] { add(*rs, QStringLiteral("c"), 3); }), DbErrorKind::DiskFull);
            rs->CancelUpdate();
        }
        {
            testsupport::ScopedWriteFailure failing(testsupport::WriteFailure::IoError);
            EXPECT_EQ(kindOf([&] { add(*rs, QStringLiteral("c"), 3); }), DbErrorKind::IoError);
            rs->CancelUpdate();
        }
        // A commit whose sync fails: for want of room (ENOSPC) a full disk, else an I/O error.
        for (const auto &[error, kind] :
             {std::pair{ENOSPC, DbErrorKind::DiskFull}, std::pair{EIO, DbErrorKind::IoError}}) {
            SCOPED_TRACE(error);
            ScopedSyncFailure failing(SyncFailure::DatabaseFile, error);
            EXPECT_EQ(kindOf([&] {
                          Transaction t(*db);
                          add(*rs, QStringLiteral("s"), 4);
                          t.Commit();
                      }),
                      kind);
            EXPECT_TRUE(SyncFailed());
        }
        // Held by this process: a second opening is refused as busy, not as damaged.
        EXPECT_EQ(kindOf([&] { Database::Open(path()); }), DbErrorKind::Busy);
    }
    {
        // Held by another process: busy too.
        testsupport::OtherProcessLock other(path());
        ASSERT_TRUE(other.held());
        EXPECT_EQ(kindOf([&] { Database::Open(path()); }), DbErrorKind::Busy);
    }
    Database::Open(path())->Close();

    QFile garbage(path(QStringLiteral("garbage.mdb")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(5000, 'x'));
    garbage.close();
    EXPECT_EQ(kindOf([&] { Database::Open(garbage.fileName()); }), DbErrorKind::Damaged);
}

// A journal that the system refuses to create at a write: for want of room or of an inode
// (ENOSPC) a full disk, else an I/O error. The engine then tries to open it read-only, and that
// try's error (no such file) is not the cause.
TEST_F(DatabaseTest, AJournalTheSystemCannotCreateIsToldByItsCause)
{
    create();
    for (const auto &[fault, kind] :
         {std::pair{testsupport::DiskFault::Full, DbErrorKind::DiskFull},
          std::pair{testsupport::DiskFault::IoError, DbErrorKind::IoError}}) {
        SCOPED_TRACE(int(kind));
        auto db = Database::Open(path());
        auto rs = db->OpenTable(QStringLiteral("t"));
        ASSERT_FALSE(QFileInfo::exists(path() + QStringLiteral("-journal")));
        testsupport::ArmNthFailure(1, fault);
        EXPECT_EQ(kindOf([&] { add(*rs, QStringLiteral("j"), 1); }), kind);
        EXPECT_TRUE(testsupport::NthFailed());
        testsupport::ArmNthFailure(0);
        rs->CancelUpdate();
        EXPECT_EQ(rs->RecordCount(), 0);
    }
}

// An index that lost entries answers a seek wrongly: the opening's full check finds it first.
TEST_F(DatabaseTest, IndexThatLostEntriesIsFoundAtOpening)
{
    {
        auto db = create();
        auto rs = db->OpenTable(QStringLiteral("t"));
        add(*rs, QStringLiteral("a"), 1);
        add(*rs, QStringLiteral("b"), 2);
    }
    testsupport::EmptyIndex(path(), QStringLiteral("ix"));
    try {
        Database::Open(path());
        FAIL() << "opened";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind, DbErrorKind::Damaged);
    }
}

}   // namespace
