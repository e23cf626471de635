/*
 * Fills one table of the repaired file from the rows read of the damaged one. FilledFields matches
 * the damaged table's columns to the fresh table's fields and supplies defaults for values a row
 * lacks. TableFill writes each row with INSERT OR IGNORE under its own row id. A row the insert
 * refuses is counted as a duplicate and packed into HeldRows, which spends a budget shared by
 * every table. Later, Holders, Replace and InsertGiven let a held row find the kept rows in its
 * way and take their place, or be written with some of its values given.
 */
#include "platform/repair/table_fill.h"

#include "platform/db/connection.h"
#include "platform/db/values.h"
#include "platform/repair/packed_values.h"

#include <algorithm>
#include <limits>

namespace platform::db::repairing {

// Skips the row id, columns with no field, and columns the fresh table lacks; columns_, names_ and
// defaults_ stay parallel, so index k means the same field in all three.
FilledFields::FilledFields(const SalvagedTable &source, const TableDef &target)
{
    for (int i = 0; i < source.columns.size(); ++i) {
        const SalvagedColumn &c = source.columns[i];
        if (c.rowid || !c.field || target.FieldIndex(c.name) < 0)
            continue;
        columns_ << i;
        names_ << target.fields[target.FieldIndex(c.name)].name;
        defaults_.push_back(storedDefault(*c.field));
    }
}

pages::Value FilledFields::ValueAt(const pages::Row &row, qsizetype k) const
{
    // A row written before a field was added holds fewer values. With columns_ = {0, 2} and a row
    // of two values, k = 1 gives i = 2, past the row, so the field's default is used.
    const size_t i = size_t(columns_[k]);
    return i < row.values.size() ? row.values[i] : defaults_[size_t(k)];
}

void FilledFields::ValuesInto(const pages::Row &row, std::vector<pages::Value> &values) const
{
    values.clear();
    values.reserve(size_t(Count()));
    for (qsizetype k = 0; k < Count(); ++k)
        values.push_back(ValueAt(row, k));
}

// A default that is not an integer, real or text leaves the value as Value{} (Null). The deque
// keeps each earlier text where it lies as more are added, so bytes stay valid.
pages::Value FilledFields::storedDefault(const FieldDef &field)
{
    pages::Value v;
    const QVariant &d = field.defaultValue;
    if (d.typeId() == QMetaType::LongLong) {
        v.type = pages::Value::Integer;
        v.integer = d.toLongLong();
    } else if (d.typeId() == QMetaType::Double) {
        v.type = pages::Value::Real;
        v.real = d.toDouble();
    } else if (d.typeId() == QMetaType::QString) {
        const QByteArray &text = defaultTexts_.emplace_back(d.toString().toUtf8());
        v.type = pages::Value::Text;
        v.bytes = text.constData();
        v.size = int(text.size());
    }
    return v;
}

// The cost counts the list entry and the packed bytes; a row over the budget is dropped. A row
// larger than qint32 is also dropped, so its size fits the quint32 fields.
void HeldRows::Hold(qint64 rowid, bool counted, const std::vector<pages::Value> &values)
{
    // Weighed before it is packed: past the budget, rows come by the million in a file
    // made for it, and none is packed in vain.
    const qint64 size = PackedSize(values);
    const qint64 cost = qint64(sizeof(HeldRow)) + size;
    if (budget_ < cost || size > std::numeric_limits<qint32>::max())
        return;
    budget_ -= cost;
    // Blocks grow with what the table holds, up to a few hundred kilobytes: few rows take little,
    // and the last block's room left is never much.
    constexpr qint64 FirstBlock = 4 << 10, LargestBlock = 256 << 10;
    // A row goes to a new block when the last one lacks reserved room, so a block never grows past
    // its reservation. Sizes double from 4 KiB (last starts at 2 KiB) to 256 KiB; a larger row
    // gets a block of exactly its size.
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < size) {
        const qint64 last = blocks_.empty() ? FirstBlock / 2 : blocks_.back().capacity();
        blocks_.emplace_back().reserve(std::max(size, std::min(2 * last, LargestBlock)));
    }
    QByteArray &block = blocks_.back();
    // The offset is the block's size before the append, where the packed values begin.
    rows_.push_back(
        HeldRow{rowid, quint32(blocks_.size() - 1), quint32(block.size()), quint32(size), counted});
    AppendPacked(values, block);
}

