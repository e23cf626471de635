// Repair of a damaged database file: the program's own structure is built in a fresh file, the
// rows that still read whole are copied into it table by table, and only then does the fresh file
// take the damaged one's place, which is kept beside it. A step that fails stops the repair and
// leaves the files as they were; a repair killed at any step leaves a whole file at the name.
#include "platform/db/repair.h"

#include "platform/db/collation.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/index_witnesses.h"
#include "platform/db/packed_values.h"
#include "platform/db/salvage.h"
#include "platform/db/secure_delete.h"
#include "platform/db/strict_reads.h"
#include "platform/db/values.h"
#include "platform/system/write_back.h"

#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <future>
#include <memory>
#include <new>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace platform::db {

bool RepairReport::RowsLost() const
{
    for (const RepairedTable &t : tables) {
        if (t.RowsLost())
            return true;
    }
    return unplaced > 0;
}

namespace {

// The fresh file could not be written: of the disk's kind when the disk refused it.
RepairFailure RebuildFailure(const QString &message, DbErrorKind kind)
{
    const bool disk = kind == DbErrorKind::DiskFull || kind == DbErrorKind::IoError;
    return RepairFailure(RepairStep::Rebuild, message, disk ? kind : DbErrorKind::Damaged);
}

// A bare engine handle: the repair reads a file the cursors must not, and writes rows as stored.
class Handle {
public:
    Handle(const QString &path, int flags, const char *vfs = nullptr)
    {
        if (const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, vfs);
            rc != SQLITE_OK) {
            QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
            // A file the disk could not open for an I/O error could not be read.
            const DbErrorKind kind = db && (flags & SQLITE_OPEN_CREATE) == 0
                                             && sqlite3_system_errno(db) == EIO
                                         ? DbErrorKind::ReadError
                                         : KindOfResult(rc);
            sqlite3_close_v2(db);
            throw DbError(QStringLiteral("cannot open %1: %2").arg(path, message), kind);
        }
        sqlite3_extended_result_codes(db, 1);
        RegisterCollation(db);
        ZeroFreedContent(db);
    }
    ~Handle() { sqlite3_close_v2(db); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    int exec(const QString &sql)
    {
        return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    }
    sqlite3_stmt *prepare(const QString &sql)
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s);
            return nullptr;
        }
        return s;
    }

    sqlite3 *db = nullptr;
};

// Finalizes its statement when it goes.
struct Stmt {
    explicit Stmt(sqlite3_stmt *s) : s(s) {}
    ~Stmt() { sqlite3_finalize(s); }
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;
    void take(sqlite3_stmt *other)
    {
        sqlite3_finalize(s);
        s = other;
    }
    sqlite3_stmt *s;
};

void bind(sqlite3_stmt *s, int at, const pages::Value &v)
{
    switch (v.type) {
    case pages::Value::Null:
        sqlite3_bind_null(s, at);
        break;
    case pages::Value::Integer:
        sqlite3_bind_int64(s, at, v.integer);
        break;
    case pages::Value::Real:
        sqlite3_bind_double(s, at, v.real);
        break;
    case pages::Value::Text:
        sqlite3_bind_text(s, at, v.bytes, v.size, SQLITE_STATIC);
        break;
    case pages::Value::Blob:
        sqlite3_bind_blob(s, at, v.bytes, v.size, SQLITE_STATIC);
        break;
    }
}

// The quoted names of `fields`, joined for a statement; the row id first with `rowId`.
QString columnList(const QStringList &fields, bool rowId)
{
    QStringList columns;
    if (rowId)
        columns << Quoted(QLatin1String(RowIdColumn));
    for (const QString &f : fields)
        columns << Quoted(f);
    return columns.join(QStringLiteral(", "));
}

// The fields of a table of the fresh file that the rows of its table in the damaged file fill, in
// the order of the insert's values, and each one's value in a row as read.
class FilledFields {
public:
    FilledFields(const SalvagedTable &source, const TableDef &target)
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
    FilledFields(const FilledFields &) = delete;
    FilledFields &operator=(const FilledFields &) = delete;

    // Their names in the fresh file.
    const QStringList &Names() const { return names_; }
    qsizetype Count() const { return names_.size(); }

    // The value the insert writes for its `k`th field: the row's, or for a row written before
    // the field was added (it holds fewer values), the field's default.
    pages::Value ValueAt(const pages::Row &row, qsizetype k) const
    {
        const size_t i = size_t(columns_[k]);
        return i < row.values.size() ? row.values[i] : defaults_[size_t(k)];
    }
    std::vector<pages::Value> ValuesOf(const pages::Row &row) const
    {
        std::vector<pages::Value> values;
        values.reserve(size_t(Count()));
        for (qsizetype k = 0; k < Count(); ++k)
            values.push_back(ValueAt(row, k));
        return values;
    }

private:
    // A field's default as a stored value, its text held here.
    pages::Value storedDefault(const FieldDef &field)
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

