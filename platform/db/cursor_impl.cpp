#include "platform/db/cursor_impl.h"

#include "platform/db/values.h"

#include <sqlite3.h>

namespace platform::db {

CursorImpl::CursorImpl(std::shared_ptr<Connection> connection, const TableDef &definition)
    : conn(std::move(connection)), def(definition)
{
    QStringList columns{Quoted(QLatin1String(RowIdColumn))};
    for (int i = 0; i < def.fields.size(); ++i) {
        fieldPos.insert(def.fields[i].name, i);
        columns << Quoted(def.fields[i].name);
    }
    selectList = columns.join(QStringLiteral(", "));
    conn->attach(this);
}

CursorImpl::~CursorImpl()
{
    walk.stmt.release();
    conn->detach(this);
}

void CursorImpl::beforeWrite()
{
    clearWalk();
}

void CursorImpl::connectionClosing()
{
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

bool CursorImpl::refreshRow()
{
    if (onStmt)
        return true;
    if (pos == Pos::Deleted)
        return false;
    if (rowGen == conn->generation())
        return true;
    Statement s = conn->prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3=?")
                                    .arg(selectList, Quoted(def.name),
                                         Quoted(QLatin1String(RowIdColumn))));
    s.bind(1, rid);
    if (!s.step()) {
        pos = Pos::Deleted;
        return false;
    }
    row.resize(def.fields.size());
    for (int i = 0; i < def.fields.size(); ++i)
        row[i] = ColumnStored(s.get(), i + 1);
    rowGen = conn->generation();
    return true;
}

QVariant CursorImpl::storedValue(int i)
{
    checkOpen();
    if (mode != EditMode::None && changed[i])
        return pending[i];
    if (mode == EditMode::Add)
        return {};
    if (pos != Pos::Row || !refreshRow())
        throw DbError(QStringLiteral("table %1: no current record").arg(def.name),
                      DbErrorKind::NoCurrentRow);
    if (onStmt)
        return ColumnStored(walk.stmt.get(), i + 1);
    return row[i];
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
    refreshRow();   // a row gone since keeps its last known keys as the place to move from
    for (int k : keys)
        values << row[k];
    return values;
}

void CursorImpl::clearWalk()
{
    if (onStmt) {
        sqlite3_stmt *s = walk.stmt.get();
        row.resize(def.fields.size());
        for (int i = 0; i < def.fields.size(); ++i)
            row[i] = ColumnStored(s, i + 1);
        rowGen = conn->generation();
        onStmt = false;
    }
    walk.stmt.release();
    walk.active = false;
    walk.pieces.clear();
}

void CursorImpl::startWalk(bool forward, QVector<WalkPiece> list)
{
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
// upset their comparison.
QVector<WalkPiece> CursorImpl::pieces(bool forward, const QVector<QVariant> &bound,
                                      bool inclusive, const qint64 *afterRid) const
{
    const QString ridCol = Quoted(QLatin1String(RowIdColumn));
    const QString dir = forward ? QString() : QStringLiteral(" DESC");
    QStringList order;
    for (int k : keys)
        order << Quoted(def.fields[k].name) + dir;
    order << ridCol + dir;
    const QString head = QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(selectList,
                                                                      Quoted(def.name));
    const QString tail = QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    auto column = [&](int j) { return Quoted(def.fields[keys[j]].name); };
    auto prefix = [&](int count, WalkPiece &p) {
        QStringList conds;
        for (int j = 0; j < count; ++j) {
            conds << column(j) + QStringLiteral(" IS ?");
            p.binds << bound[j];
        }
        return conds;
    };
    auto make = [&](QStringList conds, WalkPiece p) {
        p.sql = head + (conds.isEmpty() ? QStringLiteral("1")
                                        : conds.join(QStringLiteral(" AND "))) + tail;
        return p;
    };

    QVector<WalkPiece> list;
    const int m = int(bound.size());
    if (afterRid) {
        WalkPiece p;
        QStringList conds = prefix(m, p);
        conds << ridCol + (forward ? QStringLiteral(" > ?") : QStringLiteral(" < ?"));
        p.binds << *afterRid;
        list << make(conds, p);
    } else if (inclusive) {
        WalkPiece p;
        p.equalPart = true;
        const QStringList conds = prefix(m, p);
        list << make(conds, p);
    }
    bool hasNull = false;
    for (const QVariant &v : bound)
        hasNull = hasNull || !v.isValid();
    if (forward && !hasNull && m > 0) {
        WalkPiece p;
        QStringList cols;
        QStringList marks;
        for (int j = 0; j < m; ++j) {
            cols << column(j);
            marks << QStringLiteral("?");
            p.binds << bound[j];
        }
        list << make({QStringLiteral("(%1) > (%2)").arg(cols.join(QStringLiteral(", ")),
                                                        marks.join(QStringLiteral(", ")))},
                     p);
        return list;
    }
    for (int i = m - 1; i >= 0; --i) {
        const bool null = !bound[i].isValid();
        if (forward) {
            WalkPiece p;
            QStringList conds = prefix(i, p);
            if (null) {
                conds << column(i) + QStringLiteral(" IS NOT NULL");
            } else {
                conds << column(i) + QStringLiteral(" > ?");
                p.binds << bound[i];
            }
            list << make(conds, p);
        } else if (!null) {
            WalkPiece less;
            QStringList conds = prefix(i, less);
            conds << column(i) + QStringLiteral(" < ?");
            less.binds << bound[i];
            list << make(conds, less);
            WalkPiece nulls;
            QStringList nullConds = prefix(i, nulls);
            nullConds << column(i) + QStringLiteral(" IS NULL");
            list << make(nullConds, nulls);
        }
    }
    return list;
}

void CursorImpl::moveFrom(bool forward)
{
    const QVector<QVariant> bound = currentKeys();
    const qint64 from = rid;
    startWalk(forward, pieces(forward, bound, false, &from));
    if (stepWalk()) {
        enterRow();
    } else {
        pos = forward ? Pos::Eof : Pos::Bof;
        walk.active = false;
    }
}

} // namespace platform::db
