/*
 * The inside of a Recordset. It builds its statement texts once, in the constructor, and joins the
 * connection's list of cursors until it is destroyed. The current row is known by its row id. Its
 * values come either from the walk statement's current row (`onStmt`) or from a copy in `row`,
 * stamped with the table clock's count when it was read. Moving builds a walk: ordered queries
 * over the current index's keys, stepped in turn. Cached shapes mean a repeated kind of move only
 * binds and steps. A write (`beforeWrite`) or a close (`connectionClosing`) ends the walk.
 */
#include "platform/db/cursor_impl.h"

#include "platform/db/database.h"
#include "platform/db/values.h"

#include <sqlite3.h>

namespace platform::db {

// Column 0 of every SELECT is the row id, so field i is column i + 1. `refreshRow`, `storedValue`,
// `clearWalk`, `currentKeys` and `walkRow` all rely on that offset.
CursorImpl::CursorImpl(std::shared_ptr<Connection> connection, const TableDef &definition)
    : conn(std::move(connection)), def(definition), clock(conn->clock(def.name))
{
    const QString ridCol = Quoted(QLatin1String(RowIdColumn));
    const QString table = Quoted(def.name);
    QStringList columns{ridCol};
    QStringList fields;
    for (int i = 0; i < def.fields.size(); ++i) {
        fieldPos.insert(def.fields[i].name, i);
        columns << Quoted(def.fields[i].name);
        fields << Quoted(def.fields[i].name);
    }
    selectList = columns.join(QStringLiteral(", "));
    selectByRidSql = QStringLiteral("SELECT %1 FROM %2 WHERE %3=?").arg(selectList, table, ridCol);
    // A table with no field has no column to name, so its insert takes only default values.
    insertSql =
        fields.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, fields.join(QStringLiteral(", ")),
                       QStringList(fields.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    deleteSql = QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(table, ridCol);
    countSql = QStringLiteral("SELECT count(*) FROM %1").arg(table);
    conn->attach(this);
}

// Gives the UPDATE text for the set of fields written, cached by bit mask. The SET list follows
// the order of `written` at the time the text is made. Example: fields {0, 2} give mask 5 and "SET
// a=?, c=?".
const QString &CursorImpl::updateStatement(const QVector<int> &written)
{
    quint64 mask = 0;
    for (int i : written)
        mask |= i < 63 ? quint64(1) << i : quint64(1) << 63;   // 63: "some field beyond"
    // Bit 63 stands for any field from 63 up, so it does not tell which fields. Such a mask's text
    // is dropped and made again from `written` on each call.
    if (mask >> 63)
        updateSql.remove(mask);
    auto it = updateSql.constFind(mask);
    if (it != updateSql.constEnd())
        return *it;
    QStringList sets;
    for (int i : written)
        sets << Quoted(def.fields[i].name) + QStringLiteral("=?");
    return *updateSql.insert(mask, QStringLiteral("UPDATE %1 SET %2 WHERE %3=?")
                                       .arg(Quoted(def.name), sets.join(QStringLiteral(", ")),
                                            Quoted(QLatin1String(RowIdColumn))));
}

CursorImpl::~CursorImpl()
{
    // The statement goes before the cursor leaves the connection's list.
    walk.stmt.release();
    conn->detach(this);
}

void CursorImpl::beforeWrite()
{
    clearWalk();
}

void CursorImpl::connectionClosing()
{
    // Unlike `clearWalk`, no row is copied: the position and any edit are dropped.
    walk.stmt.release();
    walk.active = false;
    onStmt = false;
    pos = Pos::None;
    mode = EditMode::None;
}

void CursorImpl::checkOpen() const
{
    if (!conn->isOpen())
        throw DbError(QStringLiteral("table %1: database closed").arg(def.name));
}

int CursorImpl::fieldIndex(const QString &name) const
{
    auto it = fieldPos.constFind(name);
    if (it != fieldPos.constEnd())
        return *it;
    const int i = def.FieldIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("table %1 has no field %2").arg(def.name, name));
    return i;
}

const FieldDef &CursorImpl::field(int i) const
{
    if (i < 0 || i >= def.fields.size())
        throw DbError(QStringLiteral("table %1 has no field number %2").arg(def.name).arg(i));
    return def.fields[i];
}

// The checks run in order. On the statement, the row is live. A row known to be deleted stays
// gone. An unchanged clock count means the copy is current. Otherwise the row is read again by row
// id. Example: a copy read at count 7, after a write that took the count to 8, is read again; if
// no row comes back, the position becomes Deleted.
bool CursorImpl::refreshRow()
{
    if (onStmt)
        return true;
    if (pos == Pos::Deleted)
        return false;
    if (rowGen == clock->count)
        return true;
    Statement s = conn->prepare(selectByRidSql);
    s.bind(1, rid);
    if (!s.step()) {
        pos = Pos::Deleted;
        return false;
    }
    row.resize(def.fields.size());
    for (int i = 0; i < def.fields.size(); ++i)
        row[i] = ColumnStored(s.get(), i + 1);
    rowGen = clock->count;
    return true;
}

QVariant CursorImpl::storedValue(int i)
{
    checkOpen();
    // A value written in any edit comes first; in an add, an unwritten field keeps its pending
    // default.
    if (mode != EditMode::None && changed[i])
        return pending[i];
    if (mode == EditMode::Add)
        return pending[i];   // the field's default
    // `refreshRow` runs only when the position is on a row.
    if (pos != Pos::Row || !refreshRow())
        throw DbError(QStringLiteral("table %1: no current record").arg(def.name),
                      DbErrorKind::NoCurrentRow);
    if (onStmt)
        return ColumnStored(walk.stmt.get(), i + 1);
    return row[i];
}

sqlite3_stmt *CursorImpl::walkRow()
{
    checkOpen();
    return mode == EditMode::None && pos == Pos::Row && onStmt ? walk.stmt.get() : nullptr;
}

QVector<QVariant> CursorImpl::currentKeys()
{
    QVector<QVariant> values;
    values.reserve(keys.size());
    if (onStmt) {
        for (int k : keys)
            values << ColumnStored(walk.stmt.get(), k + 1);
        return values;
    }
    // The result is ignored on purpose. A deleted row leaves `row` as last read, so its keys still
    // give the place to move from.
    refreshRow();   // a row gone since keeps its last known keys as the place to move from
    for (int k : keys)
        values << row[k];
    return values;
}

void CursorImpl::clearWalk()
{
    // The statement's row is copied and stamped with the current count before the statement goes.
    // The position then survives the walk's end without a reread until the table changes.
    if (onStmt) {
        sqlite3_stmt *s = walk.stmt.get();
        row.resize(def.fields.size());
        for (int i = 0; i < def.fields.size(); ++i)
            row[i] = ColumnStored(s, i + 1);
        rowGen = clock->count;
        onStmt = false;
    }
    walk.stmt.release();
    walk.active = false;
    walk.pieces.clear();
}

// No statement is prepared here: `stepWalk` prepares each piece when it is reached.
void CursorImpl::startWalk(bool forward, QVector<WalkPiece> list)
{
    ++MutableCounters().walks;
    onStmt = false;   // the caller has taken what it needs from the current row
    walk.stmt.release();
    walk.active = true;
    walk.forward = forward;
    walk.pieces = std::move(list);
    walk.piece = 0;
    walk.fromEqualPart = false;
}

bool CursorImpl::stepWalk()
{
    while (walk.active) {
        // Each piece's statement is prepared only when the walk reaches it. Its binds are 1-based.
        if (!walk.stmt) {
            if (walk.piece >= walk.pieces.size())
                break;
            const WalkPiece &p = walk.pieces[walk.piece];
            walk.stmt = conn->prepare(p.sql);
            for (int i = 0; i < p.binds.size(); ++i)
                walk.stmt.bind(i + 1, p.binds[i]);
        }
        if (walk.stmt.step()) {
            walk.fromEqualPart = walk.pieces[walk.piece].equalPart;
            return true;
        }
        // A piece with no more rows is released and the next one is tried. Once every piece is
        // exhausted, the walk ends with the cursor off the statement.
        walk.stmt.release();
        ++walk.piece;
    }
    onStmt = false;
    walk.active = false;
    return false;
}

void CursorImpl::enterRow()
{
    pos = Pos::Row;
    rid = sqlite3_column_int64(walk.stmt.get(), 0);
    onStmt = true;
}

// The rows after (or before) a bound in key order, as a list of ordered queries that each use
// the index. Null sorts first, as in the original engine; row values serve where no Null can
// upset their comparison. The texts depend only on the shape of the request, made once.
QVector<WalkPiece> CursorImpl::pieces(bool forward, const QVector<QVariant> &bound, bool inclusive,
                                      const qint64 *afterRid)
{
    // The key packs the request's shape. `indexNo + 1` turns -1 (no index) into 0. Example: index
    // 2, two keys, forward, inclusive, second key Null gives 3 | 2<<8 | 1<<14 | 1<<15 | 2<<17 =
    // 311811.
    const int m = int(bound.size());
    quint32 nullMask = 0;
    for (int j = 0; j < m; ++j) {
        if (!bound[j].isValid())
            nullMask |= 1u << j;
    }
    // index (8 bits), key count (6), direction, mode (2), Nulls of the bound (15).
    const quint32 key = quint32(indexNo + 1) | quint32(m) << 8 | quint32(forward) << 14
                        | quint32(afterRid    ? 2
                                  : inclusive ? 1
                                              : 0)
                              << 15
                        | nullMask << 17;
    auto it = shapes.constFind(key);
    if (it == shapes.constEnd())
        it = shapes.insert(key, shapeList(forward, m, nullMask, inclusive, afterRid != nullptr));
    QVector<WalkPiece> list;
    list.reserve(it->size());
    for (const PieceShape &shape : *it) {
        WalkPiece p;
        p.sql = shape.sql;
        p.equalPart = shape.equalPart;
        p.binds.reserve(shape.params.size());
        for (int param : shape.params)
            p.binds << (param < 0 ? QVariant(*afterRid) : bound[param]);
        list << p;
    }
    return list;
}

// Ordering by the keys then the row id gives a total order, so equal keys are told apart by row
// id. "IS ?" makes a Null key match a Null bound, which "=" would not. Example: forward, bound (5,
// Null), after row r. The pieces are: a IS 5 AND b IS NULL AND rid > r; a IS 5 AND b IS NOT NULL;
// then a > 5.
QVector<PieceShape> CursorImpl::shapeList(bool forward, int m, quint32 nullMask, bool inclusive,
                                          bool afterRid) const
{
    const QString ridCol = Quoted(QLatin1String(RowIdColumn));
    const QString dir = forward ? QString() : QStringLiteral(" DESC");
    QStringList order;
    for (int k : keys)
        order << Quoted(def.fields[k].name) + dir;
    order << ridCol + dir;
    const QString head =
        QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(selectList, Quoted(def.name));
    const QString tail = QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    auto column = [&](int j) { return Quoted(def.fields[keys[j]].name); };
    auto prefix = [&](int count, PieceShape &p) {
        QStringList conds;
        for (int j = 0; j < count; ++j) {
            conds << column(j) + QStringLiteral(" IS ?");
            p.params << j;
        }
        return conds;
    };
    auto make = [&](QStringList conds, PieceShape p) {
        // With no condition (no key, inclusive) the WHERE clause still needs a term.
        p.sql = head + (conds.isEmpty() ? QStringLiteral("1") : conds.join(QStringLiteral(" AND ")))
                + tail;
        return p;
    };
    auto isNull = [&](int j) { return (nullMask >> j) & 1u; };

    QVector<PieceShape> list;
    if (afterRid) {
        PieceShape p;
        QStringList conds = prefix(m, p);
        conds << ridCol + (forward ? QStringLiteral(" > ?") : QStringLiteral(" < ?"));
        p.params << -1;
        list << make(conds, p);
    } else if (inclusive) {
        PieceShape p;
        p.equalPart = true;
        const QStringList conds = prefix(m, p);
        list << make(conds, p);
    }
    // A row-value comparison with a Null in the bound gives Null, so it serves only when no bound
    // key is Null. A backward walk never uses it.
    if (forward && nullMask == 0 && m > 0) {
        PieceShape p;
        QStringList cols;
        QStringList marks;
        for (int j = 0; j < m; ++j) {
            cols << column(j);
            marks << QStringLiteral("?");
            p.params << j;
        }
        list << make({QStringLiteral("(%1) > (%2)")
                          .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))},
                     p);
        return list;
    }
    for (int i = m - 1; i >= 0; --i) {
        const bool null = isNull(i);
        // Null sorts first, so forward every non-Null value is after a Null bound. Backward
        // nothing is before a Null bound, so no piece is made.
        if (forward) {
            PieceShape p;
            QStringList conds = prefix(i, p);
            if (null) {
                conds << column(i) + QStringLiteral(" IS NOT NULL");
            } else {
                conds << column(i) + QStringLiteral(" > ?");
                p.params << i;
            }
            list << make(conds, p);
        } else if (!null) {
            PieceShape less;
            QStringList conds = prefix(i, less);
            conds << column(i) + QStringLiteral(" < ?");
            less.params << i;
            list << make(conds, less);
            // Backward, Nulls come after every smaller value, so their piece follows the "<"
            // piece.
            PieceShape nulls;
            QStringList nullConds = prefix(i, nulls);
            nullConds << column(i) + QStringLiteral(" IS NULL");
            list << make(nullConds, nulls);
        }
    }
    return list;
}

void CursorImpl::moveFrom(bool forward)
{
    // The keys and row id are read before `startWalk` drops the statement they may come from.
    const QVector<QVariant> bound = currentKeys();
    const qint64 from = rid;
    startWalk(forward, pieces(forward, bound, false, &from));
    if (stepWalk()) {
        enterRow();
    } else {
        // No later row leaves the cursor past the end in the walk's direction.
        pos = forward ? Pos::Eof : Pos::Bof;
        walk.active = false;
    }
}

}   // namespace platform::db
