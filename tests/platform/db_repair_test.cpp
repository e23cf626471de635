// Repair of a damaged file: only rows that read whole come back (none invented from a cut page),
// only the program's own tables and indexes are created, the report says what was lost, and a
// step that fails leaves the files as they were.
#include "db_fixture.h"
#include "platform/repair/repair.h"
#include "platform/system/hooks.h"
#include "support/damaged_files.h"
#include "support/other_process_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>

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

    // The test folder holds nothing but the file filled, then cut in half.
    void makeCutFile()
    {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        fill();
        testsupport::CutFile(path(), QFileInfo(path()).size() / 2);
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

// While it lives, the moves' steps are told to `watch`.
class WatchedMoves {
public:
    explicit WatchedMoves(std::function<void(RepairMove)> watch)
    {
        RepairMoveWatch() = std::move(watch);
    }
    ~WatchedMoves() { RepairMoveWatch() = {}; }
    WatchedMoves(const WatchedMoves &) = delete;
    WatchedMoves &operator=(const WatchedMoves &) = delete;
};

// While it lives, a folder's sync is told to `synced` (true: it passes), a file's goes on as
// the system's.
class WatchedFolderSyncs {
public:
    explicit WatchedFolderSyncs(std::function<bool()> synced)
    {
        platform::hooks().syncFile = [system = saved_, synced = std::move(synced)](int fd) {
            struct stat st = {};
            if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
                return synced();
            return system(fd);
        };
    }
    ~WatchedFolderSyncs() { platform::hooks().syncFile = saved_; }
    WatchedFolderSyncs(const WatchedFolderSyncs &) = delete;
    WatchedFolderSyncs &operator=(const WatchedFolderSyncs &) = delete;

private:
    const std::function<bool(int)> saved_ = platform::hooks().syncFile;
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

// A row written before fields were added (its record holds fewer values than the table has
// fields now) comes back with each added field's default, a text's and a number's.
TEST_F(RepairTest, ARowWrittenBeforeAFieldWasAddedTakesItsDefault)
{
    {
        auto db = create();
        auto rs = db->OpenTable(QStringLiteral("t"));
        add(*rs, QStringLiteral("a"), 1);
        add(*rs, QStringLiteral("b"), 2);
    }
    TableDef later = SampleTable();
    later.fields << FieldDef(QStringLiteral("x"), FieldKind::Text, 5, QStringLiteral("dflt"))
                 << FieldDef(QStringLiteral("y"), FieldKind::Integer, 0, QVariant::fromValue(7LL));
    const RepairReport report = RepairDatabase(path(), {later});
    EXPECT_FALSE(report.RowsLost());
    auto db = Database::Open(path());
    auto rs = db->OpenTable(QStringLiteral("t"));
    EXPECT_EQ(rs->RecordCount(), 2);
    for (Recordset &row : rs->Rows()) {
        EXPECT_EQ(row.Text(QStringLiteral("x")), QStringLiteral("dflt"));
        EXPECT_EQ(row.Int(QStringLiteral("y")), 7);
    }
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
        makeCutFile();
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

// No other running copy can take the damaged file from the start of the repair until the
// repaired file has its name (the reading of its pages closes the file, which lets the engine's
// own lock go): then the repaired file is free.
TEST_F(RepairTest, TheDamagedFileIsHeldUntilTheRepairedOneHasItsName)
{
    // Sound, so that the other copy could lock it (the engine refuses to lock a cut file).
    fill();
    QStringList takenBy;
    auto tryToTake = [&](const QString &when) {
        if (testsupport::OtherProcessLock(path()).held())
            takenBy << when;
    };
    {
        const WatchedMoves watched([&](RepairMove step) {
            if (step != RepairMove::Holding && step < RepairMove::InPlace)
                tryToTake(QStringLiteral("move %1").arg(int(step)));
        });
        RepairDatabase(path(), {SampleTable()}, [&](const QString &, const RepairReport &) {
            tryToTake(QStringLiteral("finish"));
        });
    }
    EXPECT_TRUE(takenBy.isEmpty())
        << "taken at " << takenBy.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(testsupport::OtherProcessLock(path()).held());
}

// The moves are made safe by the folder's sync once the repaired file has its name. A sync the
// system refuses undoes them: the damaged file back at its name, as it was, nothing else left
// beside it, and the failure gives the disk's cause.
TEST_F(RepairTest, TheMovesAreSyncedAndARefusedSyncUndoesThem)
{
    const struct {
        const char *what;
        int systemError;   // 0: the sync passes
        DbErrorKind kind;
    } cases[] = {
        {"synced", 0, DbErrorKind::Other},
        {"an I/O error", EIO, DbErrorKind::IoError},
        {"no room", ENOSPC, DbErrorKind::DiskFull},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        makeCutFile();
        // A journal the damaged file left goes aside with it, and back with it.
        QFile(path() + QStringLiteral("-journal")).open(QIODevice::WriteOnly);
        const QStringList before = files();
        const QByteArray damaged = bytes(path());
        QStringList events;
        const WatchedMoves watched([&](RepairMove step) {
            if (step != RepairMove::Holding)
                events << QStringLiteral("move %1").arg(int(step));
        });
        const WatchedFolderSyncs syncs([&] {
            events << QStringLiteral("folder synced");
            errno = c.systemError;
            return c.systemError == 0;
        });
        const QStringList moves{"move 1", "move 2", "move 3", "move 4", "move 5"};
        if (c.systemError == 0) {
            const RepairReport report = RepairDatabase(path(), {SampleTable()});
            EXPECT_EQ(events, moves + QStringList({"folder synced", "move 6"}));
            EXPECT_EQ(bytes(report.damagedPath), damaged);
            EXPECT_EQ(files(),
                      (QStringList{"test.mdb", "test.mdb.damaged", "test.mdb.damaged-journal"}));
            continue;
        }
        try {
            RepairDatabase(path(), {SampleTable()});
            ADD_FAILURE() << "repaired";
        } catch (const RepairFailure &failure) {
            EXPECT_EQ(failure.step, RepairStep::PutInPlace);
            EXPECT_EQ(failure.kind, c.kind);
        }
        // The moves undone are synced too.
        EXPECT_EQ(events, moves + QStringList({"folder synced", "folder synced"}));
        EXPECT_EQ(files(), before);
        EXPECT_EQ(bytes(path()), damaged);
    }
}

// A file of one byte or none holds nothing: the repair stops at once and the file keeps its
// bytes (the engine would have written an empty database into it).
TEST_F(RepairTest, AFileOfOneByteOrNoneIsLeftAsItIs)
{
    for (const QByteArray &held : {QByteArray(), QByteArray("x")}) {
        SCOPED_TRACE(held.size());
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(held);
        file.close();
        try {
            RepairDatabase(path(), {SampleTable()});
            ADD_FAILURE() << "repaired";
        } catch (const RepairFailure &failure) {
            EXPECT_EQ(failure.step, RepairStep::NothingRecovered);
        }
        EXPECT_THROW(Database::Open(path()), DbError);
        EXPECT_EQ(bytes(path()), held);
        EXPECT_EQ(files(), QStringList{"test.mdb"});
    }
}

// The repair reads and moves the one file it holds. When the name gives another file by the time
// its hold is taken (another running copy repaired it meanwhile), or when, at its moves, the name
// gives another file or the held file was written since it was read (in place at its own size
// too, which only its modification time shows, or its change time when that was put back), it
// gives up: the name keeps what is there,
// nothing is set aside and nothing of the repair is left.
TEST_F(RepairTest, AFileReplacedOrWrittenMeanwhileIsNeverMovedAside)
{
    const struct {
        const char *what;
        RepairMove when;
        bool replace;   // else written
        bool sameSize = false;
        bool timePutBack = false;   // by a tool that restores the modification time
    } cases[] = {
        {"replaced before the hold", RepairMove::Holding, true},
        {"replaced before the moves", RepairMove::Start, true},
        {"written before the moves", RepairMove::Start, false},
        {"replaced before the repaired file takes the name", RepairMove::JournalsAside, true},
        {"written before the repaired file takes the name", RepairMove::JournalsAside, false},
        {"written in place at its size before the moves", RepairMove::Start, false, true},
        {"written in place at its size before the repaired file takes the name",
         RepairMove::JournalsAside, false, true},
        {"written in place at its size, its time put back, before the moves", RepairMove::Start,
         false, true, true},
        {"written in place at its size, its time put back, once linked aside",
         RepairMove::DamagedAside, false, true, true},
        {"written in place at its size, its time put back, before the repaired file takes the "
         "name",
         RepairMove::JournalsAside, false, true, true},
        {"replaced after the last look", RepairMove::LastLook, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        makeCutFile();
        // Made long ago: a write during the repair gives it another modification time, however
        // coarse the clock of the file system.
        const struct timespec longAgo[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path()).constData(), longAgo, 0), 0);
        // What another copy of the program put at the name, or what another program wrote into
        // the file.
        QByteArray other = bytes(path());
        if (c.sameSize)
            other.replace(other.size() - 100, 100, QByteArray(100, 'o'));
        else
            other += QByteArray(4096, 'o');
        const WatchedMoves watched([&](RepairMove step) {
            if (step != c.when)
                return;
            const QString file = c.replace ? path(QStringLiteral("other.mdb")) : path();
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::ReadWrite));
            out.write(other);
            out.close();
            if (c.timePutBack) {
                ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), longAgo, 0),
                          0);
            }
            if (c.replace) {
                ASSERT_EQ(std::rename(QFile::encodeName(file).constData(),
                                      QFile::encodeName(path()).constData()),
                          0);
            }
        });
        try {
            RepairDatabase(path(), {SampleTable()});
            ADD_FAILURE() << "repaired";
        } catch (const RepairFailure &failure) {
            EXPECT_EQ(failure.step, c.replace ? RepairStep::Replaced : RepairStep::Written);
            EXPECT_EQ(failure.kind, DbErrorKind::Busy);
        }
        EXPECT_EQ(files(), QStringList{"test.mdb"});
        EXPECT_EQ(bytes(path()), other);
    }
}

// The file held is not the one the opening judged damaged (another copy put its repaired file
// at the name between the judgement and the hold): the repair gives up before reading it, and
// the name keeps that file.
TEST_F(RepairTest, AHeldFileThatIsNotTheOneJudgedIsNeverRepaired)
{
    makeCutFile();
    const QByteArray held = bytes(path());
    QFile judged(path(QStringLiteral("judged.mdb")));
    ASSERT_TRUE(judged.open(QIODevice::WriteOnly));
    judged.write(held);
    judged.close();
    try {
        RepairDatabase(path(), {SampleTable()}, {}, IdentityOf(judged.fileName()));
        ADD_FAILURE() << "repaired";
    } catch (const RepairFailure &failure) {
        EXPECT_EQ(failure.step, RepairStep::Replaced);
        EXPECT_EQ(failure.kind, DbErrorKind::Busy);
    }
    EXPECT_EQ(files(), (QStringList{"judged.mdb", "test.mdb"}));
    EXPECT_EQ(bytes(path()), held);
}

}   // namespace
