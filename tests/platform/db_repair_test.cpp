// Repair of a damaged file: only rows that read whole come back (none invented from a cut page),
// only the program's own tables and indexes are created, the report says what was lost, and a
// step that fails leaves the files as they were.
#include "db_fixture.h"
#include "platform/db/repair.h"
#include "support/damaged_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

using namespace dbtest;

namespace {

class RepairTest : public DbTest {
protected:
    static constexpr int Rows = 3000;

    // Table t with Rows rows: n from 1, k "k<n % 97>", m 200 letters.
    void fill()
    {
        auto db = create();
        auto rs = db->OpenTable(QStringLiteral("t"));
        Transaction t(*db);
        for (int n = 1; n <= Rows; ++n) {
            rs->AddNew();
            rs->SetField(QStringLiteral("n"), n);
            rs->SetField(QStringLiteral("k"), QStringLiteral("k%1").arg(n % 97));
            rs->SetField(QStringLiteral("m"), QString(200, QLatin1Char('m')));
            rs->Update();
        }
        t.Commit();
    }

    static QByteArray bytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The files of the test folder.
    QStringList files() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

// A cut file: whatever the cut, every row of the repaired file is one that was written, and the
// report says rows were lost and how many came back.
TEST_F(RepairTest, CutFileGivesBackOnlyRowsThatReadWhole)
{
    struct Cut {
        const char *what;
        qint64 (*size)(qint64 full, int page);
    };
    const Cut cuts[] = {
        {"two thirds", [](qint64 full, int page) { return full * 2 / 3 / page * page; }},
        // The last page half gone: its tail reads as zeros, which look like rows of key 0.
        {"half of the last page", [](qint64 full, int page) { return full - page / 2; }},
        {"inside a page", [](qint64 full, int page) { return full / 2 + page / 3; }},
    };
    for (const Cut &cut : cuts) {
        SCOPED_TRACE(cut.what);
        QFile::remove(path());
        for (const QString &f : files())
            QFile::remove(dir.filePath(f));
        fill();
        const qint64 full = QFileInfo(path()).size();
        testsupport::CutFile(path(), cut.size(full, testsupport::PageSize(path())));
        const QByteArray damaged = bytes(path());

        const RepairReport report = RepairDatabase(path(), {SampleTable()});
        EXPECT_EQ(bytes(report.damagedPath), damaged);
        EXPECT_EQ(report.damagedPath, path() + QStringLiteral(".damaged"));
        ASSERT_EQ(report.tables.size(), 1);
        EXPECT_TRUE(report.RowsLost());

        auto db = Database::Open(path());
        auto rs = db->OpenTable(QStringLiteral("t"));
        EXPECT_EQ(rs->RecordCount(), report.tables[0].recovered);
        EXPECT_GT(report.tables[0].recovered, Rows / 4);
        EXPECT_LT(report.tables[0].recovered, Rows);
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            ASSERT_TRUE(rs->Field(QStringLiteral("n")).isValid());
            const qint64 n = rs->Int(QStringLiteral("n"));
            ASSERT_GE(n, 1);
            ASSERT_LE(n, Rows);
            ASSERT_EQ(rs->Text(QStringLiteral("k")), QStringLiteral("k%1").arg(n % 97));
            ASSERT_EQ(rs->Text(QStringLiteral("m")), QString(200, QLatin1Char('m')));
            ASSERT_EQ(rs->Bookmark(), n);
        }
        rs->SetIndex(QStringLiteral("pk"));
        rs->Seek(QStringLiteral("="), {1});
        EXPECT_FALSE(rs->NoMatch());
    }
}

TEST_F(RepairTest, SoundFileKeepsEveryRowAndBookmark)
{
    qint64 mark = 0;
    {
        auto db = create();
        auto rs = db->OpenTable(QStringLiteral("t"));
        add(*rs, QStringLiteral("a"), 1);
        mark = add(*rs, QStringLiteral("b"), 2);
        rs->MoveFirst();
        rs->Delete();
    }
    QFile(path() + QStringLiteral(".damaged")).open(QIODevice::WriteOnly);   // an older one
    const RepairReport report = RepairDatabase(path(), {SampleTable()});
    EXPECT_EQ(report.damagedPath, path() + QStringLiteral(".damaged.1"));
    EXPECT_TRUE(QFileInfo::exists(report.damagedPath));
    EXPECT_FALSE(report.RowsLost());
    ASSERT_EQ(report.tables.size(), 1);
    EXPECT_EQ(report.tables[0].recovered, 1);
    auto db = Database::Open(path());
    auto rs = db->OpenTable(QStringLiteral("t"));
    EXPECT_EQ(rs->RecordCount(), 1);
    rs->SetBookmark(mark);
    EXPECT_EQ(rs->Int(QStringLiteral("n")), 2);
    EXPECT_EQ(db->Table(QStringLiteral("t")), SampleTable());
}

// What the damaged file declares is never run, nor kept: its trigger, its view, its own indexes
// and its own tables stay behind (a statement that would never end is not run either); the
// program's tables and indexes are made as the program makes them, and a row of a table only the
// file has is told as set aside.
TEST_F(RepairTest, OnlyTheProgramsOwnStatementsAreRun)
{
    {
        TableDef t = SampleTable();
        t.indexes = {IndexDef{QStringLiteral("theirs"), {QStringLiteral("m")}}};
        TableDef other{QStringLiteral("notes"), {{QStringLiteral("x"), FieldKind::Integer}}, {}};
        auto db = Database::Create(path(), {t, other});
        auto rs = db->OpenTable(QStringLiteral("t"));
        rs->AddNew();
        rs->SetField(QStringLiteral("n"), 7);
        rs->Update();
        auto notes = db->OpenTable(QStringLiteral("notes"));
        notes->AddNew();
        notes->SetField(QStringLiteral("x"), 42);
        notes->Update();
    }
    testsupport::WriteRaw(path(),
                          "CREATE TABLE log (what TEXT(20));"
                          "CREATE TRIGGER spy AFTER INSERT ON t BEGIN "
                          "INSERT INTO log VALUES ('copied'); END;"
                          "CREATE VIEW v AS SELECT * FROM t;"
                          "CREATE TABLE endless AS WITH RECURSIVE c(x) AS "
                          "(SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c LIMIT 3;"
                          "PRAGMA writable_schema=ON;"
                          "UPDATE sqlite_master SET sql = replace(sql, ' LIMIT 3', '') "
                          "WHERE name = 'endless';");

    const RepairReport report = RepairDatabase(path(), {SampleTable()});
    ASSERT_EQ(report.tables.size(), 1);
    EXPECT_FALSE(report.tables[0].RowsLost());
    EXPECT_EQ(report.tables[0].recovered, 1);
    // The note and the three rows of the endless table.
    EXPECT_EQ(report.unplaced, 4);

    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open(path().toUtf8().constData(), &raw), SQLITE_OK);
    sqlite3_stmt *s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw,
                                 "SELECT type || ' ' || name FROM sqlite_master "
                                 "WHERE name NOT LIKE 'sqlite%' ORDER BY 1",
                                 -1, &s, nullptr),
              SQLITE_OK);
    QStringList objects;
    while (sqlite3_step(s) == SQLITE_ROW)
        objects << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    sqlite3_close(raw);
    EXPECT_EQ(objects, (QStringList{"index ix", "index pk", "table t"}));

    auto db = Database::Open(path());
    EXPECT_EQ(db->Table(QStringLiteral("t")), SampleTable());
    EXPECT_EQ(db->OpenTable(QStringLiteral("t"))->Int(QStringLiteral("n")), 7);
}

