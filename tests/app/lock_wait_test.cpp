/*
 * Exercises the lock-wait helpers on a control database whose "sauv" table holds one row, with the
 * cursor left on it. A cursor with no pending edit runs its edit, add or delete at once and shows
 * nothing. A pending edit or add on the same cursor makes each helper show Question; every Yes
 * asks again, and No ends with platform::ProgramEnded. Failures that are not a pending edit, such
 * as a full disk, reach the caller as DbError without any question.
 */
#include "app/lock_wait.h"
#include "app/schema.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "support/app_fixture.h"
#include "support/failing_sync.h"

namespace {

using platform::db::Database;
using platform::db::EditMode;

// The tests compare whole message texts with this string, so it must match, character for
// character, what the helpers show.
const char *const Question = "Bloquage par autre utilisateur! réessayer ?";

class LockWait : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        db = Database::Create(Base(QStringLiteral("t.mdb")), app::ControlSchema());
        rs = db->OpenTable(QStringLiteral("sauv"));
        // One written row gives Edit and Delete a current record; MoveFirst then leaves the cursor
        // on it for every test.
        rs->AddNew();
        rs->SetField(QStringLiteral("chemin"), QStringLiteral("x"));
        rs->Update();
        rs->MoveFirst();
    }
    void TearDown() override
    {
        // The cursor is released before the database it was opened from.
        rs.reset();
        db.reset();
        AppFixture::TearDown();
    }
    std::unique_ptr<Database> db;
    std::unique_ptr<platform::db::Recordset> rs;
};

TEST_F(LockWait, FreeCursorStartsAtOnce)
{
    app::WaitEdit(*rs);
    EXPECT_EQ(rs->GetEditMode(), EditMode::InProgress);
    rs->CancelUpdate();
    app::WaitAddNew(*rs);
    EXPECT_EQ(rs->GetEditMode(), EditMode::Add);
    rs->CancelUpdate();
    rs->MoveFirst();
    app::WaitDelete(*rs);
    EXPECT_EQ(rs->RecordCount(), 0);
    // No current row any more: the deletion fails silently.
    app::WaitDelete(*rs);
    EXPECT_TRUE(messages.isEmpty());
}

// Only a cursor's pending edit is waited for: a deletion the disk refuses reaches the caller at
// once, with its cause, and nothing is asked.
TEST_F(LockWait, AFailureOfTheDiskIsTheCallers)
{
    rs->MoveFirst();
    testsupport::ArmNthFailure(1, testsupport::DiskFault::Full);
    try {
        app::WaitDelete(*rs);
        ADD_FAILURE() << "the deletion's failure was dropped";
    } catch (const platform::db::DbError &e) {
        EXPECT_EQ(e.kind, platform::db::DbErrorKind::DiskFull);
    }
    testsupport::ArmNthFailure(0);
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(LockWait, PendingEditAsksUntilTheUserGivesUp)
{
    // The same cursor now holds a pending edit. The answers give Yes, which asks again, then No,
    // which throws: two identical questions in all.
    rs->Edit();
    answers = {platform::MsgAnswer::Yes, platform::MsgAnswer::No};
    EXPECT_THROW(app::WaitEdit(*rs), platform::ProgramEnded);
    EXPECT_EQ(messages, QStringList(2, QString::fromUtf8(Question)));
}

TEST_F(LockWait, EveryOperationWaitsForAPendingAdd)
{
    rs->AddNew();
    // After AddNew, each helper asks exactly once, throws on No, and leaves the add pending for
    // the next helper in the loop.
    for (auto wait : {app::WaitEdit, app::WaitAddNew, app::WaitDelete}) {
        messages.clear();
        answers = {platform::MsgAnswer::No};
        EXPECT_THROW(wait(*rs), platform::ProgramEnded);
        EXPECT_EQ(messages.size(), 1);
        EXPECT_EQ(rs->GetEditMode(), EditMode::Add);
    }
}

}   // namespace
