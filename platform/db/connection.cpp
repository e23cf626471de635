#include "platform/db/connection.h"

#include "platform/db/collation.h"
#include "platform/db/cursor_impl.h"
#include "platform/db/damage_mark.h"
#include "platform/db/database.h"
#include "platform/db/disk_refusal.h"
#include "platform/db/file_creation.h"
#include "platform/db/file_identity.h"
#include "platform/db/secure_delete.h"
#include "platform/db/values.h"
#include "platform/system/hooks.h"
#include "platform/system/write_back.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace platform::db {
namespace {

// How long a write waits for another program that reads the file (the sqlite3 shell, say) to let
// go of it: a short read lets go in a moment, a long one makes the caller hear the file is busy.
constexpr int ReaderWaitMs = 3000;

// The engine keeps no count of the memory it takes: nothing reads it, and keeping it takes a lock
// that every connection shares on each of the engine's allocations (a repair makes millions).
// Set as the library is loaded, before the engine's first use, when it can still be set.
[[maybe_unused]] const bool MemoryNotCounted = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0)
                                               == SQLITE_OK;

// The connections open in this process, closed by the end of the program. Never destroyed, as
// connections held by static objects close after the other statics have gone.
std::vector<Connection *> &openConnections()
{
    static auto *open = new std::vector<Connection *>;
    return *open;
}

void closeAllAtEnd()
{
    static const bool registered = [] {
        platform::AtProgramEnd([] {
            for (Connection *c : std::vector<Connection *>(openConnections()))
                c->close();
        });
        return true;
    }();
    (void)registered;
}

}   // namespace

Connection *HolderOf(const QString &nativePath)
{
    const auto file = IdentityOf(nativePath);
    if (!file)
        return nullptr;
    for (Connection *c : openConnections())
        if (c->isOpen() && IdentityOf(c->path()) == file)
            return c;
    return nullptr;
}

DbErrorKind KindOfResult(int sqliteCode, int systemError)
{
    switch (sqliteCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DbErrorKind::Busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return DbErrorKind::Damaged;
    case SQLITE_CONSTRAINT:
        return DbErrorKind::Constraint;
    case SQLITE_FULL:
        return DbErrorKind::DiskFull;
    case SQLITE_CANTOPEN:
        // At a write, the journal that could not be created: the system's error tells why.
        if (systemError == 0)
            return DbErrorKind::Other;
        return KindOf(platform::WriteFaultOf(systemError));
    case SQLITE_IOERR:
        // A page the disk could not read back, or read short in the middle of the file: the
        // disk is at fault, not the file, and reading again may find it whole.
        if (sqliteCode == SQLITE_IOERR_READ || sqliteCode == SQLITE_IOERR_SHORT_READ
            || sqliteCode == SQLITE_IOERR_CORRUPTFS)
            return DbErrorKind::ReadError;
        // The engine reports a sync or write the system refused for want of room as an I/O
        // error; the system's error number tells a full disk.
        return platform::WriteFaultOf(systemError) == platform::WriteFault::DiskFull
                   ? DbErrorKind::DiskFull
                   : DbErrorKind::IoError;
    default:
        return DbErrorKind::Other;
    }
}

DbErrorKind KindOfFailure(sqlite3 *db, int sqliteCode)
{
    if (!db)
        return KindOfResult(sqliteCode);
    // A journal that could not be created: no file kept the error. The engine's record holds
    // that of its read-only try after the creation failed; the creation's own is kept apart.
    if ((sqliteCode & 0xff) == SQLITE_CANTOPEN) {
        const int created = TakeCreationError();
        return KindOfResult(sqliteCode, created != 0 ? created : sqlite3_system_errno(db));
    }
    if ((sqliteCode & 0xff) != SQLITE_IOERR)
        return KindOfResult(sqliteCode);
    // The system's error number of a sync failed at a commit is kept only by the file whose
    // sync failed (the database file), which keeps it until its next failure; the engine's own
    // record (sqlite3_system_errno) misses it and may hold an older failure's.
    // A sync of the rollback journal refused for want of room is kept by the journal's file in
    // the same way (the journal stays open under the exclusive lock); the engine's record is
    // the last resort, as the calls of the rollback may have overwritten it.
    int systemError = 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &systemError);
    if (systemError == 0) {
        sqlite3_file *journal = nullptr;
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal) == SQLITE_OK
            && journal && journal->pMethods)
            journal->pMethods->xFileControl(journal, SQLITE_FCNTL_LAST_ERRNO, &systemError);
    }
    if (systemError == 0)
        systemError = sqlite3_system_errno(db);
    return KindOfResult(sqliteCode, systemError);
}