// A step that fails stops the repair: the damaged file, its journals and the folder are as they
// were, and the failure names its step.
TEST_F(RepairTest, FailedStepLeavesTheFilesAsTheyWere)
{
    struct Case {
        const char *what;
        void (*obstacle)(const QString &path);
        RepairStep step;
    };
    const Case cases[] = {
        {"the fresh file cannot be written",
         [](const QString &p) { QDir().mkpath(p + QStringLiteral(".repair/in-the-way")); },
         RepairStep::Rebuild},
        {"a journal cannot be set aside",
         [](const QString &p) {
             QFile(p + QStringLiteral("-journal")).open(QIODevice::WriteOnly);
             QDir().mkpath(p + QStringLiteral(".damaged-journal/in-the-way"));
         },
         RepairStep::SetAside},
        {"nothing can be read",
         [](const QString &p) { testsupport::CutFile(p, testsupport::PageSize(p)); },
         RepairStep::NothingRecovered},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        fill();
        testsupport::CutFile(path(), QFileInfo(path()).size() / 2);
        c.obstacle(path());
        const QStringList before = files();
        const QByteArray damaged = bytes(path());
        try {
            RepairDatabase(path(), {SampleTable()});
            ADD_FAILURE() << "repaired";
        } catch (const RepairFailure &failure) {
            EXPECT_EQ(failure.step, c.step);
        }
        EXPECT_EQ(files(), before);
        EXPECT_EQ(bytes(path()), damaged);
    }

    QFile garbage(path(QStringLiteral("garbage.mdb")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(5000, 'x'));
    garbage.close();
    try {
        RepairDatabase(garbage.fileName(), {SampleTable()});
        ADD_FAILURE() << "repaired";
    } catch (const RepairFailure &failure) {
        EXPECT_EQ(failure.step, RepairStep::NothingRecovered);
    }
}

}   // namespace
