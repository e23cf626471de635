// The engine handle and statements the repair works with: it reads a file the cursors must not,
// and writes rows into the fresh file as they were stored.
#pragma once

#include "platform/repair/file_pages.h"
#include "platform/repair/repair_report.h"

#include <QString>
#include <QStringList>
#include <sqlite3.h>

namespace platform::db::repairing {

// The fresh file could not be written: of the disk's kind when the disk refused it.
RepairFailure RebuildFailure(const QString &message, DbErrorKind kind);

// A bare engine handle: the repair reads a file the cursors must not, and writes rows as stored.
class Handle {
public:
    Handle(const QString &path, int flags, const char *vfs = nullptr);
    ~Handle() { sqlite3_close_v2(db); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    int exec(const QString &sql)
    {
        return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    }
    sqlite3_stmt *prepare(const QString &sql);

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

// Binds a value as read on a page.
void bind(sqlite3_stmt *s, int at, const pages::Value &v);

// The quoted names of `fields`, joined for a statement; the row id first with `rowId`.
QString columnList(const QStringList &fields, bool rowId);

// A column of the statement's current row as a value; its text or blob lives until the
// statement moves on.
pages::Value storedValue(sqlite3_stmt *s, int column);

}   // namespace platform::db::repairing