DbErrorKind KindOfCheckAnswer(const QString &answer)
{
    // The engine's words for a page of a tree it could not get: "unable to get the page. error
    // code=266".
    static const QRegularExpression unreadPage(QStringLiteral("error code=(\\d+)"));
    const QRegularExpressionMatch match = unreadPage.match(answer);
    if (match.hasMatch() && (match.captured(1).toInt() & 0xff) == SQLITE_IOERR)
        return DbErrorKind::ReadError;
    // Its words, without the code, for a page of a chain (a value's overflow pages, the free
    // pages) it could not get: the number was checked within the file before, so only the disk
    // failed it.
    if (answer.contains(QLatin1String("failed to get page")))
        return DbErrorKind::ReadError;
    return DbErrorKind::Damaged;
}

DbCounters &MutableCounters()
{
    static DbCounters counters;
    return counters;
}

DbCounters Counters()
{
    return MutableCounters();
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        release();
        conn_ = other.conn_;
        sql_ = std::move(other.sql_);
        stmt_ = other.stmt_;
        other.stmt_ = nullptr;
        other.conn_ = nullptr;
    }
    return *this;
}

void Statement::bind(int param, const QVariant &stored)
{
    BindStored(stmt_, param, stored);
}

bool Statement::step()
{
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3 *db = sqlite3_db_handle(stmt_);
    const QString message = QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(" [") + sql_
                            + QLatin1Char(']');
    const DbErrorKind kind = conn_->kindOfFailure(rc);
    sqlite3_reset(stmt_);
    // May give this very statement back to its pool (a walk's): nothing of it is used after.
    conn_->afterFailure(kind, message);
    throw DbError(message, kind);
}

void Statement::run()
{
    while (step()) {
    }
}

void Statement::release()
{
    if (stmt_) {
        conn_->giveBack(sql_, stmt_);
        stmt_ = nullptr;
    }
}

Connection::Connection(const QString &path, bool create, CheckNews checkLater, bool checkedAlone,
                       SoundFileQuery alsoAsk)
    : path_(path)
{
    const bool exists = QFileInfo::exists(path);
    if (!create && !exists)
        throw DbError(QStringLiteral("no database file %1").arg(path));
    if (create && exists)
        throw DbError(QStringLiteral("database file %1 exists already").arg(path));
    // The engine takes a file of no more than one byte for an empty database and writes one into
    // it as it locks it: such a file is no database of the program's, and is left as it is.
    if (!create && QFileInfo(path).size() <= 1) {
        DbError error(QStringLiteral("database file %1 holds nothing").arg(path),
                      DbErrorKind::Damaged);
        error.file = path;
        throw error;
    }
    // A connection is used by the one thread that opened it: SQLite need not lock it on every
    // call (each read of a column of a walk's row took and released a lock).
    WatchFileCreations();
    // The opening's own failure in full (a header the disk could not read is a read error, not
    // an I/O error of any kind).
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE
                | (create ? SQLITE_OPEN_CREATE : 0);
    if (const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr);
        rc != SQLITE_OK) {
        QString message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
        // A file that could not be created for want of room (or of an inode) is the disk's; one
        // the disk could not open for an I/O error could not be read.
        DbErrorKind kind = create ? KindOfFailure(db_, rc) : KindOfResult(rc);
        if (!create && db_ && sqlite3_system_errno(db_) == EIO)
            kind = DbErrorKind::ReadError;
        sqlite3_close_v2(db_);
        db_ = nullptr;
        if (!create)
            kind = BelievedKind(kind, path);
        DbError error(QStringLiteral("cannot open %1: %2").arg(path, message), kind);
        error.file = path;
        throw error;
    }
    try {
        sqlite3_extended_result_codes(db_, 1);
        RegisterCollation(db_);
        if (const int rc = ZeroFreedContent(db_); rc != SQLITE_OK)
            throw DbError(QStringLiteral("cannot open %1: %2")
                              .arg(path, QString::fromUtf8(sqlite3_errmsg(db_))),
                          KindOfResult(rc));
        // A file checked and closed again has each page read once: the engine's small cache
        // does, and spares the memory a large one takes from the system anew at each check
        // (three times the quick check's own time for a big file, while the program's own
        // connection holds its cache).
        exec(checkedAlone ? QStringLiteral("PRAGMA cache_size=-2000")
                          : QStringLiteral("PRAGMA cache_size=-32000"));
        // Every committed transaction survives a killed process and a power cut: the rollback
        // journal is synced before the file is written, the file before the commit is marked.
        // Under the exclusive lock the journal is kept and its header zeroed (and synced) at
        // each commit rather than deleted, so no folder sync is needed for that mark.
        exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        exec(QStringLiteral("PRAGMA synchronous=FULL"));
        // A file that an earlier check found damaged is checked in full at once, and so goes
        // to the repair.
        if (create || !checkLater || IsMarkedDamaged(path)) {
            lockWholly();
            if (!create)
                checkSoundInFull();
        } else {
            lockForCheckLater();
            checkSound("PRAGMA quick_check(1)");
            check_ = std::make_unique<BackgroundCheck>(path, keptDescriptor(),
                                                       std::move(checkLater), std::move(alsoAsk));
            if (!check_->Reading()) {
                check_.reset();
                checkSoundInFull();
            }
        }
        sqlite3_busy_timeout(db_, ReaderWaitMs);
    } catch (DbError &e) {
        close();
        e.file = path;
        throw;
    } catch (...) {
        close();
        throw;
    }
    closeAllAtEnd();
    openConnections().push_back(this);
}

