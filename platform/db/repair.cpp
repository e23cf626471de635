// Repair of a damaged database file: the program's own structure is built in a fresh file, the
// rows that still read whole are copied into it table by table, and only then does the fresh file
// take the damaged one's place, which is kept beside it. A step that fails stops the repair and
// leaves the files as they were.
#include "platform/db/repair.h"

#include "platform/db/collation.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/strict_reads.h"
#include "platform/db/values.h"

#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <limits>
#include <sqlite3.h>

namespace platform::db {

bool RepairReport::RowsLost() const
{
    for (const RepairedTable &t : tables) {
        if (t.rowsLost)
            return true;
    }
    return false;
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
            sqlite3_close_v2(db);
            throw DbError(QStringLiteral("cannot open %1: %2").arg(path, message),
                          KindOfResult(rc));
        }
        sqlite3_extended_result_codes(db, 1);
        RegisterCollation(db);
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
    sqlite3_stmt *s;
};

QString text(sqlite3_stmt *s, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, column)));
}

bool hasDatabaseHeader(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

// A table of the damaged file as it declares itself; fields the program cannot read are left out.
struct SourceTable {
    QString name;
    QList<FieldDef> fields;
};

// False when the file's list of tables cannot be read.
bool readSourceTables(Handle &src, QList<SourceTable> &out)
{
    Stmt tables(src.prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite!_%' "
        "ESCAPE '!' ORDER BY rowid")));
    if (!tables.s)
        return false;
    int rc;
    while ((rc = sqlite3_step(tables.s)) == SQLITE_ROW)
        out << SourceTable{text(tables.s, 0), {}};
    if (rc != SQLITE_DONE)
        return false;
    for (SourceTable &t : out) {
        Stmt columns(src.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?) "
                                                "ORDER BY cid")));
        if (!columns.s)
            continue;
        const QByteArray name = t.name.toUtf8();
        sqlite3_bind_text(columns.s, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(columns.s) == SQLITE_ROW) {
            const QString field = text(columns.s, 0);
            if (field == QLatin1String(RowIdColumn))
                continue;
            try {
                t.fields << FieldFromDeclared(field, text(columns.s, 1));
            } catch (const DbError &) {
                // A kind the program does not know: not a field it can keep.
            }
        }
    }
    return true;
}

template <typename T>
int indexOfName(const QList<T> &list, const QString &name)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The repaired file's tables: the program's own, each with any further field the damaged file
// gave it (and a text field as wide as the file had it), then the tables only the file has.
QList<TableDef> freshTables(const QList<TableDef> &own, const QList<SourceTable> &source)
{
    QList<TableDef> fresh = own;
    for (TableDef &t : fresh) {
        const int s = indexOfName(source, t.name);
        if (s < 0)
            continue;
        for (const FieldDef &f : source[s].fields) {
            const int i = t.FieldIndex(f.name);
            if (i < 0)
                t.fields << f;
            else if (t.fields[i].kind == FieldKind::Text && f.kind == FieldKind::Text
                     && t.fields[i].size > 0 && (f.size == 0 || f.size > t.fields[i].size))
                t.fields[i].size = f.size;
        }
    }
    for (const SourceTable &s : source) {
        if (indexOfName(own, s.name) < 0 && !s.fields.isEmpty())
            fresh << TableDef{s.name, s.fields, {}};
    }
    return fresh;
}

// The fields that identify a row of the table: its primary key, else its first index.
QStringList keyFields(const TableDef &table)
{
    for (const IndexDef &index : table.indexes) {
        if (index.primary)
            return index.fields;
    }
    return table.indexes.isEmpty() ? QStringList() : table.indexes.first().fields;
}

struct Copied {
    qint64 rows = 0;
    bool lost = false;
    bool unreadable = false;   // a stretch of the table could not be read at all
};