// Bind position 1 is the row id and positions 2 onward are the fields, in the order of fields_.
TableFill::TableFill(Handle &dst, const SalvagedTable &source, const TableDef &target,
                     qint64 &budget)
    : dst_(dst), target_(target), fields_(source, target), held_(budget)
{
    const QString rowId = Quoted(QLatin1String(RowIdColumn));
    has_.take(dst.prepare(
        QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(Quoted(target.name), rowId)));
    const QStringList marks(fields_.Count() + 1, QStringLiteral("?"));
    insert_.take(dst.prepare(QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
                                 .arg(Quoted(target.name), columnList(fields_.Names(), true),
                                      marks.join(QStringLiteral(", ")))));
    if (!has_.s || !insert_.s)
        throw RepairFailure(RepairStep::Rebuild, QStringLiteral("cannot fill %1").arg(target.name));
    // Only unique or primary indexes get a holders query, and only when the insert writes every
    // one of their fields. Otherwise the key cannot be formed from a row, so the index is skipped.
    for (const IndexDef &index : target.indexes) {
        if (!index.unique && !index.primary)
            continue;
        std::vector<qsizetype> at;
        QStringList terms;
        for (const QString &f : index.fields) {
            at.push_back(fields_.Names().indexOf(target.fields.value(target.FieldIndex(f)).name));
            // IS rather than = so that a key with Null values still finds the rows holding the
            // same Nulls.
            terms << QStringLiteral("%1 IS ?").arg(Quoted(f));
        }
        if (std::find(at.cbegin(), at.cend(), -1) != at.cend())
            continue;
        sqlite3_stmt *holders = dst.prepare(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                .arg(rowId, Quoted(target.name), terms.join(QStringLiteral(" AND "))));
        if (!holders)
            fail(sqlite3_errcode(dst.db));
        UniqueKey &key = uniqueKeys_.emplace_back();
        key.at = std::move(at);
        key.holders.take(holders);
    }
}

sqlite3_stmt *TableFill::keyHolders(size_t k, const std::function<pages::Value(qsizetype)> &valueAt)
{
    // The statement is shared across calls, so it is reset before being bound anew; positions
    // follow the index's field order.
    sqlite3_stmt *query = uniqueKeys_[k].holders.s;
    sqlite3_reset(query);
    const std::vector<qsizetype> &at = uniqueKeys_[k].at;
    for (size_t i = 0; i < at.size(); ++i)
        bind(query, int(i) + 1, valueAt(at[i]));
    return query;
}

void TableFill::keyOf(const pages::Row &row, size_t k, std::string &key) const
{
    // The first byte is the index number, so keys of different indexes never collide in the one
    // set. Each text or blob is preceded by its length, so ("ab", "c") and ("a", "bc") differ; a
    // Null adds only its type byte.
    key.assign(1, char(k));
    for (const qsizetype at : uniqueKeys_[k].at) {
        const pages::Value v = fields_.ValueAt(row, at);
        key.push_back(char(v.type));
        if (v.type == pages::Value::Integer) {
            key.append(reinterpret_cast<const char *>(&v.integer), sizeof v.integer);
        } else if (v.type == pages::Value::Real) {
            key.append(reinterpret_cast<const char *>(&v.real), sizeof v.real);
        } else if (v.type == pages::Value::Text || v.type == pages::Value::Blob) {
            key.append(reinterpret_cast<const char *>(&v.size), sizeof v.size);
            key.append(v.bytes, size_t(v.size));
        }
    }
}

bool TableFill::keyHeld(const pages::Row &row)
{
    // Until a refusal has been traced to a key, no key is built for any row.
    if (keysHeld_.empty())
        return false;
    for (size_t k = 0; k < uniqueKeys_.size(); ++k) {
        keyOf(row, k, key_);
        if (keysHeld_.count(key_))
            return true;
    }
    return false;
}

