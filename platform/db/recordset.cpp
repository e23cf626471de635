/*
 * Recordset drives the cursor state held in a CursorImpl: seeks and moves start or step a walk
 * over the current index's order, and the position field records whether there is a current row.
 * That position can also be before the start, after the end, an empty table, no row after a failed
 * "=" seek, or a just-deleted row. Each seek, move and SetBookmark cancels any edit first. Edits
 * gather values in pending and changed until Update writes them with prepared SQLite statements.
 * RowWalk turns MoveNext plus a stop condition into a range-for, and reads convert stored values
 * through values.h.
 */
#include "platform/db/recordset.h"

#include "platform/db/cursor_impl.h"
#include "platform/db/values.h"

#include <sqlite3.h>

namespace platform::db {

using Pos = CursorImpl::Pos;

Recordset::Recordset(std::unique_ptr<CursorImpl> impl) : d_(std::move(impl)) {}

Recordset::~Recordset() = default;

void Recordset::SetIndex(const QString &name)
{
    d_->checkOpen();
    d_->clearWalk();   // keeps the current row, now placed in the new order
    if (name.isEmpty()) {
        d_->index.clear();
        d_->keys.clear();
        d_->indexNo = -1;
        return;
    }
    const int i = d_->def.IndexIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("table %1 has no index %2").arg(d_->def.name, name));
    const IndexDef &index = d_->def.indexes[i];
    // The key positions are gathered before anything is assigned, so an unknown field name throws
    // with index, keys and indexNo unchanged.
    QVector<int> keys;
    for (const QString &f : index.fields)
        keys << d_->fieldIndex(f);
    d_->index = index.name;
    d_->keys = keys;
    d_->indexNo = i;
}

QString Recordset::Index() const
{
    return d_->index;
}

void Recordset::Seek(const QString &op, const QVariantList &keys)
{
    d_->checkOpen();
    if (d_->keys.isEmpty())
        throw DbError(QStringLiteral("table %1: seek with no index").arg(d_->def.name));
    if (keys.isEmpty() || keys.size() > d_->keys.size())
        throw DbError(QStringLiteral("table %1: seek on %2 with %3 keys")
                          .arg(d_->def.name, d_->index)
                          .arg(keys.size()));
    // Each key is converted by the field at the same place in the index, so keys {5, "A"} on an
    // index over (year, account) are stored as year and account values.
    QVector<QVariant> bound;
    for (int i = 0; i < keys.size(); ++i)
        bound << ToStored(d_->def.fields[d_->keys[i]], keys[i]);

    // "=" and ">=" walk forward including the key, ">" forward past it, "<=" backward including
    // it, "<" backward before it.
    bool forward = true;
    bool inclusive = true;
    if (op == QLatin1String(">")) {
        inclusive = false;
    } else if (op == QLatin1String("<=")) {
        forward = false;
    } else if (op == QLatin1String("<")) {
        forward = false;
        inclusive = false;
    } else if (op != QLatin1String("=") && op != QLatin1String(">=")) {
        throw DbError(QStringLiteral("seek: unknown comparison %1").arg(op));
    }
    // The edit is cancelled only after the arguments are checked, so a refused Seek leaves an edit
    // in progress intact.
    CancelUpdate();
    d_->startWalk(forward, d_->pieces(forward, bound, inclusive, nullptr));
    // For "=" the first row must come from the equal part of the walk: seeking 5 over rows 4 and 6
    // steps onto 6, which is not equal, so nothing is found.
    const bool found = d_->stepWalk() && (op != QLatin1String("=") || d_->walk.fromEqualPart);
    d_->noMatch = !found;
    if (found) {
        d_->enterRow();
        return;
    }
    d_->clearWalk();
    // A failed "=" leaves Pos::None, which neither Bof nor Eof reports and from which MoveNext and
    // MovePrevious throw; a failed ">=" or ">" gives Eof, a failed "<=" or "<" gives Bof.
    d_->pos = op == QLatin1String("=") ? Pos::None : forward ? Pos::Eof : Pos::Bof;
}

bool Recordset::NoMatch() const
{
    return d_->noMatch;
}

