/*
 * Wraps the SQLite engine for the repair. Handle opens a connection with extended result codes,
 * the program's collation and zeroing of freed content, and closes it on failure or destruction.
 * prepare gives a statement or null. bind and storedValue move page values into and out of
 * statements without copying their bytes, and columnList builds the column names those statements
 * use.
 */
#include "platform/repair/repair_handle.h"

#include "platform/db/collation.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/secure_delete.h"
#include "platform/db/values.h"

#include <cerrno>

namespace platform::db::repairing {

// The fresh file could not be written: of the disk's kind when the disk refused it.
RepairFailure RebuildFailure(const QString &message, DbErrorKind kind)
{
    // Only a full disk or an I/O error keeps its own kind; every other refusal is reported as
    // Damaged.
    const bool disk = kind == DbErrorKind::DiskFull || kind == DbErrorKind::IoError;
    return RepairFailure(RepairStep::Rebuild, message, disk ? kind : DbErrorKind::Damaged);
}

Handle::Handle(const QString &path, int flags, const char *vfs)
{
    if (const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, vfs);
        rc != SQLITE_OK) {
        // The engine may give no handle at all (when it cannot allocate one), and then there is no
        // message.
        QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        // A file the disk could not open for an I/O error could not be read.
        const DbErrorKind kind = db && (flags & SQLITE_OPEN_CREATE) == 0
                                         && sqlite3_system_errno(db) == EIO
                                     ? DbErrorKind::ReadError
                                     : KindOfResult(rc);
        // The destructor does not run when the constructor throws, so the handle is closed here.
        sqlite3_close_v2(db);
        throw DbError(QStringLiteral("cannot open %1: %2").arg(path, message), kind);
    }
    sqlite3_extended_result_codes(db, 1);
    RegisterCollation(db);
    ZeroFreedContent(db);
}

sqlite3_stmt *Handle::prepare(const QString &sql)
{
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK) {
        // Finalizing a null statement does nothing, so this is harmless when prepare gave none;
        // the caller must check for null.
        sqlite3_finalize(s);
        return nullptr;
    }
    return s;
}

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
        // SQLITE_STATIC makes the engine keep the pointer without copying, so the page bytes must
        // outlive the statement's step.
        sqlite3_bind_text(s, at, v.bytes, v.size, SQLITE_STATIC);
        break;
    case pages::Value::Blob:
        sqlite3_bind_blob(s, at, v.bytes, v.size, SQLITE_STATIC);
        break;
    }
}

QString columnList(const QStringList &fields, bool rowId)
{
    QStringList columns;
    if (rowId)
        columns << Quoted(QLatin1String(RowIdColumn));
    for (const QString &f : fields)
        columns << Quoted(f);
    return columns.join(QStringLiteral(", "));
}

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
    // A NULL column leaves v as it was constructed.
    default:
        break;
    }
    return v;
}

}   // namespace platform::db::repairing