Connection::~Connection()
{
    close();
}

// Take the lock at once, for as long as the file is open: another process opening the file now
// fails instead of writing beside us.
void Connection::lockWholly()
{
    exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
    if (sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(QStringLiteral("cannot lock %1").arg(path_));
    exec(QStringLiteral("COMMIT"));
    // A file the system does not let be written has each write refused (readyToWrite).
    writable_ = !refusesWriting();
}

// The same proof that no other process has the file, but the lock kept from then on is a shared
// one, so that the checking worker's own connection can read beside this one: a read left
// running holds the shared lock while the exclusive one is taken and let go, and it is kept once
// the locking mode is exclusive again. The first write takes the exclusive lock for good; it
// waits for the check to end (readyToWrite). Another process can at most read the file
// meanwhile.
void Connection::lockForCheckLater()
{
    Statement keep = prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE 0"));
    keep.step();
    if (sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(QStringLiteral("cannot lock %1").arg(path_));
    exec(QStringLiteral("COMMIT"));
    exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
}

void Connection::readyToWrite()
{
    if (writable_)
        return;
    handle();
    // The checking worker shares the file with us: its end comes first. Anything else holding the
    // file is another process, at most reading it (we hold a shared lock).
    if (check_ && check_->Wait())
        refuse(WriteRefusal::Damaged, QStringLiteral("database %1 found damaged while open"));
    if (refusesWriting())
        refuse(WriteRefusal::WriteProtected, QStringLiteral("database %1 may not be written"));
    // Taken with no transaction of ours open, so that nothing is written when it cannot be.
    if (sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (KindOfResult(sqlite3_extended_errcode(db_)) == DbErrorKind::Busy)
            refuse(WriteRefusal::ReadElsewhere,
                   QStringLiteral("database %1 still read by another process"));
        fail(QStringLiteral("cannot lock %1 for writing").arg(path_));
    }
    exec(QStringLiteral("COMMIT"));
    writable_ = true;
}

bool Connection::refusesWriting() const
{
    sqlite3 *db = handle();
    if (sqlite3_db_readonly(db, "main") == 1)
        return true;
    sqlite3_vfs *vfs = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_VFS_POINTER, &vfs) != SQLITE_OK || !vfs)
        return false;
    const QByteArray folder = QFile::encodeName(QFileInfo(path_).absolutePath());
    int writable = 1;
    return vfs->xAccess(vfs, folder.constData(), SQLITE_ACCESS_READWRITE, &writable) == SQLITE_OK
           && writable == 0;
}

void Connection::refuse(WriteRefusal why, const QString &what)
{
    const DbErrorKind kind = why == WriteRefusal::Damaged          ? DbErrorKind::Damaged
                             : why == WriteRefusal::WriteProtected ? DbErrorKind::Other
                                                                   : DbErrorKind::Busy;
    DbError refused(what.arg(path_), kind);
    if (writeRefused) {
        if (why == WriteRefusal::Damaged && check_ && check_->TakeNews())
            why = WriteRefusal::FoundDamaged;
        writeRefused(path_, why);
        refused.refusalTold = true;
    }
    throw refused;
}

