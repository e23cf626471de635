// The text key order as a loadable SQLite extension: a plain connection, and the sqlite3 shell
// when it is installed, that load it compare and sort a database's text columns as the program
// does; and what numeric affinity does to an amount written by hand.
#include "db_fixture.h"
#include "support/suite_run.h"

#include <QFileInfo>
#include <QProcess>
#include <sqlite3.h>

using namespace dbtest;

namespace {

QString One(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        return QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
    QString out;
    if (sqlite3_step(s) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return out;
}

TEST_F(DbTest, CollationExtensionReadsTextKeysOutsideTheProgram)
{
    {
        auto db = create();
        auto rs = db->OpenTable(QStringLiteral("t"));
        add(*rs, QString::fromUtf8("École"), 1);
        add(*rs, QStringLiteral("ecole"), 2);
        add(*rs, QString::fromUtf8("Zèbre"), 3);
        add(*rs, QStringLiteral("abc"), 4);
    }
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path().toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    EXPECT_TRUE(One(raw, "SELECT n FROM t WHERE k = 'ECOLE'").contains("no such collation"));

    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 1, nullptr);
    char *error = nullptr;
    ASSERT_EQ(sqlite3_load_extension(raw, TAVTEXT_MODULE, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    EXPECT_EQ(One(raw, "SELECT group_concat(n) FROM (SELECT n FROM t WHERE k = 'ECOLE'"
                       " ORDER BY n)"),
              QStringLiteral("1,2"));
    EXPECT_EQ(One(raw, "SELECT group_concat(k, '|') FROM (SELECT k FROM t ORDER BY k, n)"),
              QString::fromUtf8("abc|École|ecole|Zèbre"));
    EXPECT_EQ(One(raw, "PRAGMA integrity_check"), QStringLiteral("ok"));

    // An amount written by hand as 950.0 lands as the integer 950: 9.50 for the program.
    ASSERT_EQ(sqlite3_exec(raw, "UPDATE t SET a = 950.0 WHERE n = 4", nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(One(raw, "SELECT typeof(a) FROM t WHERE n = 4"), QStringLiteral("integer"));
    sqlite3_close(raw);
    {
        auto db = Database::Open(path());
        auto rs = db->OpenTable(QStringLiteral("t"));
        rs->SetIndex(QStringLiteral("pk"));
        rs->Seek(QStringLiteral("="), {4});
        EXPECT_EQ(rs->Cents(QStringLiteral("a")), 950);
    }

    if (!QFileInfo::exists(QStringLiteral("/usr/bin/sqlite3")))
        SKIP_OR_FAIL("no sqlite3 shell");
    QProcess shell;
#ifdef TAVRIN_ASAN_RUNTIME
    // A sanitized module loads only into a process that has the sanitizer's runtime first; the
    // shell's own leaks are not ours to report.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TAVRIN_ASAN_RUNTIME));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    shell.setProcessEnvironment(env);
#endif
    shell.start(QStringLiteral("/usr/bin/sqlite3"),
                {path(), QStringLiteral(".load ") + QStringLiteral(TAVTEXT_MODULE),
                 QStringLiteral("SELECT n FROM t WHERE k = 'ZEBRE';")});
    ASSERT_TRUE(shell.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()).trimmed(), QStringLiteral("3"))
        << shell.readAllStandardError().toStdString();
}

}   // namespace
