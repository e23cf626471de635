// Reading the rows of a damaged file page by page.
#include "platform/db/salvage.h"

#include "platform/db/collation.h"
#include "platform/db/values.h"

#include <QDate>
#include <algorithm>
#include <sqlite3.h>

namespace platform::db {
namespace {

using pages::Row;
using pages::Value;

QString TextOf(const Value &v)
{
    return v.type == Value::Text ? QString::fromUtf8(v.bytes, v.size) : QString();
}

int CodePoints(const Value &v)
{
    int count = 0;
    for (int i = 0; i < v.size; ++i)
        count += (uchar(v.bytes[i]) & 0xc0) != 0x80;
    return count;
}

// A scratch database in memory, where the declarations of the file's tables are read back into
// their columns. Nothing the file declares is ever run against the file, nor against the
// repaired one.
class Declarations {
public:
    Declarations()
    {
        if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            RegisterCollation(db_);
    }
    ~Declarations() { sqlite3_close_v2(db_); }
    Declarations(const Declarations &) = delete;
    Declarations &operator=(const Declarations &) = delete;

    // The columns of the table `name` as `sql`, its CREATE TABLE statement, declares them; none
    // when the statement is anything else or does not read.
    std::optional<QList<SalvagedColumn>> Columns(const QString &name, const QString &sql)
    {
        if (!db_ || !sql.trimmed().startsWith(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive))
            return std::nullopt;
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt *create = nullptr;
        const char *tail = nullptr;
        const int rc = sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &create, &tail);
        const bool single = rc == SQLITE_OK && create && QByteArray(tail).trimmed().isEmpty();
        const bool made = single && sqlite3_step(create) == SQLITE_DONE;
        sqlite3_finalize(create);
        if (!made)
            return std::nullopt;

        sqlite3_stmt *info = nullptr;
        if (sqlite3_prepare_v2(db_,
                               "SELECT name, type, dflt_value, pk FROM pragma_table_info(?) "
                               "ORDER BY cid",
                               -1, &info, nullptr)
            != SQLITE_OK) {
            sqlite3_finalize(info);
            return std::nullopt;
        }
        const QByteArray table = name.toUtf8();
        sqlite3_bind_text(info, 1, table.constData(), int(table.size()), SQLITE_TRANSIENT);
        QList<SalvagedColumn> columns;
        int keys = 0;
        auto column = [info](int i) {
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info, i)));
        };
        while (sqlite3_step(info) == SQLITE_ROW) {
            SalvagedColumn c;
            c.name = column(0);
            const QString type = column(1);
            if (sqlite3_column_int(info, 3) > 0) {
                ++keys;
                c.rowid = type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
            }
            try {
                if (!c.rowid)
                    c.field = FieldFromDeclared(c.name, type, column(2));
            } catch (const DbError &) {
                // A kind the program does not know: its values are read, not kept.
            }
            columns << c;
        }
        sqlite3_finalize(info);
        // Only a key of one INTEGER column is the row id itself.
        if (keys != 1) {
            for (SalvagedColumn &c : columns)
                c.rowid = false;
        }
        return columns;
    }

private:
    sqlite3 *db_ = nullptr;
};

// The columns of a table of the program's as its files store it: the row id, then its fields.
QList<SalvagedColumn> OwnColumns(const TableDef &table)
{
    QList<SalvagedColumn> columns{{QLatin1String(RowIdColumn), std::nullopt, true}};
    for (const FieldDef &f : table.fields)
        columns << SalvagedColumn{f.name, f, false};
    return columns;
}

}   // namespace

bool RowReadsWhole(const SalvagedTable &table, const Row &row)
{
    const size_t count = row.values.size();
    if (count == 0 || count > size_t(table.columns.size()))
        return false;
    // A cell whose body was overwritten while its header still reads gives dates that are none.
    for (size_t i = 0; i < count; ++i) {
        const SalvagedColumn &c = table.columns[qsizetype(i)];
        const Value &v = row.values[i];
        if (c.field && c.field->kind == FieldKind::Date && v.type == Value::Text && v.size > 0
            && !DateFromText(QByteArrayView(v.bytes, v.size)).isValid())
            return false;
    }
    return true;
}

