// Files made to cost a reader of pages as much as they can for their size, written page by page.
#include "support/crafted_files.h"

#include "platform/db/collation.h"
#include "platform/db/database.h"
#include "platform/db/values.h"

#include <QDate>
#include <QFile>
#include <QVariant>
#include <algorithm>
#include <numeric>
#include <sqlite3.h>
#include <stdexcept>

namespace testsupport::crafted {
namespace {

using platform::db::FieldKind;
using platform::db::TableDef;

[[noreturn]] void Fail(const QString &what)
{
    throw std::runtime_error(what.toStdString());
}

void Put16(QByteArray &page, int at, int v)
{
    page[at] = char((v >> 8) & 0xff);
    page[at + 1] = char(v & 0xff);
}

void Put32(QByteArray &page, qint64 at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        page[at + i] = char((v >> (24 - 8 * i)) & 0xff);
}

// A record of the engine's format: Null, integers and texts.
QByteArray Record(const QList<QVariant> &values)
{
    QByteArray types, body;
    for (const QVariant &v : values) {
        if (!v.isValid()) {
            types += Varint(0);
        } else if (v.typeId() == QMetaType::LongLong) {
            const qint64 x = v.toLongLong();
            if (x >= -128 && x <= 127) {
                types += Varint(1);
                body += char(x);
            } else if (x >= -32768 && x <= 32767) {
                types += Varint(2);
                body += char((quint64(x) >> 8) & 0xff);
                body += char(x & 0xff);
            } else if (x >= -(qint64(1) << 31) && x < (qint64(1) << 31)) {
                types += Varint(4);
                for (int i = 3; i >= 0; --i)
                    body += char((quint64(x) >> (8 * i)) & 0xff);
            } else {
                types += Varint(6);
                for (int i = 7; i >= 0; --i)
                    body += char((quint64(x) >> (8 * i)) & 0xff);
            }
        } else {
            const QByteArray text = v.toString().toUtf8();
            types += Varint(quint64(13 + 2 * text.size()));
            body += text;
        }
    }
    // Every record here is far shorter than 127 bytes of header.
    return Varint(quint64(types.size() + 1)) + types + body;
}

// A value that fits a field of `kind`.
QVariant ValueOf(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Text:
    case FieldKind::Memo:
        return QStringLiteral("A");
    case FieldKind::Date:
        return platform::db::DateText(QDate(2026, 1, 1));
    default:
        return QVariant::fromValue(qint64(1));
    }
}

// A b-tree page of `type` holding `cells` from the end of the page down; `rightChild` for an
// interior page.
QByteArray TreePage(int pageSize, uchar type, const QList<QByteArray> &cells,
                    quint32 rightChild = 0)
{
    QByteArray page(pageSize, '\0');
    const bool interior = type == 2 || type == 5;
    const int pointers = interior ? 12 : 8;
    page[0] = char(type);
    Put16(page, 3, int(cells.size()));
    int end = pageSize;
    for (int i = 0; i < cells.size(); ++i) {
        end -= int(cells[i].size());
        if (end < pointers + 2 * (i + 1))
            Fail(QStringLiteral("cells beyond their page"));
        page.replace(end, cells[i].size(), cells[i]);
        Put16(page, pointers + 2 * i, end);
    }
    Put16(page, 5, end == 65536 ? 0 : end);
    if (interior)
        Put32(page, 8, rightChild);
    return page;
}

QByteArray InteriorCell(quint32 child, qint64 key)
{
    QByteArray cell(4, '\0');
    Put32(cell, 0, child);
    return cell + Varint(quint64(key));
}

// How many cells of `cellSize` bytes a page holds.
int CellsPerPage(int pageSize, int pointers, int cellSize)
{
    return (pageSize - pointers) / (cellSize + 2);
}

class File {
public:
    // The program's own file of `schema`, at `pageSize`.
    File(const QString &path, const QList<TableDef> &schema, int pageSize) : path_(path)
    {
        QFile::remove(path);
        platform::db::Database::Create(path, schema)->Close();
        if (pageSize != 4096)
            run(QByteArray("PRAGMA page_size=") + QByteArray::number(pageSize) + "; VACUUM;");
        pageSize_ = pageSize;
    }

    int PageSize() const { return pageSize_; }

