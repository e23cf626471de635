// Damaged database files as a real machine leaves them, made in the tests from sound ones: a file
// cut short, an index that lost its entries (all of them, or one row's), values the program never
// writes.
#pragma once

#include "platform/db/collation.h"
#include "platform/db/values.h"
#include "support/page_size.h"

#include <QFile>
#include <QList>
#include <QMap>
#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace testsupport {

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

// Bytes of the file overwritten with `fill`, from `offset` on: what a bad sector or a stray write
// leaves. 0xA5 is never the first byte of a UTF-8 character nor a small number.
inline void Overwrite(const QString &file, qint64 offset, qint64 length, char fill = char(0xA5))
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << file.toStdString();
    ASSERT_TRUE(f.seek(offset));
    ASSERT_EQ(f.write(QByteArray(length, fill)), length);
}

// The whole page `page` (from 1) overwritten.
inline void OverwritePage(const QString &file, int page)
{
    const int size = PageSize(file);
    Overwrite(file, qint64(page - 1) * size, size);
}

// The bytes of page `page` (from 1) as the file holds them; fewer than a page, or none, where the
// file ends.
inline QByteArray PageBytes(const QString &file, int page)
{
    const int size = PageSize(file);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(qint64(page - 1) * size))
        return {};
    return f.read(size);
}

// The variable-length number of the file format at `i` in `bytes`; `i` moves past it.
inline quint64 Varint(const QByteArray &bytes, int &i)
{
    quint64 v = 0;
    for (int n = 0; n < 9; ++n, ++i) {
        const uchar b = uchar(bytes[i]);
        v = n == 8 ? (v << 8) | b : (v << 7) | (b & 0x7f);
        if (n < 8 && !(b & 0x80)) {
            ++i;
            break;
        }
    }
    return v;
}

// What `select` gives of the file: the text of its second column, by the row id its first gives.
inline QMap<qint64, QString> SelectedRows(const QString &file, const QByteArray &select)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, select.constData(), -1, &s, nullptr);
    QMap<qint64, QString> rows;
    while (sqlite3_step(s) == SQLITE_ROW)
        rows.insert(sqlite3_column_int64(s, 0),
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 1))));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
}

// A page of a table's tree as the engine reports it: "internal", "leaf" or "overflow".
struct TablePage {
    int page;
    QString type;
};

// The first page of `table`'s tree, and every page of it in page order.
inline int RootPage(const QString &file, const QString &table)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?", -1, &s, nullptr);
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(s, 1, name.constData(), -1, SQLITE_TRANSIENT);
    const int root = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return root;
}

inline QList<TablePage> PagesOf(const QString &file, const QString &table)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "SELECT pageno, pagetype FROM dbstat WHERE name = ? ORDER BY pageno", -1,
                       &s, nullptr);
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(s, 1, name.constData(), -1, SQLITE_TRANSIENT);
    QList<TablePage> pages;
    while (sqlite3_step(s) == SQLITE_ROW)
        pages << TablePage{
            sqlite3_column_int(s, 0),
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 1)))};
    sqlite3_finalize(s);
    sqlite3_close(db);
    return pages;
}

// A cell of a table leaf: the row it holds and where it lies in the page. A row whose record
// overflows is given the whole page: any damage to the page may touch it.
struct LeafCell {
    qint64 rowid;
    int from, to;
};

// The cells of the table leaf `page`, read from its bytes as the file format lays them out.
inline QList<LeafCell> CellsOfLeaf(const QString &file, int page)
{
    const int size = PageSize(file);
    const QByteArray bytes = PageBytes(file, page);
    auto at = [&bytes](int i) { return uchar(bytes[i]); };
    auto varint = [&bytes](int &i) { return Varint(bytes, i); };
    const int header = page == 1 ? 100 : 0;
    if (bytes.size() < size || at(header) != 13)
        return {};
    const int cells = (at(header + 3) << 8) | at(header + 4);
    QList<LeafCell> out;
    for (int c = 0; c < cells; ++c) {
        const int start = (at(header + 8 + 2 * c) << 8) | at(header + 9 + 2 * c);
        int i = start;
        const quint64 payload = varint(i);
        const qint64 rowid = qint64(varint(i));
        const bool overflows = payload > quint64(size - 35);
        out << LeafCell{rowid, overflows ? 0 : start, overflows ? size : i + int(payload)};
    }
    return out;
}

// Where a value of a row lies in the file: the bytes of column `column` (from 0, in the order the
// table declares them) of row `rowid` of `table`, as the file format lays out a record on a
// leaf; size 0 when the row is on no leaf or its record overflows. Overwriting them changes the
// row's record and none of its index entries, as a stray write on disk does.
struct ValuePlace {
    qint64 offset = 0;
    int size = 0;
    // The byte of the record's header that gives the value's kind (a 0 or a 1 is that byte
    // alone, with no bytes of its own).
    qint64 kindOffset = 0;
};

inline ValuePlace PlaceOfValue(const QString &file, const QString &table, qint64 rowid, int column)
{
    const int size = PageSize(file);
    for (const TablePage &p : PagesOf(file, table)) {
        if (p.type != QLatin1String("leaf"))
            continue;
        for (const LeafCell &c : CellsOfLeaf(file, p.page)) {
            if (c.rowid != rowid || c.from == 0)
                continue;
            const QByteArray bytes = PageBytes(file, p.page);
            auto varint = [&bytes](int &i) { return Varint(bytes, i); };
            int i = c.from;
            varint(i);   // the payload's size
            varint(i);   // the row id
            const int record = i;
            const int headerEnd = record + int(varint(i));
            int at = headerEnd;
            for (int k = 0; i < headerEnd; ++k) {
                const int kindAt = i;
                const quint64 type = varint(i);
                static const int fixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
                const int length = type < 10 ? fixed[type] : type >= 12 ? int(type - 12) / 2 : 0;
                const qint64 page = qint64(p.page - 1) * size;
                if (k == column)
                    return {page + at, length, page + kindAt};
                at += length;
            }
            return {};
        }
    }
    return {};
}

}   // namespace testsupport