void TableFill::rememberKeys(const pages::Row &row)
{
    // Enough for the runs of a crafted file; a file of many keys each met a few times costs an
    // insert tried per row, as it would without them.
    constexpr size_t MostKeys = 1 << 16;
    // When the row id is already taken, the refusal is put down to the row id and no key is
    // remembered. The set stops growing at 65,536 keys.
    if (uniqueKeys_.empty() || keysHeld_.size() >= MostKeys || taken(row.rowid))
        return;
    for (size_t k = 0; k < uniqueKeys_.size(); ++k) {
        const int rc = sqlite3_step(
            keyHolders(k, [&](qsizetype at) { return fields_.ValueAt(row, at); }));
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            fail(rc);
        if (rc == SQLITE_ROW) {
            keyOf(row, k, key_);
            keysHeld_.insert(key_);
        }
    }
}

void TableFill::add(const pages::Row &row, bool fromTree, RepairedTable &done)
{
    // A row off the trees whose row id a row already holds is kept only as an uncounted copy.
    if (!fromTree && taken(row.rowid))
        return addCopy(row);
    // A remembered key refuses the row as the insert would, without running it.
    if (keyHeld(row)) {
        ++done.duplicates;
        return hold(row, true);
    }
    sqlite3_reset(insert_.s);
    sqlite3_bind_int64(insert_.s, 1, row.rowid);
    for (qsizetype k = 0; k < fields_.Count(); ++k)
        bind(insert_.s, int(k) + 2, fields_.ValueAt(row, k));
    // Written. Otherwise the row id or a unique key was held, so the row is counted as a
    // duplicate, held, and its keys are looked up for later rows.
    if (inserted()) {
        ++done.recovered;
        return;
    }
    ++done.duplicates;
    hold(row, true);
    rememberKeys(row);
}

void TableFill::hold(const pages::Row &row, bool counted)
{
    // Past the budget, a file made for it brings such rows by the million: none costs more than
    // its count.
    if (held_.Full())
        return;
    fields_.ValuesInto(row, holding_);
    held_.Hold(row.rowid, counted, holding_);
}

pages::Row TableFill::ValuesOf(const HeldRow &held, const QStringList &fields) const
{
    const std::vector<pages::Value> values = UnpackValues(held_.Values(held));
    pages::Row row;
    row.rowid = held.rowid;
    for (const QString &f : fields) {
        const qsizetype at = fields_.Names().indexOf(f);
        // The packed values follow fields_'s order; a requested field the insert does not write
        // comes back as Value{}.
        row.values.push_back(at < 0 ? pages::Value{} : values[size_t(at)]);
    }
    return row;
}

QList<qint64> TableFill::Holders(const HeldRow &held)
{
    const std::vector<pages::Value> values = UnpackValues(held_.Values(held));
    QList<qint64> holders;
    // The holder of the row id comes first, then each index's holders; a row id is listed once
    // even if it holds several keys.
    if (taken(held.rowid))
        holders << held.rowid;
    for (size_t k = 0; k < uniqueKeys_.size(); ++k) {
        sqlite3_stmt *query = keyHolders(k, [&](qsizetype at) { return values[size_t(at)]; });
        int rc;
        while ((rc = sqlite3_step(query)) == SQLITE_ROW) {
            const qint64 rowid = sqlite3_column_int64(query, 0);
            if (!holders.contains(rowid))
                holders << rowid;
        }
        if (rc != SQLITE_DONE)
            fail(rc);
    }
    return holders;
}