    QList<int> columns_;                    // the source columns written
    QStringList names_;                     // their fields in the fresh file, in the same order
    std::vector<pages::Value> defaults_;    // their fields' defaults, in the same order
    std::deque<QByteArray> defaultTexts_;   // what the defaults' texts point to
};

// A whole row refused for a row id or a unique key that a row written before it holds: kept
// aside, so that the witnesses may give the place back to it (giveKeysToWitnessed).
struct HeldRow {
    qint64 rowid = 0;
    bool counted = true;   // told as a double (a copy off the trees is not)
    QByteArray values;     // of the insert's fields, in their order (PackValues)
};

// The rows of one table set aside, held while `budget`, the bytes every table's may still take,
// lasts: counted beyond it (as doubles, by the fill), not held.
class HeldRows {
public:
    explicit HeldRows(qint64 &budget) : budget_(budget) {}

    void Hold(qint64 rowid, bool counted, const std::vector<pages::Value> &values)
    {
        // Weighed before it is packed: past the budget, rows come by the million in a file
        // made for it, and none is packed in vain.
        const qint64 cost = qint64(sizeof(HeldRow)) + PackedSize(values) + 32;
        if (budget_ < cost)
            return;
        budget_ -= cost;
        rows_.push_back(HeldRow{rowid, counted, PackValues(values)});
    }
    const std::vector<HeldRow> &Rows() const { return rows_; }

private:
    std::vector<HeldRow> rows_;
    qint64 &budget_;
};

// Writes the rows of one table of the damaged file into its table of the repaired file, with
// their row ids; a row refused for its row id or a unique key is set aside, and may later take
// the place of the rows that hold them.
class TableFill {
public:
    TableFill(Handle &dst, const SalvagedTable &source, const TableDef &target, qint64 &budget)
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
            throw RepairFailure(RepairStep::Rebuild,
                                QStringLiteral("cannot fill %1").arg(target.name));
    }

    // A row from a page no tree reaches is not written over the row of the same id that a tree
    // gave.
    void add(const pages::Row &row, bool fromTree, RepairedTable &done)
    {
        if (!fromTree && taken(row.rowid))
            return addCopy(row);
        sqlite3_reset(insert_.s);
        sqlite3_bind_int64(insert_.s, 1, row.rowid);
        for (qsizetype k = 0; k < fields_.Count(); ++k)
            bind(insert_.s, int(k) + 2, fields_.ValueAt(row, k));
        if (inserted()) {
            ++done.recovered;
            return;
        }
        ++done.duplicates;
        held_.Hold(row.rowid, true, fields_.ValuesOf(row));
    }

    // A copy of a row given already by its row id, held only: the witnesses may prefer it.
    void addCopy(const pages::Row &row) { held_.Hold(row.rowid, false, fields_.ValuesOf(row)); }

    // The rows set aside for their row id or their key.
    const std::vector<HeldRow> &Held() const { return held_.Rows(); }

    // The held row's values of `fields` (a field the insert does not write is Null).
    pages::Row ValuesOf(const HeldRow &held, const QStringList &fields) const
    {
        const std::vector<pages::Value> values = UnpackValues(held.values);
        pages::Row row;
        row.rowid = held.rowid;
        for (const QString &f : fields) {
            const qsizetype at = fields_.Names().indexOf(f);
            row.values.push_back(at < 0 ? pages::Value{} : values[size_t(at)]);
        }
        return row;
    }

    // The rows kept that hold the held row's row id or one of its unique keys.
    QList<qint64> Holders(const HeldRow &held)
    {
        const std::vector<pages::Value> values = UnpackValues(held.values);
        QList<qint64> holders;
        if (taken(held.rowid))
            holders << held.rowid;
        for (const IndexDef &index : target_.indexes) {
            if (index.unique || index.primary)
                addKeyHolders(index, values, holders);
        }
        return holders;
    }

    // The held row takes the place of the rows `holders`, which go; false, with nothing
    // changed, when it still meets a key.
    bool Replace(const QList<qint64> &holders, const HeldRow &held)
    {
        if (const int rc = dst_.exec(QStringLiteral("SAVEPOINT keyswap")); rc != SQLITE_OK)
            fail(rc);
        Stmt remove(
            dst_.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                             .arg(Quoted(target_.name), Quoted(QLatin1String(RowIdColumn)))));
        if (!remove.s)
            fail(sqlite3_errcode(dst_.db));
        for (const qint64 rowid : holders) {
            sqlite3_reset(remove.s);
            sqlite3_bind_int64(remove.s, 1, rowid);
            if (const int rc = sqlite3_step(remove.s); rc != SQLITE_DONE)
                fail(rc);
        }
        const std::vector<pages::Value> values = UnpackValues(held.values);
        sqlite3_reset(insert_.s);
        sqlite3_bind_int64(insert_.s, 1, held.rowid);
        for (size_t i = 0; i < values.size(); ++i)
            bind(insert_.s, int(i) + 2, values[i]);
        const bool done = inserted();
        if (!done)
            dst_.exec(QStringLiteral("ROLLBACK TO keyswap"));
        if (const int rc = dst_.exec(QStringLiteral("RELEASE keyswap")); rc != SQLITE_OK)
            fail(rc);
        return done;
    }