    // Runs statements on the file past the program's rules.
    void run(const QByteArray &sql) const
    {
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(path_.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
            != SQLITE_OK) {
            sqlite3_close(db);
            Fail(QStringLiteral("cannot open %1").arg(path_));
        }
        platform::db::RegisterCollation(db);
        char *error = nullptr;
        const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error);
        const QString message = QString::fromUtf8(error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
        if (rc != SQLITE_OK)
            Fail(QStringLiteral("%1: %2").arg(path_, message));
    }

    // Gives the table or index `name` the root `page` in the list of tables.
    void root(const QString &name, quint32 page) const
    {
        run("PRAGMA writable_schema=ON; UPDATE sqlite_master SET rootpage="
            + QByteArray::number(page) + " WHERE name='" + name.toUtf8() + "';");
    }
    void everyTableRoot(quint32 page) const
    {
        run("PRAGMA writable_schema=ON; UPDATE sqlite_master SET rootpage="
            + QByteArray::number(page) + " WHERE type='table';");
    }

    // The file's pages as they stand, the pages to add then going after them.
    void load()
    {
        QFile f(path_);
        if (!f.open(QIODevice::ReadOnly))
            Fail(QStringLiteral("cannot read %1").arg(path_));
        bytes_ = f.readAll();
    }
    quint32 PageCount() const { return quint32(bytes_.size() / pageSize_); }
    // The number the next page added takes.
    quint32 Next() const { return PageCount() + 1; }
    quint32 add(const QByteArray &page)
    {
        bytes_ += page;
        return PageCount();
    }

    void save()
    {
        Put32(bytes_, 28, PageCount());
        QFile f(path_);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes_) != bytes_.size())
            Fail(QStringLiteral("cannot write %1").arg(path_));
    }

private:
    QString path_;
    QByteArray bytes_;
    int pageSize_ = 4096;
};

// A page of a tree and the highest row id under it.
struct Child {
    quint32 page;
    qint64 highest;
};

// How many interior pages a tree of `fanOut` children a page puts above `count` pages.
int PagesAbove(int count, int fanOut)
{
    int pages = 0;
    for (int level = count; level > 1; level = (level + fanOut - 1) / fanOut)
        pages += (level + fanOut - 1) / fanOut;
    return pages;
}

// Adds the interior pages above `level`, level by level, up to one root: its page.
quint32 AddPagesAbove(File &file, QList<Child> level, int fanOut)
{
    while (level.size() > 1) {
        QList<Child> above;
        for (qsizetype from = 0; from < level.size(); from += fanOut) {
            const qsizetype to = std::min<qsizetype>(level.size(), from + fanOut);
            QList<QByteArray> cells;
            for (qsizetype c = from; c + 1 < to; ++c)
                cells << InteriorCell(level[c].page, level[c].highest);
            above << Child{file.add(TreePage(file.PageSize(), 5, cells, level[to - 1].page)),
                           level[to - 1].highest};
        }
        level = above;
    }
    return level.first().page;
}

void SelfPointing(const QString &path, qint64 bytes, const QList<TableDef> &schema, bool every)
{
    constexpr int Page = 65536;
    constexpr int Pointers = 8190;
    File file(path, schema, Page);
    file.load();
    // The self-pointing pages first, then the root.
    const quint32 first = file.Next();
    const int loops = int(std::max<qint64>(1, bytes / Page - qint64(file.PageCount()) - 1));
    const quint32 root = first + quint32(loops);
    if (every)
        file.everyTableRoot(root);
    else
        file.root(schema.first().name, root);
    file.load();
    if (file.Next() != first)
        Fail(QStringLiteral("the list of tables grew"));
    for (int l = 0; l < loops; ++l) {
        const quint32 self = first + quint32(l);
        QList<QByteArray> cells;
        for (int i = 1; i <= Pointers; ++i)
            cells << InteriorCell(self, i);
        file.add(TreePage(Page, 5, cells, self));
    }
    QList<QByteArray> cells;
    for (int i = 1; i <= Pointers; ++i)
        cells << InteriorCell(first + quint32(i % loops), i);
    file.add(TreePage(Page, 5, cells, first));
    file.save();
}