bool RowFits(const SalvagedTable &table, const Row &row)
{
    if (!RowReadsWhole(table, row))
        return false;
    const size_t count = row.values.size();
    for (size_t i = 0; i < count; ++i) {
        const SalvagedColumn &c = table.columns[qsizetype(i)];
        const Value &v = row.values[i];
        if (c.rowid) {
            if (v.type != Value::Null)
                return false;
            continue;
        }
        if (!c.field || v.type == Value::Null)
            continue;
        switch (c.field->kind) {
        case FieldKind::Text:
            if (v.type != Value::Text
                || CodePoints(v) > (c.field->size > 0 ? c.field->size : DefaultTextSize))
                return false;
            break;
        case FieldKind::Memo:
            if (v.type != Value::Text)
                return false;
            break;
        case FieldKind::Date:
            if (v.type != Value::Text)
                return false;
            break;
        case FieldKind::Integer:
        case FieldKind::Whole:
        case FieldKind::Num2:
        case FieldKind::Bool:
            if (v.type != Value::Integer)
                return false;
            break;
        case FieldKind::Double:
            if (v.type != Value::Integer && v.type != Value::Real)
                return false;
            break;
        }
    }
    return true;
}

Salvage::Salvage(const QString &nativePath, const QList<TableDef> &own)
    : image_(nativePath), seen_(size_t(image_.PageCount()) + 1, false)
{
    // The list of tables is the tree of page 1: type, name, table, first page, statement.
    struct Entry {
        QString name, sql;
        quint32 root;
    };
    QList<Entry> entries;
    TableSalvage list;
    const bool whole = walkTree(1, -1, list, [&entries](int, const Row &row, bool) {
        const std::vector<Value> &v = row.values;
        if (v.size() < 5 || v[0].type != Value::Text || v[1].type != Value::Text
            || v[3].type != Value::Integer || TextOf(v[0]) != QLatin1String("table"))
            return;
        entries << Entry{TextOf(v[1]), TextOf(v[4]), quint32(v[3].integer)};
    });
    listDamaged_ = !whole || list.cellsUnreadable > 0;

    Declarations declarations;
    for (const Entry &e : entries) {
        bool again = false;
        for (const SalvagedTable &t : tables_)
            again = again || t.name.compare(e.name, Qt::CaseInsensitive) == 0;
        if (again)
            continue;
        SalvagedTable table{e.name, {}, e.root, !e.name.startsWith(QLatin1String("sqlite_"))};
        if (const auto columns = declarations.Columns(e.name, e.sql)) {
            table.columns = *columns;
        } else {
            for (const TableDef &t : own) {
                if (t.name.compare(e.name, Qt::CaseInsensitive) == 0)
                    table.columns = OwnColumns(t);
            }
        }
        tables_ << table;
    }
    for (const TableDef &t : own) {
        bool listed = false;
        for (const SalvagedTable &s : tables_)
            listed = listed || s.name.compare(t.name, Qt::CaseInsensitive) == 0;
        if (!listed)
            tables_ << SalvagedTable{t.name, OwnColumns(t), 0, true};
    }
}

bool Salvage::walkTree(quint32 root, int table, TableSalvage &read, const Sink &sink,
                       bool *rootLost)
{
    const SalvagedTable *own = table < 0 ? nullptr : &tables_[table];
    const pages::RowFits fits = [own](const Row &row) { return !own || RowFits(*own, row); };
    const pages::RowSink give = [&](const Row &row) {
        if (own && !RowReadsWhole(*own, row))
            ++read.cellsUnreadable;
        else
            sink(table, row, true);
    };
    // A page to read, and whether one of its siblings is an inner page of the tree (so that it
    // was one too, and held no rows, should it not read).
    struct Pending {
        quint32 number;
        bool inner;
    };
    bool whole = true;
    std::vector<Pending> pending{{root, false}};
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        const quint32 number = next.number;
        const std::span<const uchar> page = image_.Page(number);
        const int header = pages::Image::TreeHeader(number);
        const uchar type = int(page.size()) >= header + 8 ? page[size_t(header)] : 0;
        if (number == 0 || number > image_.PageCount() || seen_[number]
            || (type != pages::InteriorTable && type != pages::LeafTable)) {
            whole = false;
            if (number == root && rootLost)
                *rootLost = true;
            else if (!next.inner)
                read.pagesLost = true;
            if (number != 0 && number <= image_.PageCount())
                seen_[number] = true;
            continue;
        }
        seen_[number] = true;
        if (type == pages::InteriorTable) {
            bool sound = true;
            const std::vector<quint32> children = pages::InteriorChildren(image_, number, sound);
            if (!sound) {
                whole = false;
                read.pagesLost = true;
            }
            bool inner = false;
            for (const quint32 child : children) {
                const std::span<const uchar> c = image_.Page(child);
                inner = inner
                        || (c.size() > size_t(pages::Image::TreeHeader(child))
                            && c[size_t(pages::Image::TreeHeader(child))] == pages::InteriorTable);
            }
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                pending.push_back({*it, inner});
        } else {
            read.cellsUnreadable += pages::ReadLeaf(image_, number, fits, give, seen_).unreadable;
        }
    }
    return whole;
}

