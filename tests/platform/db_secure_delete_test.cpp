// What the program deletes is gone from its files: deleted rows and freed pages are zeroed on
// disk, even with an engine built to leave them.
#include "db_fixture.h"
#include "support/engine_leaving_deleted.h"

#include <QFile>
#include <sqlite3.h>

using namespace dbtest;

namespace {

using SecureDeleteTest = DbTest;

TEST_F(SecureDeleteTest, DeletedRowsAndFreedPagesAreZeroedOnDisk)
{
    testsupport::EngineLeavingDeletedContent engine;
    {
        // The premise: a connection the program did not set keeps deleted content.
        sqlite3 *plain = nullptr;
        ASSERT_EQ(sqlite3_open_v2(":memory:", &plain, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(plain, "PRAGMA secure_delete", -1, &s, nullptr);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(s, 0), 0);
        sqlite3_finalize(s);
        sqlite3_close(plain);
    }
    // Rows deleted here and there within their pages, and a run of them whose pages are freed.
    constexpr int Count = 400;
    auto deleted = [](qint64 n) { return n % 3 == 0 || n > 250; };
    auto memo = [&](qint64 n) {
        return QString::fromLatin1(deleted(n) ? "EFFACE%1-" : "GARDE%1-").arg(n).repeated(20);
    };
    {
        auto db = create();
        auto rs = db->OpenTable(QStringLiteral("t"));
        db->BeginTrans();
        for (int n = 1; n <= Count; ++n) {
            rs->AddNew();
            rs->SetField(QStringLiteral("k"), QStringLiteral("k%1").arg(n));
            rs->SetField(QStringLiteral("n"), n);
            rs->SetField(QStringLiteral("m"), memo(n));
            rs->Update();
        }
        db->CommitTrans();
    }
    {
        auto db = Database::Open(path());
        auto rs = db->OpenTable(QStringLiteral("t"));
        db->BeginTrans();
        QList<qint64> gone;
        for (Recordset &row : rs->Rows()) {
            if (deleted(row.Int(QStringLiteral("n"))))
                gone << row.Bookmark();
        }
        for (const qint64 bookmark : gone) {
            rs->SetBookmark(bookmark);
            rs->Delete();
        }
        db->CommitTrans();
        db->Close();
    }

    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.contains("EFFACE"));
    for (int n = 1; n <= Count; ++n) {
        if (!deleted(n)) {
            EXPECT_TRUE(bytes.contains(memo(n).toUtf8())) << "row " << n;
        }
    }
}

}   // namespace
