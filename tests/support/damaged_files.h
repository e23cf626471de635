// Damaged database files as a real machine leaves them, made in the tests from sound ones: a file
// cut short, an index that lost its entries (all of them, or one row's), values the program never
// writes.
#pragma once

#include "platform/db/collation.h"
#include "platform/db/values.h"

#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace testsupport {

// The file's page size, from its header.
inline int PageSize(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray header = f.read(18);
    if (header.size() < 18)
        return 0;
    const int size = (quint8(header[16]) << 8) | quint8(header[17]);
    return size == 1 ? 65536 : size;
}

inline void CutFile(const QString &file, qint64 size)
{
    QFile f(file);
    ASSERT_TRUE(f.resize(size)) << file.toStdString();
}

// Makes `index` lose the entries of the rows that do not meet `kept` (an SQL condition on the
// table's fields) while the file still declares it whole, as a file damaged on disk can: the
// index is rebuilt as a partial one, then its declaration is put back without the condition. A
// seek on it then misses rows that exist.
inline void IndexLosing(const QString &file, const QString &index, const QByteArray &kept)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    auto run = [db](const QByteArray &sql, const QByteArray &bind = {},
                    const QByteArray &bind2 = {}) {
        sqlite3_stmt *s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        if (!bind.isNull())
            sqlite3_bind_text(s, 1, bind.constData(), -1, SQLITE_TRANSIENT);
        if (!bind2.isNull())
            sqlite3_bind_text(s, 2, bind2.constData(), -1, SQLITE_TRANSIENT);
        QByteArray first;
        if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) == SQLITE_TEXT)
            first = reinterpret_cast<const char *>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return first;
    };
    platform::db::RegisterCollation(db);
    const QByteArray name = index.toUtf8();
    const QByteArray sql = run("SELECT sql FROM sqlite_master WHERE name=?", name);
    ASSERT_FALSE(sql.isEmpty()) << "no index " << index.toStdString();
    QByteArray quoted = name;
    quoted.replace('"', "\"\"");
    run("DROP INDEX \"" + quoted + "\"");
    run(sql + " WHERE " + kept);
    run("PRAGMA writable_schema=ON");
    run("UPDATE sqlite_master SET sql=? WHERE name=?", sql, name);
    sqlite3_close(db);
}

// Runs `sql` (statements, no parameters) on the file as the engine alone would, past the
// program's rules: values it never writes, a table dropped.
inline void WriteRaw(const QString &file, const QByteArray &sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    platform::db::RegisterCollation(db);
    char *error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_free(error);
    sqlite3_close(db);
}

// `index` loses every entry.
inline void EmptyIndex(const QString &file, const QString &index)
{
    IndexLosing(file, index, "0");
}

// `index` loses the entry of one row, known by its bookmark.
inline void IndexLosingRow(const QString &file, const QString &index, qint64 bookmark)
{
    IndexLosing(file, index,
                QByteArray(platform::db::RowIdColumn) + " <> " + QByteArray::number(bookmark));
}

}   // namespace testsupport