// Copies the rows of one table in row id order, keeping their row ids (the bookmarks). A row is
// copied only when it reads whole and its key fields hold values; where a stretch of the table
// cannot be read, the copy jumps ahead by a growing stride.
Copied copyRows(Handle &src, Handle &dst, const QString &sourceName, const TableDef &table)
{
    Copied copied;
    QStringList columns;
    for (const FieldDef &f : table.fields)
        columns << Quoted(f.name);
    const QStringList keys = keyFields(table);
    QList<int> keyColumns;
    for (const QString &k : keys)
        keyColumns << table.FieldIndex(k);

    // Only the columns the damaged table has: the others take their declared default.
    Stmt probe(src.prepare(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(Quoted(sourceName))));
    if (!probe.s) {
        copied.lost = copied.unreadable = true;
        return copied;
    }
    QList<int> present;
    for (int i = 0; i < table.fields.size(); ++i) {
        for (int c = 0; c < sqlite3_column_count(probe.s); ++c) {
            if (table.fields[i].name.compare(QString::fromUtf8(sqlite3_column_name(probe.s, c)),
                                             Qt::CaseInsensitive)
                == 0) {
                present << i;
                break;
            }
        }
    }
    QStringList selected, marks{QStringLiteral("?")};
    for (int i : present) {
        selected << columns[i];
        marks << QStringLiteral("?");
    }
    const QString rowId = Quoted(QLatin1String(RowIdColumn));
    Stmt read(src.prepare(QStringLiteral("SELECT rowid%1 FROM %2 WHERE rowid > ? ORDER BY rowid")
                              .arg(selected.isEmpty()
                                       ? QString()
                                       : QStringLiteral(", ") + selected.join(QStringLiteral(", ")),
                                   Quoted(sourceName))));
    Stmt insert(dst.prepare(QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
                                .arg(Quoted(table.name),
                                     (QStringList{rowId} + selected).join(QStringLiteral(", ")),
                                     marks.join(QStringLiteral(", ")))));
    if (!read.s || !insert.s) {
        if (!insert.s)
            throw RepairFailure(RepairStep::Rebuild,
                                QStringLiteral("cannot fill %1").arg(table.name));
        copied.lost = copied.unreadable = true;
        return copied;
    }

    auto readsWhole = [&] {
        bool anyValue = false;
        for (int p = 0; p < present.size(); ++p) {
            const bool null = sqlite3_column_type(read.s, p + 1) == SQLITE_NULL;
            anyValue = anyValue || !null;
            if (null && keyColumns.contains(present[p]))
                return false;
        }
        // A key field the damaged table lacks altogether reads Null too.
        for (int k : keyColumns) {
            if (!present.contains(k))
                return false;
        }
        return anyValue || present.isEmpty();
    };

    qint64 from = std::numeric_limits<qint64>::min();
    qint64 stride = 1;
    for (int failures = 0; failures < 64;) {
        sqlite3_reset(read.s);
        sqlite3_bind_int64(read.s, 1, from);
        int rc;
        bool any = false;
        while ((rc = sqlite3_step(read.s)) == SQLITE_ROW) {
            any = true;
            from = sqlite3_column_int64(read.s, 0);
            if (!readsWhole()) {
                copied.lost = true;
                continue;
            }
            sqlite3_reset(insert.s);
            for (int c = 0; c <= present.size(); ++c)
                sqlite3_bind_value(insert.s, c + 1, sqlite3_column_value(read.s, c));
            if (const int step = sqlite3_step(insert.s); step != SQLITE_DONE)
                throw RebuildFailure(
                    QStringLiteral("cannot copy a row of %1: %2")
                        .arg(table.name, QString::fromUtf8(sqlite3_errmsg(dst.db))),
                    KindOfFailure(dst.db, step));
            if (sqlite3_changes(dst.db) == 1)
                ++copied.rows;
            else
                copied.lost = true;   // a duplicate key
        }
        if (rc == SQLITE_DONE)
            break;
        copied.lost = copied.unreadable = true;
        // The step over unreadable rows doubles, up to the largest a row number allows.
        constexpr qint64 largestStride = std::numeric_limits<qint64>::max();
        stride = any ? 1 : stride > largestStride / 2 ? largestStride : stride * 2;
        ++failures;
        if (from > std::numeric_limits<qint64>::max() - stride)
            break;
        from += stride;
    }
    return copied;
}