namespace {

// MoveFirst (forward) or MoveLast, once any edit is cancelled.
void MoveToEnd(CursorImpl &d, bool forward)
{
    // No bounds: the whole index from one end; an empty table gives Pos::Empty, which both Bof and
    // Eof report.
    d.startWalk(forward, d.pieces(forward, {}, true, nullptr));
    if (d.stepWalk())
        d.enterRow();
    else
        d.pos = Pos::Empty;
}

// MoveNext (forward) or MovePrevious, once any edit is cancelled: from before the start (after
// the end, going back) the walk begins at its end; past the end there is no current record.
void MoveOn(CursorImpl &d, bool forward)
{
    const Pos behind = forward ? Pos::Bof : Pos::Eof;
    const Pos ahead = forward ? Pos::Eof : Pos::Bof;
    if (d.pos == ahead || d.pos == Pos::None)
        throw DbError(QStringLiteral("table %1: no current record").arg(d.def.name),
                      DbErrorKind::NoCurrentRow);
    // From before the start, or on an empty table, a step restarts from the near end, so MoveNext
    // after a failed "<" seek lands on the first row.
    if (d.pos == behind || d.pos == Pos::Empty) {
        MoveToEnd(d, forward);
        return;
    }
    // The open statement is stepped only when it walks the same way and onStmt is set; after
    // SetBookmark, a Delete or a change of direction, moveFrom finds the neighbour from the
    // current row instead.
    if (d.walk.active && d.walk.forward == forward && d.onStmt) {
        if (d.stepWalk())
            d.enterRow();
        else
            d.pos = ahead;
        return;
    }
    d.moveFrom(forward);
}

}   // namespace

void Recordset::MoveFirst()
{
    d_->checkOpen();
    CancelUpdate();
    MoveToEnd(*d_, true);
}

void Recordset::MoveLast()
{
    d_->checkOpen();
    CancelUpdate();
    MoveToEnd(*d_, false);
}

void Recordset::MoveNext()
{
    d_->checkOpen();
    CancelUpdate();
    MoveOn(*d_, true);
}

void Recordset::MovePrevious()
{
    d_->checkOpen();
    CancelUpdate();
    MoveOn(*d_, false);
}

bool Recordset::Bof() const
{
    return d_->pos == Pos::Bof || d_->pos == Pos::Empty;
}

bool Recordset::Eof() const
{
    return d_->pos == Pos::Eof || d_->pos == Pos::Empty;
}

RowWalk Recordset::Rows()
{
    MoveFirst();
    // afterSeek is false: a MoveFirst on an empty table leaves Eof true, which already ends the
    // walk.
    return RowWalk(this, false);
}

RowWalk Recordset::RowsFrom(const QString &op, const QVariantList &keys)
{
    Seek(op, keys);
    // afterSeek is needed because a failed "=" leaves Pos::None, where Eof is false and the walk
    // would otherwise yield a cursor with no row.
    return RowWalk(this, true);
}

RowWalk Recordset::RowsOnward()
{
    return RowWalk(this, false);
}

RowWalk RowWalk::While(Condition holds) &&
{
    holds_ = std::move(holds);
    // Called on a temporary, so the condition is moved in and the walk returned by move.
    return std::move(*this);
}

RowWalk::Iterator &RowWalk::Iterator::operator++()
{
    walk_->rs_->MoveNext();
    return *this;
}

bool RowWalk::onRow() const
{
    if (afterSeek_ && rs_->NoMatch())
        return false;
    // The condition is tested only on a row, and a false one stops the walk with the cursor left
    // on that row.
    return !rs_->Eof() && (!holds_ || holds_(*rs_));
}

qint64 Recordset::RecordCount() const
{
    d_->checkOpen();
    // Counted afresh by countSql on each call, whatever the index or position.
    Statement s = d_->conn->prepare(d_->countSql);
    s.step();
    return sqlite3_column_int64(s.get(), 0);
}

qint64 Recordset::Bookmark() const
{
    d_->checkOpen();
    // refreshRow must succeed as well, so a row removed since the cursor reached it has no
    // bookmark.
    if (d_->pos != Pos::Row || !d_->refreshRow())
        throw DbError(QStringLiteral("table %1: no current record").arg(d_->def.name),
                      DbErrorKind::NoCurrentRow);
    return d_->rid;
}

void Recordset::SetBookmark(qint64 bookmark)
{
    d_->checkOpen();
    CancelUpdate();
    // The walk is dropped and onStmt cleared, so the next move goes through moveFrom starting from
    // the bookmarked row.
    d_->clearWalk();
    d_->onStmt = false;
    const Pos was = d_->pos;
    const qint64 wasRid = d_->rid;
    d_->pos = Pos::Row;
    d_->rid = bookmark;
    d_->rowGen = 0;
    // On a bookmark no row has, the old position and rid are put back before throwing.
    if (!d_->refreshRow()) {
        d_->pos = was;
        d_->rid = wasRid;
        throw DbError(QStringLiteral("table %1: not a valid bookmark").arg(d_->def.name));
    }
}

qint64 Recordset::LastModified() const
{
    return d_->lastModified;
}

