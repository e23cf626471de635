// Repair of a damaged database file: a sound file is rebuilt whole; a damaged one gives what can
// still be read, table by table and row by row, into a fresh file with the same definitions.
// What the user had is always kept beside the result.
#include "platform/db/database.h"

#include "platform/db/collation.h"
#include "platform/db/values.h"

#include <QFile>
#include <QFileInfo>
#include <limits>
#include <sqlite3.h>

namespace platform::db {

namespace {

class Handle {
public:
    Handle(const QString &path, int flags)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
            QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
            sqlite3_close_v2(db);
            throw DbError(QStringLiteral("cannot open %1: %2").arg(path, message));
        }
        sqlite3_extended_result_codes(db, 1);
        RegisterCollation(db);
    }
    ~Handle() { sqlite3_close_v2(db); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    bool exec(const QString &sql)
    {
        return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr)
               == SQLITE_OK;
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

bool hasDatabaseHeader(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

bool passesIntegrityCheck(Handle &src)
{
    sqlite3_stmt *s = src.prepare(QStringLiteral("PRAGMA integrity_check(1)"));
    if (!s)
        return false;
    bool ok = sqlite3_step(s) == SQLITE_ROW
              && QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)))
                     == "ok";
    sqlite3_finalize(s);
    return ok;
}

struct SchemaEntry {
    QString type;
    QString name;
    QString sql;
};

// Copies the rows of one table in row id order; a row that cannot be read is skipped, and when
// a whole region cannot be read, the copy jumps ahead by a growing stride.
void copyRows(Handle &src, Handle &dst, const QString &table)
{
    const QString q = Quoted(table);
    sqlite3_stmt *probe = dst.prepare(QStringLiteral("SELECT * FROM %1").arg(q));
    if (!probe)
        return;
    const int columns = sqlite3_column_count(probe);
    sqlite3_finalize(probe);
    QStringList marks(columns, QStringLiteral("?"));
    sqlite3_stmt *insert = dst.prepare(QStringLiteral("INSERT OR IGNORE INTO %1 VALUES (%2)")
                                           .arg(q, marks.join(QStringLiteral(", "))));
    sqlite3_stmt *read = src.prepare(
        QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid > ? ORDER BY rowid").arg(q));
    if (!insert || !read) {
        sqlite3_finalize(insert);
        sqlite3_finalize(read);
        return;
    }
    qint64 from = std::numeric_limits<qint64>::min();
    qint64 stride = 1;
    for (int failures = 0; failures < 64;) {
        sqlite3_reset(read);
        sqlite3_bind_int64(read, 1, from);
        int rc;
        bool any = false;
        while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
            any = true;
            from = sqlite3_column_int64(read, 0);
            sqlite3_reset(insert);
            for (int c = 0; c < columns; ++c)
                sqlite3_bind_value(insert, c + 1, sqlite3_column_value(read, c + 1));
            sqlite3_step(insert);
        }
        if (rc == SQLITE_DONE)
            break;
        if (any)
            stride = 1;
        else
            stride *= 2;
        ++failures;
        if (from > std::numeric_limits<qint64>::max() - stride)
            break;
        from += stride;
    }
    sqlite3_finalize(read);
    sqlite3_finalize(insert);
}

// Rebuilds what can be read into the fresh file; false when not one table could be read.
bool recover(Handle &src, const QString &freshPath)
{
    // Lets the engine read a file shorter than its header says, as a cut copy is.
    src.exec(QStringLiteral("PRAGMA writable_schema=ON"));
    QList<SchemaEntry> schema;
    sqlite3_stmt *s = src.prepare(QStringLiteral(
        "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid"));
    if (!s)
        return false;
    while (sqlite3_step(s) == SQLITE_ROW) {
        SchemaEntry e;
        e.type = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        e.name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 1)));
        e.sql = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 2)));
        if (!e.name.startsWith(QLatin1String("sqlite_")))
            schema << e;
    }
    sqlite3_finalize(s);

    Handle dst(freshPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    dst.exec(QStringLiteral("BEGIN"));
    int tables = 0;
    for (const SchemaEntry &e : schema) {
        if (e.type != QLatin1String("table") || !dst.exec(e.sql))
            continue;
        ++tables;
        copyRows(src, dst, e.name);
    }
    for (const SchemaEntry &e : schema) {
        if (e.type == QLatin1String("index"))
            dst.exec(e.sql);
    }
    return dst.exec(QStringLiteral("COMMIT")) && tables > 0;
}

QString freeName(const QString &base)
{
    QString name = base;
    for (int i = 1; QFileInfo::exists(name); ++i)
        name = base + QLatin1Char('.') + QString::number(i);
    return name;
}

} // namespace

void Database::Repair(const QString &nativePath)
{
    if (!QFileInfo::exists(nativePath))
        throw DbError(QStringLiteral("no database file %1").arg(nativePath));
    if (!hasDatabaseHeader(nativePath))
        throw DbError(QStringLiteral("%1 is not a database").arg(nativePath));
    const QString fresh = nativePath + QStringLiteral(".repair");
    QFile::remove(fresh);
    {
        Handle src(nativePath, SQLITE_OPEN_READWRITE);
        src.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
        if (sqlite3_exec(src.db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_BUSY)
            throw DbError(QStringLiteral("%1 is in use").arg(nativePath));
        src.exec(QStringLiteral("COMMIT"));
        bool rebuilt = false;
        if (passesIntegrityCheck(src)) {
            sqlite3_stmt *v = src.prepare(QStringLiteral("VACUUM INTO ?"));
            if (v) {
                QByteArray target = fresh.toUtf8();
                sqlite3_bind_text(v, 1, target.constData(), int(target.size()),
                                  SQLITE_TRANSIENT);
                rebuilt = sqlite3_step(v) == SQLITE_DONE;
                sqlite3_finalize(v);
            }
            if (!rebuilt)
                QFile::remove(fresh);
        }
        if (!rebuilt && !recover(src, fresh)) {
            QFile::remove(fresh);
            throw DbError(QStringLiteral("%1: nothing could be recovered").arg(nativePath));
        }
    }
    // The damaged file and any journal it left go aside together: a journal left beside the
    // new file would be played back into it.
    const QString damaged = freeName(nativePath + QStringLiteral(".damaged"));
    const QString journal = nativePath + QStringLiteral("-journal");
    if (!QFile::rename(nativePath, damaged)) {
        QFile::remove(fresh);
        throw DbError(QStringLiteral("%1: cannot set the damaged file aside").arg(nativePath));
    }
    if (QFileInfo::exists(journal))
        QFile::rename(journal, damaged + QStringLiteral("-journal"));
    if (!QFile::rename(fresh, nativePath))
        throw DbError(QStringLiteral("%1: cannot put the repaired file in place")
                          .arg(nativePath));
}

} // namespace platform::db