void Connection::waitForCheck()
{
    if (check_)
        check_->Wait();
}

// The engine's check (quick or full); the file is damaged unless it says "ok". The full check is
// the one that sees an index that lost entries, on which a seek misses a row that exists.
void Connection::checkSound(const char *pragma)
{
    Statement check = prepare(QLatin1String(pragma));
    const QString answer = check.step() ? QString::fromUtf8(
                               reinterpret_cast<const char *>(sqlite3_column_text(check.get(), 0)))
                                        : QString();
    if (answer == QLatin1String("ok"))
        return;
    DbErrorKind kind = KindOfCheckAnswer(answer);
    if (kind == DbErrorKind::Damaged)
        kind = BelievedKind(kind, path_, keptDescriptor());
    throw DbError(QStringLiteral("database %1 is damaged: %2").arg(path_, answer), kind);
}

// The full check at the opening; a file it finds sound loses the mark of an earlier damage.
void Connection::checkSoundInFull()
{
    checkSound("PRAGMA integrity_check(1)");
    ForgetDamage(path_);
}

sqlite3 *Connection::handle() const
{
    if (!db_)
        throw DbError(QStringLiteral("database %1 is closed").arg(path_));
    return db_;
}

void Connection::close()
{
    if (!db_)
        return;
    check_.reset();
    std::erase(openConnections(), this);
    for (CursorImpl *c : std::vector<CursorImpl *>(cursors_))
        c->connectionClosing();
    for (auto &list : pool_) {
        for (sqlite3_stmt *s : list)
            sqlite3_finalize(s);
    }
    pool_.clear();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    if (kept_ >= 0) {
        ::close(kept_);
        kept_ = -1;
    }
    writable_ = false;
    depth = 0;
    ended_.reset();
    tables_.clear();
}

bool Connection::copyFile(int to, std::optional<platform::WriteFault> &fault)
{
    handle();
    if (depth > 0 || !sqlite3_get_autocommit(db_))
        throw DbError(QStringLiteral("database %1 copied inside a transaction").arg(path_));
    // A file that its full check found damaged is so whatever its copy's quick check finds.
    if (check_ && check_->Wait())
        throw DbError(QStringLiteral("database %1 found damaged while open").arg(path_),
                      DbErrorKind::Damaged);
    // A read first: a journal that a failed commit left is played back now, so that the file
    // holds whole transactions only; when it cannot be, the read throws why.
    Statement read = prepare(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    read.step();
    read.release();
    const int source = keptDescriptor();
    fault.reset();
    return source >= 0 && platform::CopyToDisk(source, to, fault);
}

int Connection::keptDescriptor()
{
    if (kept_ < 0 && db_)
        kept_ = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_CLOEXEC);
    return kept_;
}

DbErrorKind Connection::kindOfFailure(int sqliteCode)
{
    const DbErrorKind kind = KindOfFailure(db_, sqliteCode);
    return kind == DbErrorKind::Damaged ? BelievedKind(kind, path_, keptDescriptor()) : kind;
}

Statement Connection::prepare(const QString &sql)
{
    sqlite3 *db = handle();
    auto it = pool_.find(sql);
    if (it != pool_.end() && !it->empty()) {
        sqlite3_stmt *s = it->back();
        it->pop_back();
        return Statement(this, sql, s);
    }
    sqlite3_stmt *s = nullptr;
    QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v3(db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &s,
                           nullptr)
        != SQLITE_OK)
        fail(QStringLiteral("cannot prepare [%1]").arg(sql));
    ++MutableCounters().prepared;
    return Statement(this, sql, s);
}

void Connection::giveBack(const QString &sql, sqlite3_stmt *stmt)
{
    sqlite3_reset(stmt);
    if (!db_) {
        sqlite3_finalize(stmt);
        return;
    }
    pool_[sql].push_back(stmt);
}

void Connection::exec(const QString &sql)
{
    char *error = nullptr;
    if (const int rc = sqlite3_exec(handle(), sql.toUtf8().constData(), nullptr, nullptr, &error);
        rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(error) + QStringLiteral(" [") + sql
                                + QLatin1Char(']');
        sqlite3_free(error);
        const DbErrorKind kind = kindOfFailure(rc);
        afterFailure(kind, message);
        throw DbError(message, kind);
    }
}