EditMode Recordset::GetEditMode() const
{
    return d_->mode;
}

void Recordset::AddNew()
{
    d_->checkOpen();
    if (d_->mode != EditMode::None)
        throw DbError(QStringLiteral("table %1: an edit is in progress").arg(d_->def.name));
    const QList<FieldDef> &fields = d_->def.fields;
    // Every field starts at its default and unchanged; the cursor's position is not touched.
    d_->pending.resize(fields.size());
    for (int i = 0; i < fields.size(); ++i)
        d_->pending[i] = fields[i].defaultValue;
    d_->changed = QVector<bool>(fields.size(), false);
    d_->mode = EditMode::Add;
}

void Recordset::Edit()
{
    d_->checkOpen();
    if (d_->mode != EditMode::None)
        throw DbError(QStringLiteral("table %1: an edit is in progress").arg(d_->def.name));
    if (d_->pos != Pos::Row || !d_->refreshRow())
        throw DbError(QStringLiteral("table %1: no current record").arg(d_->def.name),
                      DbErrorKind::NoCurrentRow);
    // Pending values stay invalid: only fields set later are written.
    d_->pending = QVector<QVariant>(d_->def.fields.size());
    d_->changed = QVector<bool>(d_->def.fields.size(), false);
    d_->mode = EditMode::InProgress;
}

void Recordset::Update()
{
    d_->checkOpen();
    if (d_->mode == EditMode::None)
        throw DbError(QStringLiteral("table %1: update without AddNew or Edit").arg(d_->def.name));
    const TableDef &def = d_->def;
    const bool adding = d_->mode == EditMode::Add;
    QVector<int> written;
    // When adding, every field lands in written in table order, changed or not, so the insert
    // binds one value per field, unset ones with their default.
    for (int i = 0; i < def.fields.size(); ++i) {
        if (!d_->changed[i]) {
            if (adding)
                written << i;   // the field's default
            continue;
        }
        const FieldDef &f = def.fields[i];
        const QVariant &v = d_->pending[i];
        // Null text skips the length check; the length counted is the QString size against
        // TextCapacity.
        if (f.kind == FieldKind::Text && v.isValid() && v.toString().size() > TextCapacity(f)) {
            DbError tooLong(QStringLiteral("table %1: text too long for field %2 (%3)")
                                .arg(def.name, f.name)
                                .arg(f.size),
                            DbErrorKind::Constraint);
            tooLong.field = f.name;
            throw tooLong;
        }
        written << i;
    }
    Connection &conn = *d_->conn;
    if (adding) {
        Statement s = conn.prepare(d_->insertSql);
        for (int j = 0; j < written.size(); ++j)
            s.bind(j + 1, d_->pending[written[j]]);
        conn.beforeWrite(d_->clock);
        s.run();
        d_->lastModified = sqlite3_last_insert_rowid(conn.handle());
    } else if (!written.isEmpty()) {
        if (d_->pos != Pos::Row)
            throw DbError(QStringLiteral("table %1: no current record").arg(def.name),
                          DbErrorKind::NoCurrentRow);
        Statement s = conn.prepare(d_->updateStatement(written));
        for (int j = 0; j < written.size(); ++j)
            s.bind(j + 1, d_->pending[written[j]]);
        // The rid is bound after the changed fields, as the last parameter of the built statement.
        s.bind(int(written.size()) + 1, d_->rid);
        conn.beforeWrite(d_->clock);
        s.run();
        // No changed row means another writer removed it; the edit stays pending, since the mode
        // is reset only after a successful write.
        if (sqlite3_changes(conn.handle()) != 1)
            throw DbError(QStringLiteral("table %1: the row being edited is gone").arg(def.name));
        d_->lastModified = d_->rid;
    } else {
        // Edit then Update with nothing set writes nothing but still marks the row as last
        // modified.
        d_->lastModified = d_->rid;
    }
    d_->mode = EditMode::None;
    d_->pending.clear();
    d_->changed.clear();
}

void Recordset::CancelUpdate()
{
    // No open check: moves call this on every step, and it clears whatever was pending.
    d_->mode = EditMode::None;
    d_->pending.clear();
    d_->changed.clear();
}

void Recordset::Delete()
{
    d_->checkOpen();
    if (d_->mode != EditMode::None)
        throw DbError(QStringLiteral("table %1: an edit is in progress").arg(d_->def.name));
    if (d_->pos != Pos::Row || !d_->refreshRow())
        throw DbError(QStringLiteral("table %1: no current record").arg(d_->def.name),
                      DbErrorKind::NoCurrentRow);
    Statement s = d_->conn->prepare(d_->deleteSql);
    s.bind(1, d_->rid);
    d_->conn->beforeWrite(d_->clock);   // keeps a copy of the row: its keys are where moves start
    s.run();
    // Pos::Deleted is no row for Bookmark, Edit or Delete, yet MoveNext and MovePrevious still
    // find the neighbours through moveFrom.
    d_->pos = Pos::Deleted;
}