// Leaves of tiny rows that all meet the first unique key, under a tree of interior pages; with
// `jumping`, each leaf lies far across the file from the one before it in the tree's order.
qint64 TinyRowLeaves(const QString &path, qint64 bytes, const QList<TableDef> &schema, int Page,
                     bool jumping)
{
    const TableDef &table = schema.first();
    // The row: Null for the row id, a value for each field of the first unique key, Null for
    // the fields between them.
    QList<QVariant> values{QVariant()};
    for (const auto &index : table.indexes) {
        if (!index.unique && !index.primary)
            continue;
        for (const QString &name : index.fields) {
            const int at = table.FieldIndex(name) + 1;
            while (values.size() <= at)
                values << QVariant();
            values[at] = ValueOf(table.fields[at - 1].kind);
        }
        break;
    }
    const QByteArray record = Record(values);
    File file(path, schema, Page);
    // The root's number takes as many bytes in the list of tables now as it will: the list
    // keeps its pages when it is given.
    file.root(table.name, 0x7ffffff0);
    file.load();
    const int leaves = int(std::max<qint64>(1, bytes / Page - qint64(file.PageCount())));
    // The leaves, then the interior pages above them level by level; the root last.
    const quint32 leavesFrom = file.Next();
    const int interiorCell = 4 + 9;
    const int fanOut = CellsPerPage(Page, 12, interiorCell) + 1;
    const quint32 root = leavesFrom + quint32(leaves + PagesAbove(leaves, fanOut)) - 1;
    file.root(table.name, root);
    file.load();
    if (file.Next() != leavesFrom)
        Fail(QStringLiteral("the list of tables grew"));

    // The place of the leaf of rank `l` in the tree's order: with `jumping`, half the file
    // away from the one before it (a stride prime to the count visits every place once).
    int stride = 1;
    if (jumping) {
        stride = leaves / 2 + 1;
        while (std::gcd(stride, leaves) != 1)
            ++stride;
    }
    QList<QByteArray> placed(leaves);
    QList<Child> level;
    qint64 rowid = 0;
    for (int l = 0; l < leaves; ++l) {
        QList<QByteArray> cells;
        const QByteArray probe = Varint(quint64(record.size())) + Varint(quint64(rowid + 1))
                                 + record;
        const int perLeaf = CellsPerPage(Page, 8, int(probe.size()) + 2);
        for (int c = 0; c < perLeaf; ++c) {
            ++rowid;
            cells << Varint(quint64(record.size())) + Varint(quint64(rowid)) + record;
        }
        const int place = int(qint64(l) * stride % leaves);
        placed[place] = TreePage(Page, 13, cells);
        level << Child{leavesFrom + quint32(place), rowid};
    }
    for (const QByteArray &leaf : std::as_const(placed))
        file.add(leaf);
    if (AddPagesAbove(file, level, fanOut) != root)
        Fail(QStringLiteral("the tree's root is not where it was named"));
    file.save();
    return rowid;
}

}   // namespace

QByteArray Varint(quint64 v)
{
    QByteArray out;
    out.prepend(char(v & 0x7f));
    for (v >>= 7; v != 0; v >>= 7)
        out.prepend(char(0x80 | (v & 0x7f)));
    return out;
}

void WriteSelfPointingTree(const QString &path, qint64 bytes, const QList<TableDef> &schema)
{
    SelfPointing(path, bytes, schema, false);
}

void WriteEveryTreeSelfPointing(const QString &path, qint64 bytes, const QList<TableDef> &schema)
{
    SelfPointing(path, bytes, schema, true);
}

qint64 WriteTinyRowLeaves(const QString &path, qint64 bytes, const QList<TableDef> &schema)
{
    return TinyRowLeaves(path, bytes, schema, 4096, false);
}

