// A row written as one act, refused by the disk: the caller is told the disk's cause, whatever
// putting the cursor back on its row meets afterwards.
#include "app/row_write.h"
#include "app/schema.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "support/app_fixture.h"
#include "support/failing_sync.h"

namespace {

using platform::db::Database;
using platform::db::DbError;
using platform::db::DbErrorKind;

class RowWrite : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        db = Database::Create(Base(QStringLiteral("t.mdb")), app::ControlSchema());
        rs = db->OpenTable(QStringLiteral("sauv"));
        // A first row, then enough rows after it that the last ones lie on another page of
        // the file.
        platform::db::Transaction rows(*db);
        AddRow(QStringLiteral("LIGNE-DE-DEPART"));
        for (int i = 0; i < 200; ++i)
            AddRow(QStringLiteral("suivante %1").arg(i, 3, 10, QLatin1Char('0')).repeated(3));
        rows.Commit();
        rs->MoveFirst();
    }
    void TearDown() override
    {
        rs.reset();
        db.reset();
        AppFixture::TearDown();
    }
    void AddRow(const QString &text)
    {
        rs->AddNew();
        rs->SetField(QStringLiteral("chemin"), text);
        rs->Update();
    }
    std::unique_ptr<Database> db;
    std::unique_ptr<platform::db::Recordset> rs;
};

// The act added a row and stands on it when its next write meets a failing disk: the engine
// undoes the whole act by itself, the added row with it, so the cursor has no row to go back to.
// The disk's cause reaches the caller, not the failed repositioning.
TEST_F(RowWrite, TheDisksCauseGoesOnWhenTheCursorCannotGoBack)
{
    {
        platform::db::Transaction act(*db);
        AddRow(QStringLiteral("AJOUTEE"));
        rs->SetBookmark(rs->LastModified());
        const testsupport::ScopedWriteFailure failing(testsupport::WriteFailure::IoError);
        try {
            // A change to the first row, on a page the act had not written yet.
            app::WriteRowLeavingItCurrent(*db, *rs, [this] {
                rs->MoveFirst();
                rs->Edit();
                rs->SetField(QStringLiteral("chemin"), QStringLiteral("changee"));
                rs->Update();
            });
            ADD_FAILURE() << "the refused write was told as done";
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind, DbErrorKind::IoError) << e.what();
        }
        EXPECT_TRUE(testsupport::WriteFailed());
    }
    // The file holds the rows of before the act, which the cursor reaches again.
    EXPECT_EQ(rs->RecordCount(), 201);
    rs->MoveFirst();
    EXPECT_EQ(rs->Text(QStringLiteral("chemin")), QStringLiteral("LIGNE-DE-DEPART"));
}

}   // namespace