void Connection::fail(const QString &what)
{
    const QString message = what + QStringLiteral(": ")
                            + (db_ ? QString::fromUtf8(sqlite3_errmsg(db_))
                                   : QStringLiteral("closed"));
    const DbErrorKind kind = db_ ? kindOfFailure(sqlite3_extended_errcode(db_))
                                 : DbErrorKind::Other;
    afterFailure(kind, message);
    throw DbError(message, kind);
}

void Connection::afterFailure(DbErrorKind kind, const QString &why)
{
    if (!db_ || ended_)
        return;
    if (depth == 0) {
        // The engine leaves the error state of a refused write only once no statement holds
        // a page: every walk ends, and starts again from its row at its next move.
        if (kind == DbErrorKind::IoError || kind == DbErrorKind::DiskFull)
            beforeChangeAll();
        return;
    }
    if (!sqlite3_get_autocommit(db_))
        return;
    ended_ = Ended{kind, why};
    // What the cursors read or hold may be rows the engine has just undone.
    beforeChangeAll();
    schemaChanged();
}

void Connection::throwIfEnded() const
{
    if (ended_)
        throw DbError(QStringLiteral("the transaction was ended by an earlier failure: ")
                          + ended_->why,
                      ended_->kind);
}

TableClock *Connection::clock(const QString &table)
{
    std::unique_ptr<TableClock> &c = clocks_[table.toLower()];
    if (!c)
        c = std::make_unique<TableClock>();
    return c.get();
}

void Connection::beforeWrite(TableClock *table)
{
    throwIfEnded();
    readyToWrite();
    for (CursorImpl *c : cursors_) {
        if (c->clock == table)
            c->beforeWrite();
    }
    ++table->count;
    if (depth == 0)
        ++MutableCounters().writesOutsideTransaction;
}

void Connection::beforeChangeAll()
{
    handle();
    for (CursorImpl *c : cursors_)
        c->beforeWrite();
    for (auto &entry : clocks_)
        ++entry.second->count;
}

void Connection::attach(CursorImpl *cursor)
{
    cursors_.push_back(cursor);
}

void Connection::detach(CursorImpl *cursor)
{
    cursors_.erase(std::remove(cursors_.begin(), cursors_.end(), cursor), cursors_.end());
}

void Connection::schemaChanged()
{
    tables_.clear();
}

void Connection::alter(const QString &sql)
{
    throwIfEnded();
    readyToWrite();
    beforeChangeAll();
    exec(sql);
    schemaChanged();
}

QStringList Connection::tableNames()
{
    Statement s = prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite!_%' "
        "ESCAPE '!' ORDER BY rowid"));
    QStringList names;
    while (s.step())
        names << ColumnStored(s.get(), 0).toString();
    return names;
}

const TableDef &Connection::table(const QString &name)
{
    const QString key = name.toLower();
    auto it = tables_.constFind(key);
    if (it != tables_.constEnd())
        return *it;

    TableDef def;
    Statement s = prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"));
    s.bind(1, name);
    if (!s.step())
        throw DbError(QStringLiteral("no table %1 in %2").arg(name, path_));
    def.name = ColumnStored(s.get(), 0).toString();
    s.release();

    Statement f = prepare(QStringLiteral("SELECT name, type, dflt_value"
                                         " FROM pragma_table_info(?) ORDER BY cid"));
    f.bind(1, def.name);
    while (f.step()) {
        const QString field = ColumnStored(f.get(), 0).toString();
        if (field == QLatin1String(RowIdColumn))
            continue;
        def.fields << FieldFromDeclared(field, ColumnStored(f.get(), 1).toString(),
                                        ColumnStored(f.get(), 2).toString());
    }
    f.release();

    Statement ix = prepare(
        QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='index' AND tbl_name=? "
                       "AND sql IS NOT NULL ORDER BY rowid"));
    ix.bind(1, def.name);
    while (ix.step()) {
        IndexDef index;
        index.name = ColumnStored(ix.get(), 0).toString();
        const QString sql = ColumnStored(ix.get(), 1).toString();
        index.unique = sql.startsWith(QLatin1String("CREATE UNIQUE"), Qt::CaseInsensitive);
        index.primary = sql.contains(QLatin1String("/*primary*/"));
        def.indexes << index;
    }
    ix.release();
    for (IndexDef &index : def.indexes) {
        Statement k = prepare(QStringLiteral("SELECT name FROM pragma_index_info(?)"
                                             " ORDER BY seqno"));
        k.bind(1, index.name);
        while (k.step())
            index.fields << ColumnStored(k.get(), 0).toString();
    }
    return *tables_.insert(key, def);
}

}   // namespace platform::db
