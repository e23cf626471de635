#include "platform/db/database.h"

#include "platform/db/collation.h"
#include "platform/db/connection.h"
#include "platform/db/cursor_impl.h"
#include "platform/db/values.h"

#include <sqlite3.h>

namespace platform::db {

namespace {

QString columnSql(const FieldDef &field)
{
    QString sql = Quoted(field.name) + QLatin1Char(' ') + DeclaredType(field);
    if (field.kind == FieldKind::Text || field.kind == FieldKind::Memo)
        sql += QStringLiteral(" COLLATE ") + QLatin1String(TextCollation);
    return sql + DefaultClause(field);
}

// A primary index is unique; the mark in its text is how the flag is read back. `schema`: the
// database the index goes in, when not the file's own ("temp").
QString indexSql(const QString &table, const IndexDef &index, const QString &schema = {})
{
    if (index.fields.isEmpty())
        throw DbError(QStringLiteral("index %1 has no field").arg(index.name));
    QStringList fields;
    for (const QString &f : index.fields)
        fields << Quoted(f);
    if (index.primary)
        fields.first() += QStringLiteral(" /*primary*/");
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(index.unique || index.primary ? QStringLiteral("UNIQUE ") : QString(),
             (schema.isEmpty() ? QString() : schema + QLatin1Char('.')) + Quoted(index.name),
             Quoted(table), fields.join(QStringLiteral(", ")));
}

// The mark a writing transaction leaves in the header (the "user version" of the file, which
// nothing else uses): one more than the last, kept positive.
int NextCommitMark(Connection &conn)
{
    Statement read = conn.prepare(QStringLiteral("PRAGMA user_version"));
    const int last = read.step() ? sqlite3_column_int(read.get(), 0) : 0;
    read.release();
    const int mark = last >= 0x7fffffff || last < 0 ? 1 : last + 1;
    conn.exec(QStringLiteral("PRAGMA user_version = %1").arg(mark));
    return mark;
}

// After a COMMIT that reported an error: whether the file holds the transaction. SQLite has
// rolled back what it still could (or the transaction is still open, and is rolled back here);
// the next read takes the file as it is on the disk, the journal played back when it still
// holds the old pages. The mark tells which of the two the file kept. When even that read fails,
// the outcome is unknown and counts as not kept.
bool KeptAfterFailedCommit(Connection &conn, int mark)
{
    conn.beforeChangeAll();
    conn.schemaChanged();
    if (!sqlite3_get_autocommit(conn.handle())) {
        sqlite3_exec(conn.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        conn.depth = 0;
        return false;
    }
    conn.depth = 0;
    if (mark == 0)
        return false;   // nothing was written to keep
    try {
        Statement read = conn.prepare(QStringLiteral("PRAGMA user_version"));
        return read.step() && sqlite3_column_int(read.get(), 0) == mark;
    } catch (const DbError &) {
        return false;
    }
}

}   // namespace

Database::Database(std::shared_ptr<Connection> connection) : conn_(std::move(connection)) {}

Database::~Database()
{
    Close();
}

std::unique_ptr<Database> Database::Open(const QString &nativePath, OpenMode)
{
    return std::unique_ptr<Database>(new Database(std::make_shared<Connection>(nativePath, false)));
}

std::unique_ptr<Database> Database::Open(const QString &nativePath, OpenMode, CheckNews checkLater,
                                         SoundFileQuery alsoAsk)
{
    return std::unique_ptr<Database>(new Database(std::make_shared<Connection>(
        nativePath, false, std::move(checkLater), false, std::move(alsoAsk))));
}

void Database::WaitForCheck()
{
    conn_->waitForCheck();
}

bool Database::CopyFile(int to, std::optional<platform::WriteFault> &fault)
{
    return conn_->copyFile(to, fault);
}

void Database::OnWriteRefused(WriteRefused tell)
{
    conn_->writeRefused = std::move(tell);
}

std::unique_ptr<Database> Database::Create(const QString &nativePath, const QList<TableDef> &tables)
{
    auto db = std::unique_ptr<Database>(
        new Database(std::make_shared<Connection>(nativePath, true)));
    Transaction t(*db);
    for (const TableDef &table : tables)
        db->CreateTable(table);
    t.Commit();
    return db;
}

void Database::Close()
{
    if (conn_)
        conn_->close();
}

bool Database::IsOpen() const
{
    return conn_->isOpen();
}

QString Database::Path() const
{
    return conn_->path();
}

bool Database::RefusesWriting() const
{
    return conn_->refusesWriting();
}

QStringList Database::TableNames() const
{
    return conn_->tableNames();
}

bool Database::HasTable(const QString &name) const
{
    for (const QString &t : conn_->tableNames()) {
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

TableDef Database::Table(const QString &name) const
{
    return conn_->table(name);
}

void Database::CreateTable(const TableDef &table)
{
    QStringList columns{Quoted(QLatin1String(RowIdColumn))
                        + QStringLiteral(" INTEGER PRIMARY KEY")};
    for (const FieldDef &f : table.fields)
        columns << columnSql(f);
    Transaction t(*this);
    conn_->alter(QStringLiteral("CREATE TABLE %1 (%2)")
                     .arg(Quoted(table.name), columns.join(QStringLiteral(", "))));
    for (const IndexDef &index : table.indexes)
        CreateIndex(table.name, index);
    t.Commit();
}

void Database::AddField(const QString &table, const FieldDef &field)
{
    const TableDef def = conn_->table(table);
    conn_->alter(
        QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(Quoted(def.name), columnSql(field)));
}

void Database::DropField(const QString &table, const QString &field)
{
    const TableDef def = conn_->table(table);
    const int i = def.FieldIndex(field);
    if (i < 0)
        throw DbError(QStringLiteral("no field %1 in %2").arg(field, table));
    conn_->alter(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                     .arg(Quoted(def.name), Quoted(def.fields[i].name)));
}

void Database::RebuildTable(const QString &table, const QList<FieldDef> &fields)
{
    const TableDef def = conn_->table(table);
    const QString temporary = def.name + QStringLiteral("_rebuilt");
    const QString rid = Quoted(QLatin1String(RowIdColumn));
    QStringList columns{rid + QStringLiteral(" INTEGER PRIMARY KEY")};
    QStringList names{rid};
    for (const FieldDef &f : fields) {
        if (def.FieldIndex(f.name) < 0)
            throw DbError(QStringLiteral("no field %1 in %2").arg(f.name, table));
        columns << columnSql(f);
        names << Quoted(f.name);
    }
    Transaction t(*this);
    conn_->alter(QStringLiteral("CREATE TABLE %1 (%2)")
                     .arg(Quoted(temporary), columns.join(QStringLiteral(", "))));
    conn_->alter(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                     .arg(Quoted(temporary), names.join(QStringLiteral(", ")), Quoted(def.name)));
    conn_->alter(QStringLiteral("DROP TABLE %1").arg(Quoted(def.name)));
    conn_->alter(
        QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Quoted(temporary), Quoted(def.name)));
    t.Commit();
}

void Database::HoldRowInMemory(const QString &table,
                               const QList<std::pair<QString, QVariant>> &values)
{
    const TableDef def = conn_->table(table);
    const QString rid = Quoted(QLatin1String(RowIdColumn));
    QStringList columns{rid + QStringLiteral(" INTEGER PRIMARY KEY")};
    QStringList names{rid};
    for (const FieldDef &f : def.fields) {
        columns << columnSql(f);
        names << Quoted(f.name);
    }
    QStringList held;
    QStringList marks;
    QVariantList bound;
    for (const auto &[name, value] : values) {
        const int i = def.FieldIndex(name);
        if (i < 0)
            throw DbError(QStringLiteral("table %1 has no field %2").arg(table, name));
        held << Quoted(def.fields[i].name);
        marks << QStringLiteral("?");
        bound << ToStored(def.fields[i], value);
    }
    // The engine reads a table of its "temp" database before the file's own of the same name,
    // and keeps that database in memory: every cursor's statement on the table, whenever
    // prepared, reads the copy.
    conn_->beforeChangeAll();
    conn_->exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
    conn_->exec(QStringLiteral("CREATE TEMP TABLE %1 (%2)")
                    .arg(Quoted(def.name), columns.join(QStringLiteral(", "))));
    for (const IndexDef &index : def.indexes)
        conn_->exec(indexSql(def.name, index, QStringLiteral("temp")));
    conn_->exec(QStringLiteral("INSERT INTO temp.%1 (%2) SELECT %2 FROM main.%1")
                    .arg(Quoted(def.name), names.join(QStringLiteral(", "))));
    Statement add = conn_->prepare(QStringLiteral("INSERT INTO temp.%1 (%2) VALUES (%3)")
                                       .arg(Quoted(def.name), held.join(QStringLiteral(", ")),
                                            marks.join(QStringLiteral(", "))));
    for (int i = 0; i < bound.size(); ++i)
        add.bind(i + 1, bound[i]);
    add.run();
    add.release();
    conn_->schemaChanged();
}

void Database::CreateIndex(const QString &table, const IndexDef &index)
{
    const TableDef def = conn_->table(table);
    conn_->alter(indexSql(def.name, index));
}

void Database::DropIndex(const QString &table, const QString &index)
{
    const TableDef def = conn_->table(table);
    const int i = def.IndexIndex(index);
    if (i < 0)
        throw DbError(QStringLiteral("no index %1 on %2").arg(index, table));
    conn_->alter(QStringLiteral("DROP INDEX %1").arg(Quoted(def.indexes[i].name)));
}

// Beginning or committing leaves the cursors' walks running; a rollback ends them, as the rows
// they stand on may be gone.
void Database::BeginTrans()
{
    conn_->throwIfEnded();
    if (conn_->depth == 0)
        conn_->readyToWrite();
    conn_->exec(conn_->depth == 0 ? QStringLiteral("BEGIN")
                                  : QStringLiteral("SAVEPOINT tav%1").arg(conn_->depth));
    ++conn_->depth;
}

void Database::CommitTrans()
{
    if (conn_->depth == 0)
        throw DbError(QStringLiteral("commit without a transaction"));
    const int level = conn_->depth - 1;
    if (conn_->transactionEnded()) {
        // Nothing of it is left to commit. The outermost transaction ends here; a nested one
        // stays open for its rollback (Transaction's end), so that the act around it stays
        // open, and ended, until its own end.
        try {
            conn_->throwIfEnded();
        } catch (const DbError &) {
            if (level == 0) {
                conn_->depth = 0;
                conn_->transactionClosed();
            }
            throw;
        }
    }
    if (level > 0) {
        conn_->exec(QStringLiteral("RELEASE tav%1").arg(level));
        conn_->depth = level;
        return;
    }
    // A transaction that wrote leaves its mark in the file's header, read back when the commit
    // reports an error: the error may come after the file was written (the last sync of the
    // journal), and then the transaction is kept all the same.
    const bool wrote = sqlite3_txn_state(conn_->handle(), "main") == SQLITE_TXN_WRITE;
    const int mark = wrote ? NextCommitMark(*conn_) : 0;
    try {
        conn_->exec(QStringLiteral("COMMIT"));
    } catch (const DbError &e) {
        conn_->transactionClosed();
        if (!KeptAfterFailedCommit(*conn_, mark))
            throw DbError(QStringLiteral("transaction not kept: ") + QString::fromUtf8(e.what()),
                          e.kind);
    }
    conn_->depth = 0;
}

void Database::Rollback()
{
    if (conn_->depth == 0)
        throw DbError(QStringLiteral("rollback without a transaction"));
    conn_->beforeChangeAll();
    const int level = conn_->depth - 1;
    conn_->depth = level;
    if (conn_->transactionEnded()) {
        // The engine has undone the whole of it already; its savepoints are gone with it.
        if (level == 0)
            conn_->transactionClosed();
    } else if (level == 0) {
        conn_->exec(QStringLiteral("ROLLBACK"));
    } else {
        conn_->exec(QStringLiteral("ROLLBACK TO tav%1; RELEASE tav%1").arg(level));
    }
    conn_->schemaChanged();
}

bool Database::InTransaction() const
{
    return conn_->depth > 0;
}

std::unique_ptr<Recordset> Database::OpenTable(const QString &name)
{
    auto impl = std::make_unique<CursorImpl>(conn_, conn_->table(name));
    auto rs = std::unique_ptr<Recordset>(new Recordset(std::move(impl)));
    rs->MoveFirst();
    return rs;
}

qint64 Database::UpdateWhere(const QString &table,
                             const QList<std::pair<QString, QVariant>> &values,
                             const Conditions &all, const QList<Conditions> &anyOf)
{
    if (!conn_->isOpen())
        throw DbError(QStringLiteral("table %1: database closed").arg(table));
    const TableDef &def = conn_->table(table);
    QVariantList bound;
    auto field = [&def, &table](const QString &name) -> const FieldDef & {
        const int i = def.FieldIndex(name);
        if (i < 0)
            throw DbError(QStringLiteral("table %1 has no field %2").arg(table, name));
        return def.fields.at(i);
    };
    auto test = [&](const Condition &c) {
        static const QStringList ops{QStringLiteral("="), QStringLiteral("<>"),
                                     QStringLiteral("<"), QStringLiteral("<="),
                                     QStringLiteral(">"), QStringLiteral(">=")};
        if (!ops.contains(c.op))
            throw DbError(QStringLiteral("comparison %1 refused").arg(c.op));
        const FieldDef &f = field(c.field);
        bound << ToStored(f, c.value);
        return Quoted(f.name) + QLatin1Char(' ') + c.op + QStringLiteral(" ?");
    };
    if (values.isEmpty())
        return 0;
    QStringList sets;
    for (const auto &[name, value] : values) {
        const FieldDef &f = field(name);
        bound << ToStored(f, value);
        sets << Quoted(f.name) + QStringLiteral(" = ?");
    }
    QStringList where;
    for (const Condition &c : all)
        where << test(c);
    QStringList groups;
    for (const Conditions &group : anyOf) {
        QStringList terms;
        for (const Condition &c : group)
            terms << test(c);
        if (!terms.isEmpty())
            groups << QLatin1Char('(') + terms.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    if (!groups.isEmpty())
        where << QLatin1Char('(') + groups.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    QString sql = QStringLiteral("UPDATE %1 SET %2").arg(Quoted(def.name), sets.join(u", "));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    conn_->beforeWrite(conn_->clock(def.name));
    Statement s = conn_->prepare(sql);
    for (int i = 0; i < bound.size(); ++i)
        s.bind(i + 1, bound.at(i));
    s.run();
    return sqlite3_changes64(conn_->handle());
}

void Database::Select(const QString &sql, const QVariantList &bound,
                      const std::function<void(const QVariantList &row)> &row)
{
    QVariantList values;
    SelectEach(sql, bound, [&](const SelectedRow &selected) {
        values.resize(selected.Columns());
        for (int c = 0; c < values.size(); ++c)
            values[c] = selected.Stored(c);
        row(values);
    });
}

void Database::SelectEach(const QString &sql, const QVariantList &bound,
                          const std::function<void(const SelectedRow &row)> &row)
{
    if (!conn_->isOpen())
        throw DbError(QStringLiteral("database closed: %1").arg(sql));
    Statement s = conn_->prepare(sql);
    for (int i = 0; i < bound.size(); ++i)
        s.bind(i + 1, bound.at(i));
    const SelectedRow selected(s.get());
    while (s.step())
        row(selected);
}

int SelectedRow::Columns() const
{
    return sqlite3_column_count(stmt_);
}

QVariant SelectedRow::Stored(int column) const
{
    return ColumnStored(stmt_, column);
}

bool SelectedRow::IsNull(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

qint64 SelectedRow::Integer(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

QByteArrayView SelectedRow::Utf8(int column) const
{
    // The text first, then its length, as SQLite asks.
    const auto text = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column));
    return QByteArrayView(text, text ? sqlite3_column_bytes(stmt_, column) : 0);
}

Transaction::Transaction(Database &db) : db_(db)
{
    db_.BeginTrans();
}

Transaction::~Transaction()
{
    if (!done_ && db_.IsOpen()) {
        try {
            db_.Rollback();
        } catch (const DbError &) {
            // The file is gone or closed: nothing left to undo.
        }
    }
}

void Transaction::Commit()
{
    db_.CommitTrans();
    done_ = true;
}

}   // namespace platform::db