private:
    // A row of that id is kept already.
    bool taken(qint64 rowid)
    {
        sqlite3_reset(has_.s);
        sqlite3_bind_int64(has_.s, 1, rowid);
        const int rc = sqlite3_step(has_.s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            fail(rc);
        return rc == SQLITE_ROW;
    }

    // Runs the insert, its values bound: false when a row of that id or of one of its unique
    // keys is kept already.
    bool inserted()
    {
        if (const int rc = sqlite3_step(insert_.s); rc != SQLITE_DONE)
            fail(rc);
        return sqlite3_changes(dst_.db) == 1;
    }

    // Adds to `holders` the rows kept that hold the key of the unique index `index` that
    // `values` (of the insert's fields) give; none when the insert writes not all its fields.
    void addKeyHolders(const IndexDef &index, const std::vector<pages::Value> &values,
                       QList<qint64> &holders)
    {
        QStringList terms;
        QList<qsizetype> at;
        for (const QString &f : index.fields) {
            at << fields_.Names().indexOf(target_.fields.value(target_.FieldIndex(f)).name);
            terms << QStringLiteral("%1 IS ?").arg(Quoted(f));
        }
        if (at.contains(-1))
            return;
        Stmt find(dst_.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                   .arg(Quoted(QLatin1String(RowIdColumn)), Quoted(target_.name),
                                        terms.join(QStringLiteral(" AND ")))));
        if (!find.s)
            fail(sqlite3_errcode(dst_.db));
        for (int k = 0; k < at.size(); ++k)
            bind(find.s, k + 1, values[size_t(at[k])]);
        int rc;
        while ((rc = sqlite3_step(find.s)) == SQLITE_ROW) {
            const qint64 rowid = sqlite3_column_int64(find.s, 0);
            if (!holders.contains(rowid))
                holders << rowid;
        }
        if (rc != SQLITE_DONE)
            fail(rc);
    }

    [[noreturn]] void fail(int rc)
    {
        throw RebuildFailure(QStringLiteral("cannot copy a row of %1: %2")
                                 .arg(target_.name, QString::fromUtf8(sqlite3_errmsg(dst_.db))),
                             KindOfFailure(dst_.db, rc));
    }

    Handle &dst_;
    const TableDef &target_;
    const FilledFields fields_;
    HeldRows held_;
    Stmt has_{nullptr};
    Stmt insert_{nullptr};
};

pages::Value storedValue(sqlite3_stmt *s, int column)
{
    pages::Value v;
    switch (sqlite3_column_type(s, column)) {
    case SQLITE_INTEGER:
        v.type = pages::Value::Integer;
        v.integer = sqlite3_column_int64(s, column);
        break;
    case SQLITE_FLOAT:
        v.type = pages::Value::Real;
        v.real = sqlite3_column_double(s, column);
        break;
    case SQLITE_TEXT:
        v.type = pages::Value::Text;
        v.bytes = reinterpret_cast<const char *>(sqlite3_column_text(s, column));
        v.size = sqlite3_column_bytes(s, column);
        break;
    case SQLITE_BLOB:
        v.type = pages::Value::Blob;
        v.bytes = static_cast<const char *>(sqlite3_column_blob(s, column));
        v.size = sqlite3_column_bytes(s, column);
        break;
    default:
        break;
    }
    return v;
}

// The rows kept of the table `t` in the fresh file, read back in row id order, against the
// entries the damaged file's own indexes still hold. With `stale`, the rows kept that no entry
// names while the entries read whole (two indexes at least, so that one index's lost entry is
// not taken for it) are put in it, each with its indexed fields as its record gives them: no
// rows of the file as it was last written, but an older copy of their page that a write lost,
// or sent elsewhere, left on disk (a row deleted since, or an earlier state of one saved again).
void compareTable(const IndexWitnesses &witnesses, int t, const QList<TableDef> &own, Handle &dst,
                  RepairReport &report, QList<WitnessedRow> *stale = nullptr)
{
    const QStringList &fields = witnesses.Fields(t);
    if (fields.isEmpty())
        return;
    Stmt kept(dst.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                              .arg(columnList(fields, true), Quoted(own[t].name),
                                   Quoted(QLatin1String(RowIdColumn)))));
    if (!kept.s)
        throw RebuildFailure(QStringLiteral("cannot read back %1").arg(own[t].name),
                             KindOfFailure(dst.db, sqlite3_errcode(dst.db)));
    IndexWitnesses::Unnamed unnamed;
    if (stale && witnesses.ReadWhole(t)) {
        unnamed = [&](const pages::Row &row) {
            WitnessedRow told{row.rowid, {}, false, false};
            for (int i = 0; i < fields.size(); ++i)
                told.fields.insert(fields[i], ColumnStored(kept.s, i + 1));
            *stale << told;
        };
    }
    WitnessedRows told = witnesses.Compare(
        t,
        [&](pages::Row &row) {
            const int rc = sqlite3_step(kept.s);
            if (rc == SQLITE_DONE)
                return false;
            if (rc != SQLITE_ROW)
                throw RebuildFailure(QStringLiteral("cannot read back %1").arg(own[t].name),
                                     KindOfFailure(dst.db, rc));
            row.rowid = sqlite3_column_int64(kept.s, 0);
            row.values.resize(size_t(fields.size()));
            for (int i = 0; i < fields.size(); ++i)
                row.values[size_t(i)] = storedValue(kept.s, i + 1);
            return true;
        },
        unnamed);
    report.tables[t].witnessed = std::move(told.rows);
    report.tables[t].witnessedCount = told.count;
}