void WriteFanInTree(const QString &path, qint64 bytes, const QList<TableDef> &schema, int pageSize)
{
    constexpr int Leaves = 4;
    // Row ids above every key of the tree: no pointer's range holds them.
    constexpr qint64 FirstRowid = qint64(1) << 40;
    File file(path, schema, pageSize);
    file.load();
    // Each interior page of the fan holds as many pointers as its keys of four bytes leave room
    // for, each leaf as many one-byte rows as it holds.
    constexpr qint64 FirstKey = qint64(1) << 21;
    const int pointers = CellsPerPage(pageSize, 12, 4 + 4) + 1;
    const QByteArray record = Record({QVariant::fromValue(qint64(1))});
    const int rowsPerLeaf = CellsPerPage(pageSize, 8, int(record.size()) + 1 + 6);
    const int fanOut = CellsPerPage(pageSize, 12, 4 + 9) + 1;
    const int fans = int(std::max<qint64>(1, bytes / pageSize - qint64(file.PageCount()) - Leaves
                                                 - bytes / pageSize / fanOut));
    // The leaves, the pages of the fan, then the pages above them level by level; the root last.
    const quint32 leavesFrom = file.Next();
    const quint32 root = leavesFrom + quint32(Leaves + fans + PagesAbove(fans, fanOut)) - 1;
    file.root(schema.first().name, root);
    file.load();
    if (file.Next() != leavesFrom)
        Fail(QStringLiteral("the list of tables grew"));
    qint64 rowid = FirstRowid;
    for (int l = 0; l < Leaves; ++l) {
        QList<QByteArray> cells;
        for (int c = 0; c < rowsPerLeaf; ++c)
            cells << Varint(quint64(record.size())) + Varint(quint64(rowid++)) + record;
        file.add(TreePage(pageSize, 13, cells));
    }
    QList<Child> level;
    for (int f = 0; f < fans; ++f) {
        const qint64 from = FirstKey + qint64(f) * pointers;
        QList<QByteArray> cells;
        for (int i = 1; i < pointers; ++i)
            cells << InteriorCell(leavesFrom + quint32(i % Leaves), from + i);
        level << Child{file.add(TreePage(pageSize, 5, cells, leavesFrom)), from + pointers};
    }
    if (AddPagesAbove(file, level, fanOut) != root)
        Fail(QStringLiteral("the tree's root is not where it was named"));
    file.save();
}

namespace {

// `bytes` of index leaves no tree reaches for the first table's index of fewest fields, whose own
// tree the list of tables lost: entries of distinct row ids, or with `sameIds` the same row ids
// on every leaf. Returns the count of entries written.
qint64 OrphanIndexLeaves(const QString &path, qint64 bytes, const QList<TableDef> &schema,
                         bool sameIds)
{
    constexpr int Page = 4096;
    const TableDef &table = schema.first();
    if (table.indexes.isEmpty())
        Fail(QStringLiteral("%1 has no index").arg(table.name));
    const auto index = std::min_element(
        table.indexes.begin(), table.indexes.end(),
        [](const auto &a, const auto &b) { return a.fields.size() < b.fields.size(); });
    QList<QVariant> key;
    for (const QString &name : index->fields)
        key << ValueOf(table.fields[table.FieldIndex(name)].kind);
    File file(path, schema, Page);
    // Its own tree lost: the list of tables gives it the first page, the list's own.
    file.root(index->name, 1);
    file.load();
    const int count = int(std::max<qint64>(1, bytes / Page - qint64(file.PageCount())));
    qint64 written = 0, rowid = 0;
    for (int p = 0; p < count; ++p) {
        if (sameIds)
            rowid = 0;
        QList<QByteArray> cells;
        for (qint64 used = 8;;) {
            QList<QVariant> entry = key;
            entry << QVariant::fromValue(rowid + 1);
            const QByteArray record = Record(entry);
            const QByteArray cell = Varint(quint64(record.size())) + record;
            used += cell.size() + 2;
            if (used > Page)
                break;
            cells << cell;
            ++rowid;
            ++written;
        }
        file.add(TreePage(Page, 10, cells));
    }
    file.save();
    return written;
}

}   // namespace

namespace {

// The index of `table` of fewest fields.
const platform::db::IndexDef &FewestFields(const TableDef &table)
{
    if (table.indexes.isEmpty())
        Fail(QStringLiteral("%1 has no index").arg(table.name));
    return *std::min_element(
        table.indexes.begin(), table.indexes.end(),
        [](const auto &a, const auto &b) { return a.fields.size() < b.fields.size(); });
}

// A row of `table` that fits it: Null for the row id and the fields no index holds, a value of
// its kind in every field an index holds.
QList<QVariant> IndexedRow(const TableDef &table)
{
    QList<QVariant> values{QVariant()};
    for (const auto &index : table.indexes) {
        for (const QString &name : index.fields) {
            const int at = table.FieldIndex(name) + 1;
            while (values.size() <= at)
                values << QVariant();
            values[at] = ValueOf(table.fields[at - 1].kind);
        }
    }
    return values;
}

QByteArray TableCell(const QByteArray &record, qint64 rowid)
{
    return Varint(quint64(record.size())) + Varint(quint64(rowid)) + record;
}

QByteArray IndexCell(const QList<QVariant> &key, qint64 rowid)
{
    QList<QVariant> entry = key;
    entry << QVariant::fromValue(rowid);
    const QByteArray record = Record(entry);
    return Varint(quint64(record.size())) + record;
}

}   // namespace