void Salvage::ReadRows(const Sink &sink)
{
    read_.assign(size_t(tables_.size()), {});
    std::vector<int> candidates;
    std::vector<bool> rootLost(size_t(tables_.size()), false);
    for (int i = 0; i < tables_.size(); ++i) {
        const SalvagedTable &t = tables_[i];
        TableSalvage &read = read_[size_t(i)];
        bool lost = false;
        read.treeWhole = t.root != 0 && walkTree(t.root, i, read, sink, &lost);
        // A table the list lost has its root among the pages no tree reaches: read there when
        // it is a leaf, or counted among the pages nothing accounts for.
        rootLost[size_t(i)] = lost;
        if (!read.treeWhole && t.copied && !t.columns.isEmpty())
            candidates.push_back(i);
    }
    pages::MarkFreePages(image_, seen_);

    // The table a row of a leaf no tree reaches belongs to, among `among`: the one it fits, or
    // among several, the one whose every column it fills; -1 when that leaves none or more than
    // one.
    auto owner = [this](const Row &row, const std::vector<int> &among) {
        int fit = -1, exact = -1, fits = 0, exacts = 0;
        for (int i : among) {
            if (!RowFits(tables_[i], row))
                continue;
            fit = i;
            ++fits;
            if (row.values.size() == size_t(tables_[i].columns.size())) {
                exact = i;
                ++exacts;
            }
        }
        return fits == 1 ? fit : exacts == 1 ? exact : -1;
    };
    // The page that holds the engine's lock bytes is never part of a tree.
    const quint64 lockPage = 0x40000000ULL / quint64(image_.PageSize()) + 1;
    auto unseen = [&](quint32 number) { return !seen_[number] && number != lockPage; };
    for (quint32 number = 2; number <= image_.PageCount() && !candidates.empty(); ++number) {
        const std::span<const uchar> page = image_.Page(number);
        if (!unseen(number) || page.size() < 8 || page[0] != pages::LeafTable)
            continue;
        seen_[number] = true;
        // A leaf holds the rows of one table: the tables every row of the page fits tell it,
        // where one row alone may fit several.
        std::vector<int> common = candidates, filled = candidates;
        pages::ReadLeaf(
            image_, number, [&](const Row &row) { return owner(row, candidates) >= 0; },
            [&](const Row &row) {
                std::erase_if(common, [&](int i) { return !RowFits(tables_[i], row); });
                std::erase_if(filled, [&](int i) {
                    return row.values.size() != size_t(tables_[i].columns.size());
                });
            },
            seen_);
        std::erase_if(filled, [&](int i) {
            return std::find(common.begin(), common.end(), i) == common.end();
        });
        const int pageOwner = common.size() == 1   ? common.front()
                              : filled.size() == 1 ? filled.front()
                                                   : -1;
        auto ownerOf = [&](const Row &row) {
            return pageOwner >= 0 ? pageOwner : owner(row, candidates);
        };
        const pages::LeafRead leaf = pages::ReadLeaf(
            image_, number,
            [&](const Row &row) {
                return pageOwner >= 0 ? RowFits(tables_[pageOwner], row) : ownerOf(row) >= 0;
            },
            [&](const Row &row) {
                const int table = ownerOf(row);
                if (table < 0) {
                    ++unplaced_;
                } else {
                    ++read_[size_t(table)].rowsElsewhere;
                    sink(table, row, false);
                }
            },
            seen_);
        unplaced_ += leaf.unreadable;
    }

    // Pages that are nothing the file's structure accounts for: neither a page of a tree, an
    // overflow page of a row read, a free page, nor an index page. A tree that lost pages may
    // have lost leaves among them.
    bool unaccounted = false;
    for (quint32 number = 2; number <= image_.PageCount() && !unaccounted; ++number) {
        const std::span<const uchar> page = image_.Page(number);
        unaccounted = unseen(number)
                      && (page.empty()
                          || (page[0] != pages::InteriorIndex && page[0] != pages::LeafIndex
                              && page[0] != pages::InteriorTable));
    }
    for (size_t i = 0; i < read_.size(); ++i) {
        TableSalvage &read = read_[i];
        if (read.treeWhole)
            continue;
        // A root that does not read was an inner page when leaves under it were found.
        if (rootLost[i] && read.rowsElsewhere == 0)
            read.pagesLost = true;
        // Beyond the end of a cut file, or on a page nothing accounts for.
        if (unaccounted || image_.Cut())
            read.pagesLost = true;
    }
}

}   // namespace platform::db