// The entries the damaged file's indexes hold; none when they cannot be read at all (they only
// witness).
std::unique_ptr<IndexWitnesses> readWitnesses(std::future<std::unique_ptr<IndexWitnesses>> &read)
{
    try {
        return read.get();
    } catch (const DbError &) {
    } catch (const std::bad_alloc &) {
    }
    return nullptr;
}

// The rows of table `t` that compareTable found no entry names are set aside, told.
void setAsideStale(int t, const QList<TableDef> &own, Handle &dst, QList<WitnessedRow> stale,
                   RepairReport &report)
{
    if (stale.isEmpty())
        return;
    Stmt remove(dst.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                .arg(Quoted(own[t].name), Quoted(QLatin1String(RowIdColumn)))));
    auto refused = [&](int rc) {
        return RebuildFailure(QStringLiteral("cannot read back %1").arg(own[t].name),
                              KindOfFailure(dst.db, rc));
    };
    if (!remove.s)
        throw refused(sqlite3_errcode(dst.db));
    for (const WitnessedRow &row : std::as_const(stale)) {
        sqlite3_reset(remove.s);
        sqlite3_bind_int64(remove.s, 1, row.rowid);
        if (const int rc = sqlite3_step(remove.s); rc != SQLITE_DONE)
            throw refused(rc);
    }
    RepairedTable &done = report.tables[t];
    done.recovered -= stale.size();
    done.stale = std::move(stale);
}

// A kept row whose record its entries contradict takes the values of its indexed fields that
// every entry holding them gives alike, two entries at least: the record was damaged, not
// they. Only where the row then agrees with each of its entries and meets no other row's key;
// it is still told, as mended.
void mendFromEntries(const IndexWitnesses &witnesses, int t, const QList<TableDef> &own,
                     Handle &dst, RepairReport &report)
{
    const QStringList &fields = witnesses.Fields(t);
    const QString rowId = Quoted(QLatin1String(RowIdColumn));
    const QString table = Quoted(own[t].name);
    auto refused = [&](int rc) {
        return RebuildFailure(QStringLiteral("cannot mend a row of %1").arg(own[t].name),
                              KindOfFailure(dst.db, rc));
    };
    for (WitnessedRow &w : report.tables[t].witnessed) {
        const QMap<QString, QVariant> agreed = w.kept ? witnesses.AgreedValues(t, w.rowid)
                                                      : QMap<QString, QVariant>();
        if (agreed.isEmpty())
            continue;
        QStringList sets;
        for (auto it = agreed.cbegin(); it != agreed.cend(); ++it)
            sets << QStringLiteral("%1 = ?").arg(Quoted(it.key()));
        if (const int rc = dst.exec(QStringLiteral("SAVEPOINT mend")); rc != SQLITE_OK)
            throw refused(rc);
        bool agrees = false;
        {
            Stmt update(dst.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                        .arg(table, sets.join(QStringLiteral(", ")), rowId)));
            if (!update.s)
                throw refused(sqlite3_errcode(dst.db));
            int at = 1;
            for (const QVariant &v : agreed)
                BindStored(update.s, at++, v);
            sqlite3_bind_int64(update.s, at, w.rowid);
            const int rc = sqlite3_step(update.s);
            if (rc != SQLITE_DONE && (rc & 0xff) != SQLITE_CONSTRAINT)
                throw refused(rc);
            Stmt now(dst.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                     .arg(columnList(fields, false), table, rowId)));
            if (!now.s)
                throw refused(sqlite3_errcode(dst.db));
            sqlite3_bind_int64(now.s, 1, w.rowid);
            if (rc == SQLITE_DONE && sqlite3_step(now.s) == SQLITE_ROW) {
                pages::Row row;
                row.rowid = w.rowid;
                for (int i = 0; i < fields.size(); ++i)
                    row.values.push_back(storedValue(now.s, i));
                agrees = witnesses.Agrees(t, row);
            }
        }
        if (!agrees)
            dst.exec(QStringLiteral("ROLLBACK TO mend"));
        if (const int rc = dst.exec(QStringLiteral("RELEASE mend")); rc != SQLITE_OK)
            throw refused(rc);
        w.mended = agrees;
    }
}