QVariant Recordset::Field(const QString &name) const
{
    return FieldAt(d_->fieldIndex(name));
}

int Recordset::FieldIndex(const QString &name) const
{
    return d_->fieldIndex(name);
}

QVariant Recordset::FieldAt(int index) const
{
    const FieldDef &f = d_->field(index);   // first: it refuses a place out of range
    return FromStored(f, d_->storedValue(index));
}

namespace {

// The stored text of a column of the walk's row, or nullptr when it holds no text.
const char *walkText(sqlite3_stmt *s, int column, int *bytes)
{
    // Only a TEXT column of a live walk row is read in place; anything else returns nullptr so the
    // caller falls back on FieldAt.
    if (!s || sqlite3_column_type(s, column) != SQLITE_TEXT)
        return nullptr;
    const auto text = reinterpret_cast<const char *>(sqlite3_column_text(s, column));
    *bytes = sqlite3_column_bytes(s, column);
    return text;
}

}   // namespace

QString Recordset::TextAt(int index) const
{
    const FieldKind kind = d_->field(index).kind;
    int bytes = 0;
    if (kind == FieldKind::Text || kind == FieldKind::Memo) {
        // The walk's columns sit one place after the field places, hence index + 1.
        if (const char *text = walkText(d_->walkRow(), index + 1, &bytes))
            return QString::fromUtf8(text, bytes);
    }
    // Falls back on conversion: a Null reads as "", a number as its text.
    return FieldAt(index).toString();
}

QDate Recordset::DateAt(int index) const
{
    int bytes = 0;
    if (d_->field(index).kind == FieldKind::Date) {
        if (const char *text = walkText(d_->walkRow(), index + 1, &bytes))
            return DateFromText(QByteArrayView(text, bytes));
    }
    return FieldAt(index).toDate();
}

void Recordset::SetField(const QString &name, const QVariant &value)
{
    d_->checkOpen();
    if (d_->mode == EditMode::None)
        throw DbError(QStringLiteral("table %1: field %2 set without AddNew or Edit")
                          .arg(d_->def.name, name));
    const int i = d_->fieldIndex(name);
    // The value is converted when set, so Update binds stored forms.
    d_->pending[i] = ToStored(d_->def.fields[i], value);
    d_->changed[i] = true;
}

namespace {

QVariant notNull(const Recordset &rs, const QString &name)
{
    // Null is an invalid QVariant; any valid value is converted, so Int on a text that is no
    // number gives 0 from toLongLong.
    QVariant v = rs.Field(name);
    if (!v.isValid())
        throw DbError(QStringLiteral("table %1: field %2 is Null").arg(rs.Definition().name, name));
    return v;
}

}   // namespace

QString Recordset::Text(const QString &name) const
{
    return notNull(*this, name).toString();
}

qint64 Recordset::Int(const QString &name) const
{
    return notNull(*this, name).toLongLong();
}

bool Recordset::Bool(const QString &name) const
{
    return notNull(*this, name).toBool();
}

QDate Recordset::Date(const QString &name) const
{
    return notNull(*this, name).toDate();
}

double Recordset::Number(const QString &name) const
{
    return notNull(*this, name).toDouble();
}

qint64 Recordset::Cents(const QString &name) const
{
    return CentsAt(d_->fieldIndex(name));
}

qint64 Recordset::CentsAt(int i) const
{
    return StoredCents(d_->field(i), d_->storedValue(i));
}

bool Recordset::IsNumberAt(int i) const
{
    return IsNumberAmount(d_->storedValue(i));
}

void Recordset::SetCents(const QString &name, qint64 cents)
{
    const int i = d_->fieldIndex(name);
    // Num2 keeps whole cents as an integer; other kinds go through SetField as a double, so 1234
    // cents becomes 12.34.
    if (d_->def.fields[i].kind == FieldKind::Num2) {
        d_->checkOpen();
        if (d_->mode == EditMode::None)
            throw DbError(QStringLiteral("table %1: field %2 set without AddNew or Edit")
                              .arg(d_->def.name, name));
        d_->pending[i] = cents;
        d_->changed[i] = true;
        return;
    }
    SetField(name, static_cast<double>(cents) / 100.0);
}

const TableDef &Recordset::Definition() const
{
    return d_->def;
}

}   // namespace platform::db