bool TableFill::Replace(const QList<qint64> &holders, const HeldRow &held)
{
    // Each holder's values are read before its delete and repacked. If the insert then fails,
    // rolling back to the savepoint restores every deleted row.
    if (const int rc = dst_.exec(QStringLiteral("SAVEPOINT keyswap")); rc != SQLITE_OK)
        fail(rc);
    Stmt remove(dst_.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                 .arg(Quoted(target_.name), Quoted(QLatin1String(RowIdColumn)))));
    Stmt read(dst_.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                               .arg(columnList(fields_.Names(), false), Quoted(target_.name),
                                    Quoted(QLatin1String(RowIdColumn)))));
    if (!remove.s || !read.s)
        fail(sqlite3_errcode(dst_.db));
    std::vector<std::pair<qint64, QByteArray>> removed;
    for (const qint64 rowid : holders) {
        sqlite3_reset(read.s);
        sqlite3_bind_int64(read.s, 1, rowid);
        if (const int rc = sqlite3_step(read.s); rc == SQLITE_ROW) {
            std::vector<pages::Value> values;
            for (int k = 0; k < fields_.Count(); ++k)
                values.push_back(storedValue(read.s, k));
            QByteArray packed;
            AppendPacked(values, packed);
            removed.emplace_back(rowid, packed);
        } else if (rc != SQLITE_DONE) {
            fail(rc);
        }
        sqlite3_reset(remove.s);
        sqlite3_bind_int64(remove.s, 1, rowid);
        if (const int rc = sqlite3_step(remove.s); rc != SQLITE_DONE)
            fail(rc);
    }
    const std::vector<pages::Value> values = UnpackValues(held_.Values(held));
    sqlite3_reset(insert_.s);
    sqlite3_bind_int64(insert_.s, 1, held.rowid);
    for (size_t i = 0; i < values.size(); ++i)
        bind(insert_.s, int(i) + 2, values[i]);
    const bool done = inserted();
    if (!done)
        dst_.exec(QStringLiteral("ROLLBACK TO keyswap"));
    if (const int rc = dst_.exec(QStringLiteral("RELEASE keyswap")); rc != SQLITE_OK)
        fail(rc);
    // Removed rows are held only once the swap stands, so a failed Replace changes neither the
    // table nor the held rows. Hold may still drop them when the budget is spent.
    if (done) {
        for (const auto &[rowid, values] : removed)
            held_.Hold(rowid, true, UnpackValues(values));
    }
    return done;
}

bool TableFill::InsertGiven(const HeldRow &held, const QMap<QString, QVariant> &given)
{
    // A kept row of the same id refuses it before any binding.
    if (taken(held.rowid))
        return false;
    const std::vector<pages::Value> values = UnpackValues(held_.Values(held));
    sqlite3_reset(insert_.s);
    sqlite3_bind_int64(insert_.s, 1, held.rowid);
    for (size_t i = 0; i < values.size(); ++i) {
        // Fields named in `given` are bound from their QVariant; the rest keep the held row's
        // values.
        const auto value = given.constFind(fields_.Names()[qsizetype(i)]);
        if (value != given.cend())
            BindStored(insert_.s, int(i) + 2, *value);
        else
            bind(insert_.s, int(i) + 2, values[i]);
    }
    return inserted();
}

bool TableFill::taken(qint64 rowid)
{
    // The statement is reused for every lookup, so it is reset before the new row id is bound.
    sqlite3_reset(has_.s);
    sqlite3_bind_int64(has_.s, 1, rowid);
    const int rc = sqlite3_step(has_.s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        fail(rc);
    return rc == SQLITE_ROW;
}

bool TableFill::inserted()
{
    // INSERT OR IGNORE completes with SQLITE_DONE even when it ignores the row; only the change
    // count of 1 tells that a row was written.
    if (const int rc = sqlite3_step(insert_.s); rc != SQLITE_DONE)
        fail(rc);
    return sqlite3_changes(dst_.db) == 1;
}

void TableFill::fail(int rc)
{
    // Carries the engine's message and its kind of failure, so a full disk or I/O error can be
    // told apart from a refused row.
    throw RebuildFailure(QStringLiteral("cannot copy a row of %1: %2")
                             .arg(target_.name, QString::fromUtf8(sqlite3_errmsg(dst_.db))),
                         KindOfFailure(dst_.db, rc));
}

}   // namespace platform::db::repairing