// Which of two rows that met on a unique key came first is no sign of which is the file's: a
// kept row its entries deny gives its key to a row set aside that its own entries vouch for
// (a damaged record, met first, would otherwise push out the sound row whose key it took). The
// row that gives way is set aside in its turn, and its entries name it as lost.
void giveKeysToWitnessed(const IndexWitnesses &witnesses, const QList<TableDef> &own,
                         std::vector<std::unique_ptr<TableFill>> &fills, Handle &dst,
                         RepairReport &report)
{
    for (int t = 0; t < own.size(); ++t) {
        TableFill *fill = fills[size_t(t)].get();
        RepairedTable &done = report.tables[t];
        if (!fill || fill->Held().empty() || done.witnessed.isEmpty())
            continue;
        QSet<qint64> denied;
        for (const WitnessedRow &w : std::as_const(done.witnessed)) {
            if (w.kept)
                denied.insert(w.rowid);
        }
        bool swapped = false;
        for (const HeldRow &held : fill->Held()) {
            if (!witnesses.Agrees(t, fill->ValuesOf(held, witnesses.Fields(t))))
                continue;
            // No holder left: the rows that held its place were set aside as older copies.
            const QList<qint64> holders = fill->Holders(held);
            const bool allDenied = std::all_of(holders.cbegin(), holders.cend(),
                                               [&](qint64 id) { return denied.contains(id); });
            if (!allDenied || !fill->Replace(holders, held))
                continue;
            for (const qint64 id : holders)
                denied.remove(id);
            done.recovered += 1 - holders.size();
            done.duplicates += holders.size() - (held.counted ? 1 : 0);
            swapped = true;
        }
        if (swapped)
            compareTable(witnesses, t, own, dst, report);
    }
}

// The damaged file's list of tables read, its pages mapped.
std::unique_ptr<Salvage> openSalvage(const QString &nativePath, const QList<TableDef> &own)
{
    try {
        return std::make_unique<Salvage>(nativePath, own);
    } catch (const DbError &e) {
        throw RepairFailure(RepairStep::NothingRecovered, QString::fromUtf8(e.what()));
    } catch (const std::bad_alloc &) {
        throw RepairFailure(RepairStep::Rebuild,
                            QStringLiteral("%1: not enough memory to read it").arg(nativePath));
    }
}

// The file's index entries are read while its rows are copied: neither waits on the other.
// Without a thread to spare, they are read once the rows are. They are read from the same
// mapping of the file as the rows, each through its own reading.
std::future<std::unique_ptr<IndexWitnesses>> startWitnesses(const Salvage &salvage,
                                                            const QList<TableDef> &own)
{
    const auto readEntries = [image = std::make_shared<pages::Image>(salvage.Pages()), &own] {
        return std::make_unique<IndexWitnesses>(*image, own);
    };
    try {
        return std::async(std::launch::async, readEntries);
    } catch (const std::system_error &) {
        return std::async(std::launch::deferred, readEntries);
    }
}

// Copies every row the salvage reads into the fresh file's tables; the fill of each table, made
// when its first row comes, holds the rows it set aside.
std::vector<std::unique_ptr<TableFill>> fillTables(Salvage &salvage, const QList<TableDef> &own,
                                                   Handle &dst, const QString &nativePath,
                                                   RepairReport &report)
{
    const QList<SalvagedTable> &source = salvage.Tables();
    // The rows set aside for their key are held in no more memory than the file's size (and
    // a little for a small file).
    qint64 heldBudget = std::max<qint64>(QFileInfo(nativePath).size(), 4LL << 20);
    std::vector<std::unique_ptr<TableFill>> fills(size_t(source.size()));
    auto fillOf = [&](int s) -> TableFill & {
        std::unique_ptr<TableFill> &fill = fills[size_t(s)];
        if (!fill)
            fill = std::make_unique<TableFill>(dst, source[s], own[s], heldBudget);
        return *fill;
    };
    try {
        salvage.ReadRows([&](int s, const pages::Row &row,
                             bool fromTree) { fillOf(s).add(row, fromTree, report.tables[s]); },
                         [&](int s, const pages::Row &row, bool) { fillOf(s).addCopy(row); });
    } catch (const std::bad_alloc &) {
        throw RepairFailure(RepairStep::Rebuild,
                            QStringLiteral("%1: not enough memory to read it").arg(nativePath));
    }
    return fills;
}

// What the salvage could not read, told by table; false when the file held nothing unreadable.
bool tellUnread(const Salvage &salvage, RepairReport &report)
{
    bool unreadable = !salvage.HeaderSound() || salvage.ListDamaged();
    for (int s = 0; s < salvage.Tables().size(); ++s) {
        const TableSalvage &read = salvage.Read()[size_t(s)];
        // A table that a sound list of tables does not hold is no damage: the file lacks it.
        if (read.pagesLost || (!read.treeWhole && !read.treeLost))
            unreadable = true;
        RepairedTable &done = report.tables[s];
        done.unreadable += read.cellsUnreadable;
        done.pagesLost = done.pagesLost || read.pagesLost;
        done.listLost = read.treeLost && salvage.ListDamaged();
    }
    report.unplaced = salvage.Unplaced();
    return unreadable;
}