qint64 WriteCopiesOfOneRow(const QString &path, qint64 bytes, const QList<TableDef> &schema)
{
    constexpr int Page = 512;
    const TableDef &table = schema.first();
    const auto &index = FewestFields(table);
    const QList<QVariant> row = IndexedRow(table);
    QList<QVariant> key;
    for (const QString &name : index.fields)
        key << row[table.FieldIndex(name) + 1];
    File file(path, schema, Page);
    // The index's own tree lost: the list of tables gives it the first page, the list's own.
    file.root(index.name, 1);
    file.load();
    // One entry of a row no page holds, so that the entries tell a row lost.
    file.add(TreePage(Page, 10, {IndexCell(key, qint64(1) << 40)}));
    const qint64 copies = std::max<qint64>(1, bytes / Page / 2 - qint64(file.PageCount()) / 2);
    const QByteArray leaf = TreePage(Page, 13, {TableCell(Record(row), 1)});
    const QByteArray entry = TreePage(Page, 10, {IndexCell(key, 1)});
    for (qint64 c = 0; c < copies; ++c) {
        file.add(leaf);
        file.add(entry);
    }
    file.save();
    return copies;
}

qint64 WriteTinyRowLeavesOfPages(const QString &path, qint64 bytes, const QList<TableDef> &schema,
                                 int pageSize)
{
    return TinyRowLeaves(path, bytes, schema, pageSize, false);
}

qint64 WriteJumpingTree(const QString &path, qint64 bytes, const QList<TableDef> &schema)
{
    return TinyRowLeaves(path, bytes, schema, 512, true);
}

void WriteSharedOverflowChain(const QString &path, qint64 bytes, const QList<TableDef> &schema)
{
    constexpr int Page = 4096;
    File file(path, schema, Page);
    file.load();
    // The leaf (the first table's root), then the chain in the file's order.
    const quint32 leafPage = file.Next();
    file.root(schema.first().name, leafPage);
    file.load();
    if (file.Next() != leafPage)
        Fail(QStringLiteral("the list of tables grew"));
    const qint64 chunk = Page - 4;
    const qint64 chain = std::max<qint64>(1, bytes / Page - qint64(file.PageCount()) - 1);
    // A record of one text that fills the chain and the cell's part of it, laid out as the
    // engine lays a payload out: the part in the cell is what the page size gives it.
    const qint64 maxLocal = Page - 35, minLocal = (Page - 12) * 32 / 255 - 23;
    qint64 text = chain * chunk + minLocal - 12;
    qint64 size = 0, local = 0;
    for (;; --text) {
        const QByteArray header = Varint(quint64(13 + 2 * text));
        size = 1 + header.size() + text;
        const qint64 k = minLocal + (size - minLocal) % chunk;
        local = k <= maxLocal ? k : minLocal;
        if (local + chain * chunk >= size && local + (chain - 1) * chunk < size)
            break;
    }
    QByteArray payload = Varint(quint64(1 + Varint(quint64(13 + 2 * text)).size()))
                         + Varint(quint64(13 + 2 * text));
    payload += QByteArray(int(size - payload.size()), 'A');
    // As many cells as the leaf holds, each of a row id of its own, all on the one chain.
    QList<QByteArray> cells;
    for (qint64 rowid = 1, used = 8;; ++rowid) {
        QByteArray cell = Varint(quint64(size)) + Varint(quint64(rowid)) + payload.left(local);
        cell += QByteArray(4, '\0');
        Put32(cell, cell.size() - 4, leafPage + 1);
        used += cell.size() + 2;
        if (used > Page)
            break;
        cells << cell;
    }
    file.add(TreePage(Page, 13, cells));
    for (qint64 c = 0; c < chain; ++c) {
        QByteArray page(Page, '\0');
        Put32(page, 0, c + 1 < chain ? leafPage + 2 + quint32(c) : 0);
        const QByteArray part = payload.mid(local + c * chunk, chunk);
        page.replace(4, part.size(), part);
        file.add(page);
    }
    file.save();
}

qint64 WriteOrphanIndexPages(const QString &path, qint64 bytes, const QList<TableDef> &schema)
{
    return OrphanIndexLeaves(path, bytes, schema, false);
}

qint64 WriteOrphanLeavesOfSameRows(const QString &path, qint64 bytes, const QList<TableDef> &schema)
{
    return OrphanIndexLeaves(path, bytes, schema, true);
}

}   // namespace testsupport::crafted