// Builds the fresh file and copies into it what can be read of the damaged one.
RepairReport rebuild(const QString &nativePath, const QString &freshPath,
                     const QList<TableDef> &own)
{
    Handle src(nativePath, SQLITE_OPEN_READWRITE, StrictReadsVfs());
    src.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
    if (src.exec(QStringLiteral("BEGIN EXCLUSIVE")) == SQLITE_BUSY)
        throw DbError(QStringLiteral("%1 is in use").arg(nativePath), DbErrorKind::Busy);
    src.exec(QStringLiteral("COMMIT"));
    // Lets the engine go on past a schema it finds odd: the definitions are only read here.
    src.exec(QStringLiteral("PRAGMA writable_schema=ON"));

    QList<SourceTable> source;
    if (!readSourceTables(src, source))
        throw RepairFailure(RepairStep::NothingRecovered,
                            QStringLiteral("%1: its tables cannot be read").arg(nativePath));
    const QList<TableDef> tables = freshTables(own, source);
    try {
        Database::Create(freshPath, tables)->Close();
    } catch (const DbError &e) {
        throw RebuildFailure(QString::fromUtf8(e.what()), e.kind);
    }

    RepairReport report;
    Handle dst(freshPath, SQLITE_OPEN_READWRITE);
    // Held as the program holds its files: the journal stays open between its uses, and so
    // keeps the system's cause of a sync it failed (a full disk, say) for the message.
    dst.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
    if (const int rc = dst.exec(QStringLiteral("BEGIN")); rc != SQLITE_OK)
        throw RebuildFailure(QStringLiteral("cannot write %1").arg(freshPath),
                             KindOfFailure(dst.db, rc));
    qint64 total = 0;
    bool unreadable = false;
    for (const TableDef &t : tables) {
        RepairedTable done{t.name, 0, false};
        const int s = indexOfName(source, t.name);
        if (s < 0) {
            done.rowsLost = true;
        } else {
            const Copied copied = copyRows(src, dst, source[s].name, t);
            done.recovered = copied.rows;
            done.rowsLost = copied.lost;
            unreadable = unreadable || copied.unreadable;
        }
        total += done.recovered;
        report.tables << done;
    }
    // A sound file with no rows is repaired (its missing tables made); one whose tables cannot
    // be read and that gives no row has nothing to give back.
    if (total == 0 && unreadable)
        throw RepairFailure(RepairStep::NothingRecovered,
                            QStringLiteral("%1: no row could be read").arg(nativePath));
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

// The damaged file and every journal it left go aside together (a journal left beside the new
// file would be played back into it), then the fresh file takes its place. On a failure every
// move made so far is undone.
void putInPlace(const QString &path, const QString &fresh, const QString &damaged)
{
    QList<QPair<QString, QString>> moved;
    auto fail = [&](RepairStep step, const QString &what) {
        for (auto it = moved.crbegin(); it != moved.crend(); ++it)
            QFile::rename(it->second, it->first);
        QFile::remove(fresh);
        throw RepairFailure(step, QStringLiteral("%1: %2").arg(path, what));
    };
    for (const char *suffix : {"-journal", "-wal", "-shm"}) {
        const QString journal = path + QLatin1String(suffix);
        if (!QFileInfo::exists(journal))
            continue;
        if (!QFile::rename(journal, damaged + QLatin1String(suffix)))
            fail(RepairStep::SetAside, QStringLiteral("cannot set %1 aside").arg(journal));
        moved.append({journal, damaged + QLatin1String(suffix)});
    }
    if (!QFile::rename(path, damaged))
        fail(RepairStep::SetAside, QStringLiteral("cannot set the damaged file aside"));
    moved.append({path, damaged});
    if (!QFile::rename(fresh, path))
        fail(RepairStep::PutInPlace, QStringLiteral("cannot put the repaired file in place"));
}

}   // namespace

RepairReport RepairDatabase(const QString &nativePath, const QList<TableDef> &tables,
                            const std::function<void(const QString &)> &finish)
{
    if (!QFileInfo::exists(nativePath))
        throw DbError(QStringLiteral("no database file %1").arg(nativePath));
    if (!hasDatabaseHeader(nativePath))
        throw RepairFailure(RepairStep::NothingRecovered,
                            QStringLiteral("%1 is not a database").arg(nativePath));
    const QString fresh = nativePath + QStringLiteral(".repair");
    QFile::remove(fresh);
    RepairReport report;
    try {
        report = rebuild(nativePath, fresh, tables);
        if (finish)
            finish(fresh);
    } catch (...) {
        QFile::remove(fresh);
        throw;
    }
    report.damagedPath = freeName(nativePath + QStringLiteral(".damaged"));
    putInPlace(nativePath, fresh, report.damagedPath);
    return report;
}

}   // namespace platform::db