// The rows kept, weighed against the file's index entries: told where they disagree, set aside
// when none names them, a held row given its key back, a record mended.
void weighAgainstEntries(const IndexWitnesses &entries, const QList<TableDef> &own,
                         std::vector<std::unique_ptr<TableFill>> &fills, Handle &dst,
                         RepairReport &report)
{
    for (int t = 0; t < own.size(); ++t) {
        QList<WitnessedRow> stale;
        compareTable(entries, t, own, dst, report, &stale);
        setAsideStale(t, own, dst, std::move(stale), report);
    }
    giveKeysToWitnessed(entries, own, fills, dst, report);
    for (int t = 0; t < own.size(); ++t)
        mendFromEntries(entries, t, own, dst, report);
}

// Builds the fresh file and copies into it what can be read of the damaged one.
RepairReport rebuild(const QString &nativePath, const QString &freshPath,
                     const QList<TableDef> &own)
{
    const std::unique_ptr<Salvage> salvage = openSalvage(nativePath, own);
    std::future<std::unique_ptr<IndexWitnesses>> witnesses = startWitnesses(*salvage, own);
    // Only the program's tables are kept, as the program declares them: rows of tables only the
    // file declares are set aside with the rows that fit no table.
    try {
        Database::Create(freshPath, own)->Close();
    } catch (const DbError &e) {
        throw RebuildFailure(QString::fromUtf8(e.what()), e.kind);
    }

    RepairReport report;
    for (const TableDef &t : own)
        report.tables << RepairedTable{t.name, 0, 0, false, {}, false, 0, {}};
    // Written by this thread alone: no mutex of the engine's is needed around its calls.
    Handle dst(freshPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    // Held as the program holds its files: the journal stays open between its uses, and so
    // keeps the system's cause of a sync it failed (a full disk, say) for the message.
    dst.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
    if (const int rc = dst.exec(QStringLiteral("BEGIN")); rc != SQLITE_OK)
        throw RebuildFailure(QStringLiteral("cannot write %1").arg(freshPath),
                             KindOfFailure(dst.db, rc));
    std::vector<std::unique_ptr<TableFill>> fills = fillTables(*salvage, own, dst, nativePath,
                                                               report);
    const bool unreadable = tellUnread(*salvage, report);
    qint64 total = 0;
    for (const RepairedTable &done : report.tables)
        total += done.recovered;
    // A sound file with no rows is repaired (its missing tables made); one whose tables cannot
    // be read and that gives no row has nothing to give back.
    if (total == 0 && unreadable)
        throw RepairFailure(RepairStep::NothingRecovered,
                            QStringLiteral("%1: no row could be read").arg(nativePath));
    if (const std::unique_ptr<IndexWitnesses> entries = readWitnesses(witnesses))
        weighAgainstEntries(*entries, own, fills, dst, report);
    fills.clear();
    if (const int rc = dst.exec(QStringLiteral("COMMIT")); rc != SQLITE_OK)
        throw RebuildFailure(QStringLiteral("cannot write %1").arg(freshPath),
                             KindOfFailure(dst.db, rc));
    return report;
}

QString freeName(const QString &base)
{
    QString name = base;
    for (int i = 1; QFileInfo::exists(name); ++i)
        name = base + QLatin1Char('.') + QString::number(i);
    return name;
}

// The kind of a move the system refused: the disk's cause when its error number gives one, none
// (Damaged) for a file in the way or a folder that refuses writing.
DbErrorKind KindOfMove(int systemError)
{
    if (systemError == ENOSPC || systemError == EDQUOT)
        return DbErrorKind::DiskFull;
    return systemError == EIO ? DbErrorKind::IoError : DbErrorKind::Damaged;
}

// The engine's lock bytes in a database file (those of its unix file layer): the byte an opening
// locks first, the one a writer reserves, and the range its readers share.
constexpr off_t LockBytesStart = 0x40000000;
constexpr off_t LockBytesLength = 512;

// Takes `type` (F_WRLCK or F_RDLCK) on the engine's lock bytes of the file open as `fd`, as a lock
// of its open file description: false when another opening holds them. A file system without
// such locks has none for the engine either: nothing to hold, and true.
bool lockEngineBytes(int fd, short type)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = LockBytesStart;
    lock.l_len = LockBytesLength;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0 || (errno != EAGAIN && errno != EACCES);
}

void reached(RepairMove step)
{
    if (const auto &watch = RepairMoveWatch())
        watch(step);
}

std::optional<FileIdentity> identityOf(const struct stat &status)
{
    return FileIdentity{quint64(status.st_dev), quint64(status.st_ino)};
}

