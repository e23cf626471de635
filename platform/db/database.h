// A database file of the program: the stand-in for the original's embedded engine, on SQLite.
// The file is locked for this process alone while it is open, so that a second running copy gets
// an error instead of damaging it.
#pragma once

#include "platform/db/background_check.h"
#include "platform/db/definitions.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

struct sqlite3_stmt;

namespace platform::db {

class Connection;
class Recordset;

// A row of Database::SelectEach, its columns from 0, read where the statement holds them: valid
// only while the row is being given.
class SelectedRow {
public:
    explicit SelectedRow(sqlite3_stmt *stmt) : stmt_(stmt) {}
    int Columns() const;
    QVariant Stored(int column) const;   // as Select gives it
    // What the column holds: ask before reading it, which may convert it.
    bool IsNull(int column) const;
    // The column as a whole number, as SQLite converts any other value.
    qint64 Integer(int column) const;
    // A text's UTF-8 bytes (empty for Null).
    QByteArrayView Utf8(int column) const;

private:
    sqlite3_stmt *stmt_;
};

enum class OpenMode { Shared, Exclusive };

class Database {
public:
    // Throws DbError when the file is missing, is not a database or is damaged (kind Damaged:
    // the full check at opening also finds an index that disagrees with its table), or is held
    // by another process (kind Busy). Both modes lock the file for this process.
    static std::unique_ptr<Database> Open(const QString &nativePath,
                                          OpenMode mode = OpenMode::Shared);
    // The same opening for a large file, which then waits for the quick check alone (every page
    // read, no index compared with its table): the full check runs on a worker thread with its
    // own connection, and `checkLater` hears of the damage it finds, on this thread through its
    // event loop; the file is then marked (platform/db/damage_mark.h), and this opening does the
    // full check itself on a file so marked. A page the disk could not read, even read again, is
    // heard of as a read fault: nothing is marked, and the writes go on. Until its first write the file is held with a
    // shared lock (another process may read it, never lock it); that write waits for the
    // check's end, and for a few seconds for another program that reads the file. From the
    // moment the check found damage, every write is refused (OnWriteRefused) and nothing more
    // reaches the file. `alsoAsk`: what the check asks of the file once it found it sound.
    static std::unique_ptr<Database> Open(const QString &nativePath, OpenMode mode,
                                          CheckNews checkLater, SoundFileQuery alsoAsk = {});
    // A new file with these tables (throws when the file exists).
    static std::unique_ptr<Database> Create(const QString &nativePath,
                                            const QList<TableDef> &tables);
    // (A damaged file is repaired by RepairDatabase, platform/repair/repair.h.)

    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Closes the file; cursors opened on it fail from then on. A second call does nothing.
    void Close();
    bool IsOpen() const;
    // Waits for the full check that the opening left to a worker, if it still runs.
    void WaitForCheck();
    // Copies the file into the file open as `to` under this opening's own lock, with no
    // transaction open (see CopyDatabase, platform/db/database_copy.h): false when it failed,
    // `fault` saying why as platform::CopyToDisk does.
    bool CopyFile(int to, std::optional<platform::WriteFault> &fault);
    // Who is told of a write refused (the refusal is then thrown, kind Damaged or Busy).
    void OnWriteRefused(WriteRefused tell);
    QString Path() const;
    // Whether the system refuses this opening's writes: the file could be opened for reading
    // only (a file the user may not write, a disk mounted read-only), or its folder refuses the
    // journal every write makes beside it. Each write is then refused (OnWriteRefused).
    bool RefusesWriting() const;

    // Holds a row of `table` with `values` (field, value; the other fields their defaults) for
    // as long as this opening lasts, in memory, the file untouched: every cursor on the table
    // reads the file's rows and that one. For the row an opening adds to a file that refuses
    // writing (RefusesWriting): the program reads it as it would the written one, and a write
    // to it is refused as every write of this opening is.
    void HoldRowInMemory(const QString &table, const QList<std::pair<QString, QVariant>> &values);

    // Table definitions, in the order the tables were created.
    QStringList TableNames() const;
    bool HasTable(const QString &name) const;    // without regard to case
    TableDef Table(const QString &name) const;   // fields and indexes as declared

    void CreateTable(const TableDef &table);                      // with its indexes
    void AddField(const QString &table, const FieldDef &field);   // after the others
    void DropField(const QString &table, const QString &field);   // fails while indexed
    // Rewrites the table with these fields, all of which it has (their kind, size and default
    // may change; the fields it has beyond them are lost). Rows and bookmarks stay; the
    // table's indexes go: create them again afterwards.
    void RebuildTable(const QString &table, const QList<FieldDef> &fields);
    void CreateIndex(const QString &table, const IndexDef &index);
    void DropIndex(const QString &table, const QString &index);

    // Transactions: nested calls are savepoints inside the outer one.
    void BeginTrans();
    // When the outer commit reports an error, what the file holds is read back: a transaction
    // the file kept (the error came after it was written) returns normally; one it did not keep
    // throws DbError, every write of it undone, no transaction left open. A nested commit that
    // throws leaves its transaction open for its Rollback, which leaves an act that a failure
    // ended still ended, the outer transactions open, until the outermost one ends.
    void CommitTrans();
    void Rollback();
    bool InTransaction() const;

    // A table cursor on the table, on its first row in natural order (no index set).
    std::unique_ptr<Recordset> OpenTable(const QString &name);

    // A test of UpdateWhere: field, comparison ("=", "<>", "<", "<=", ">" or ">="), value.
    struct Condition {
        QString field;
        QString op;
        QVariant value;
    };
    using Conditions = QList<Condition>;
    // Sets `values` (field, value) on every row of `table` that meets every condition of `all`
    // and, when `anyOf` is not empty, every condition of at least one of its groups: one
    // statement, every value bound, text compared as the indexes compare it. For writes of many
    // rows as one act, inside the caller's transaction. Returns the number of rows changed.
    qint64 UpdateWhere(const QString &table, const QList<std::pair<QString, QVariant>> &values,
                       const Conditions &all, const QList<Conditions> &anyOf = {});

    // Runs one statement that reads, `sql`, its parameters bound to `bound` (stored values:
    // whole numbers as qint64, texts), and gives each row's stored values to `row`, in order. For
    // what SQL computes in one pass over a table (grouped sums); everything else reads through
    // cursors.
    void Select(const QString &sql, const QVariantList &bound,
                const std::function<void(const QVariantList &row)> &row);
    // The same, each row read in place: for a pass over many rows, which then copies nothing it
    // does not keep.
    void SelectEach(const QString &sql, const QVariantList &bound,
                    const std::function<void(const SelectedRow &row)> &row);

private:
    explicit Database(std::shared_ptr<Connection> connection);
    std::shared_ptr<Connection> conn_;
};

// What the layer has done since the program started, for the tests and benchmarks: statements
// prepared (a seek, a move or a write of a shape already seen prepares none), walks started (a
// walk that goes on across writes to other tables is one), and row writes (update, add, delete)
// made outside any transaction (the program writes several rows as one act inside one).
struct DbCounters {
    quint64 prepared = 0;
    quint64 walks = 0;
    quint64 writesOutsideTransaction = 0;
};
DbCounters Counters();

// All-or-nothing for several writes: begins in the constructor, rolls back in the destructor
// unless Commit() was called. Nests inside an outer transaction.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void Commit();

private:
    Database &db_;
    bool done_ = false;
};

}   // namespace platform::db