// The damaged file held against every other opening from before it is read until the repaired
// file has its name, so that no other running copy writes into it meanwhile. The engine's own
// lock would not do: the process lets it go as soon as it closes any descriptor of the file (the
// reading of its pages does), so the lock is one of this descriptor's (an open file description's
// lock), on the engine's lock bytes, where every opening of the engine meets it.
// The file held is the one read and the one moved aside: the name may give another file by the
// time the hold is taken (another running copy repaired it meanwhile), and that one is not this
// repair's to read.
class SourceHold {
public:
    SourceHold(const QString &nativePath, std::optional<FileIdentity> judged) : path_(nativePath)
    {
        // The engine takes a file of no more than one byte for an empty database, and writes one
        // into it as it locks it: such a file is left as it is, and holds nothing to repair.
        if (QFileInfo(nativePath).size() <= 1)
            throw RepairFailure(RepairStep::NothingRecovered,
                                QStringLiteral("%1 holds nothing").arg(nativePath));
        if (!judged)
            judged = IdentityOf(nativePath);
        {
            // A journal left by a write cut short is played back first, as any opening would.
            Handle src(nativePath, SQLITE_OPEN_READWRITE, StrictReadsVfs());
            src.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
            if (src.exec(QStringLiteral("BEGIN EXCLUSIVE")) == SQLITE_BUSY)
                throw busy(nativePath);
            src.exec(QStringLiteral("COMMIT"));
        }
        // A file the user may only read is held for reading, which keeps every writer out all
        // the same.
        const QByteArray name = QFile::encodeName(nativePath);
        bool writable = true;
        fd_ = ::open(name.constData(), O_RDWR | O_CLOEXEC);
        if (fd_ < 0) {
            writable = false;
            fd_ = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        }
        if (fd_ < 0)
            throw DbError(QStringLiteral("cannot open %1").arg(nativePath));
        reached(RepairMove::Holding);
        // Another copy that opened the file since the engine's lock went holds it now.
        if (!lockEngineBytes(fd_, writable ? F_WRLCK : F_RDLCK)) {
            ::close(fd_);
            throw busy(nativePath);
        }
        struct stat held = {};
        if (::fstat(fd_, &held) != 0 || identityOf(held) != judged) {
            ::close(fd_);
            throw replaced(nativePath);
        }
        held_ = held;
        try {
            CheckUnchanged();
        } catch (...) {
            ::close(fd_);
            throw;
        }
    }
    ~SourceHold() { ::close(fd_); }
    SourceHold(const SourceHold &) = delete;
    SourceHold &operator=(const SourceHold &) = delete;

    // The held file by a name of its own, whatever the name it had gives now.
    QString ReadPath() const { return QStringLiteral("/proc/self/fd/%1").arg(fd_); }
    int Descriptor() const { return fd_; }

    // Throws RepairFailure at Replaced when the name no longer gives the held file, or when the
    // held file was written since the hold was taken.
    void CheckUnchanged() const
    {
        struct stat now = {}, atName = {};
        const bool same = ::fstat(fd_, &now) == 0
                          && ::stat(QFile::encodeName(path_).constData(), &atName) == 0
                          && identityOf(atName) == identityOf(held_) && now.st_size == held_.st_size
                          && now.st_mtim.tv_sec == held_.st_mtim.tv_sec
                          && now.st_mtim.tv_nsec == held_.st_mtim.tv_nsec;
        if (!same)
            throw replaced(path_);
    }

private:
    static DbError busy(const QString &nativePath)
    {
        return DbError(QStringLiteral("%1 is in use").arg(nativePath), DbErrorKind::Busy);
    }
    static RepairFailure replaced(const QString &nativePath)
    {
        return RepairFailure(
            RepairStep::Replaced,
            QStringLiteral("%1 was replaced or written by another process").arg(nativePath),
            DbErrorKind::Busy);
    }

    QString path_;
    int fd_ = -1;
    struct stat held_ = {};
};

// The repaired file held as the damaged one is, from before it takes the name until its moves
// can no longer be undone: another running copy that opened it meanwhile would write into a file
// that undoing the moves takes the name from, and lose what it saved. That copy finds it held
// instead, as it finds the damaged file.
class FreshHold {
public:
    explicit FreshHold(const QString &fresh)
        : fd_(::open(QFile::encodeName(fresh).constData(), O_RDWR | O_CLOEXEC))
    {
        if (fd_ >= 0)
            lockEngineBytes(fd_, F_WRLCK);   // no other opening knows of the file yet
    }
    ~FreshHold()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FreshHold(const FreshHold &) = delete;
    FreshHold &operator=(const FreshHold &) = delete;

private:
    int fd_;
};

// The fresh file and the journal of its writes go; a journal left beside a fresh file of the same
// name would be played back into it.
void removeFresh(const QString &fresh)
{
    QFile::remove(fresh);
    QFile::remove(fresh + QStringLiteral("-journal"));
}

// The damaged file's bytes given the name `damaged` as well, its own name keeping them: a second
// link to the file, or a copy on the disk where the disk has no links. The kind of the failure
// when it could not be done.
std::optional<DbErrorKind> setAside(const SourceHold &hold, const QString &damaged)
{
    if (::linkat(AT_FDCWD, QFile::encodeName(hold.ReadPath()).constData(), AT_FDCWD,
                 QFile::encodeName(damaged).constData(), AT_SYMLINK_FOLLOW)
        == 0)
        return std::nullopt;
    const int error = errno;
    if (error != EPERM && error != ENOTSUP && error != EOPNOTSUPP && error != EMLINK)
        return KindOfMove(error);
    std::optional<WriteFault> fault;
    if (CopyToDisk(hold.Descriptor(), damaged, fault))
        return std::nullopt;
    QFile::remove(damaged);
    return fault ? KindOf(*fault) : DbErrorKind::Damaged;
}

// The damaged file goes aside as `damaged` while keeping its name, then every journal it left
// goes beside it (a journal left at the name would be played back into the repaired file), then
// the fresh file is renamed over the name, which the system does at once: the name holds the
// damaged file or the repaired one at every instant. The folder is then synced, so that the
// moves outlive a power cut. On a failure every move made so far is undone, the fresh file
// removed.
// Nothing is moved unless the name still gives the held file, unwritten since it was read: the
// last look is taken just before the rename, after which the name is the repaired file's.
void putInPlace(const SourceHold &hold, const QString &path, const QString &fresh,
                const QString &damaged)
{
    bool aside = false;
    bool inPlace = false;
    QList<QPair<QString, QString>> journals;
    const QString folder = QFileInfo(path).absolutePath();
    auto undo = [&] {
        // The damaged file back at its name, over the repaired one.
        if (inPlace)
            RenameFile(damaged, path);
        else if (aside)
            QFile::remove(damaged);
        for (auto it = journals.crbegin(); it != journals.crend(); ++it)
            RenameFile(it->second, it->first);
        removeFresh(fresh);
    };
    auto fail = [&](RepairStep step, const QString &what, DbErrorKind kind) {
        undo();
        throw RepairFailure(step, QStringLiteral("%1: %2").arg(path, what), kind);
    };
    auto checkUnchanged = [&] {
        try {
            hold.CheckUnchanged();
        } catch (...) {
            undo();
            throw;
        }
    };
    reached(RepairMove::Start);
    checkUnchanged();
    if (const std::optional<DbErrorKind> refused = setAside(hold, damaged))
        fail(RepairStep::SetAside, QStringLiteral("cannot set the damaged file aside"), *refused);
    aside = true;
    reached(RepairMove::DamagedAside);
    for (const char *suffix : {"-journal", "-wal", "-shm"}) {
        const QString journal = path + QLatin1String(suffix);
        if (!QFileInfo::exists(journal))
            continue;
        if (const int error = RenameFile(journal, damaged + QLatin1String(suffix)))
            fail(RepairStep::SetAside, QStringLiteral("cannot set %1 aside").arg(journal),
                 KindOfMove(error));
        journals.append({journal, damaged + QLatin1String(suffix)});
    }
    reached(RepairMove::JournalsAside);
    const FreshHold freshHeld(fresh);
    checkUnchanged();
    if (const int error = RenameFile(fresh, path))
        fail(RepairStep::PutInPlace, QStringLiteral("cannot put the repaired file in place"),
             KindOfMove(error));
    inPlace = true;
    reached(RepairMove::InPlace);
    if (WriteFault fault = WriteFault::WriteError; !SyncFolder(folder, fault)) {
        undo();
        // The moves undone are made safe as far as the disk lets them.
        WriteFault again = WriteFault::WriteError;
        SyncFolder(folder, again);
        throw RepairFailure(RepairStep::PutInPlace,
                            QStringLiteral("%1: cannot sync the folder").arg(path), KindOf(fault));
    }
    reached(RepairMove::FolderSynced);
}

}   // namespace

std::function<void(RepairMove)> &RepairMoveWatch()
{
    static std::function<void(RepairMove)> watch;
    return watch;
}

std::optional<FileIdentity> IdentityOf(const QString &nativePath)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(nativePath).constData(), &status) != 0)
        return std::nullopt;
    return identityOf(status);
}

RepairReport RepairDatabase(
    const QString &nativePath, const QList<TableDef> &tables,
    const std::function<void(const QString &, const RepairReport &)> &finish,
    std::optional<FileIdentity> judged)
{
    if (!QFileInfo::exists(nativePath))
        throw DbError(QStringLiteral("no database file %1").arg(nativePath));
    const SourceHold hold(nativePath, judged);
    // Whatever a repair cut short left of its fresh file (held, the file is no other copy's to
    // repair now) is no part of this one.
    const QString fresh = nativePath + QStringLiteral(".repair");
    removeFresh(fresh);
    RepairReport report;
    try {
        report = rebuild(hold.ReadPath(), fresh, tables);
        if (finish)
            finish(fresh, report);
    } catch (...) {
        removeFresh(fresh);
        throw;
    }
    // The journal of the fresh file's last writes, all kept, stays out of the moves.
    QFile::remove(fresh + QStringLiteral("-journal"));
    report.damagedPath = freeName(nativePath + QStringLiteral(".damaged"));
    putInPlace(hold, nativePath, fresh, report.damagedPath);
    return report;
}

}   // namespace platform::db
