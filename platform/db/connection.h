// The open SQLite file behind a Database and its cursors: prepared statements kept for reuse,
// the cursors to warn before a write, and a write counter that tells a cursor its copy of a row
// may be stale.
#pragma once

#include "platform/db/background_check.h"
#include "platform/db/definitions.h"
#include "platform/system/write_back.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db {

class Connection;
class CursorImpl;

// The kind of failure behind an SQLite result code (extended or not) and, for an I/O error or
// a file that could not be opened, the system's error number behind it (sqlite3_system_errno):
// a write or sync refused for want of room is a full disk, and so is a journal that could not be
// created for want of room or of an inode. A file that could not be opened, with no system error
// known, is no disk fault.
DbErrorKind KindOfResult(int sqliteCode, int systemError = 0);
// The same for the last failure of `db`.
DbErrorKind KindOfFailure(sqlite3 *db, int sqliteCode);
// The kind of what the engine's check of a file (integrity_check, quick_check) answered other than
// "ok": a page the disk could not read (the check names the engine's I/O error for it) is a read
// error, anything else damage.
DbErrorKind KindOfCheckAnswer(const QString &answer);

// The connection of this process that has the file `nativePath` open (the same device and
// inode, whatever the name), null when none: what reads that file goes through it, as a
// descriptor of the file opened and closed beside it would let go of its lock.
Connection *HolderOf(const QString &nativePath);

// A prepared statement lent by the connection; back to its pool when destroyed.
class Statement {
public:
    Statement() = default;
    Statement(Connection *conn, const QString &sql, sqlite3_stmt *stmt)
        : conn_(conn), sql_(sql), stmt_(stmt)
    {}
    Statement(Statement &&other) noexcept { *this = std::move(other); }
    Statement &operator=(Statement &&other) noexcept;
    ~Statement() { release(); }

    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt *get() const { return stmt_; }
    void bind(int param, const QVariant &stored);
    bool step();   // true on a row; throws DbError on failure
    void run();    // steps to the end
    void release();

private:
    Connection *conn_ = nullptr;
    QString sql_;
    sqlite3_stmt *stmt_ = nullptr;
};

// How often the rows of one table have changed: a cursor's copy of a row read at an older count
// may be stale.
struct TableClock {
    quint64 count = 1;
};

struct DbCounters;
DbCounters &MutableCounters();

class Connection {
public:
    // Opens and locks the file for this process, and checks it. create: a new file. With
    // `checkLater`, the opening makes the quick check only and the full one runs on a worker
    // thread; `checkLater` hears of the damage, or the lasting read fault, it finds.
    // `checkedAlone`: a file that is checked
    // and closed again, with the full check and a small cache. `alsoAsk`: what the worker asks of
    // the file once it found it sound.
    Connection(const QString &path, bool create, CheckNews checkLater = {},
               bool checkedAlone = false, SoundFileQuery alsoAsk = {});
    ~Connection();

    bool isOpen() const { return db_ != nullptr; }
    // Waits for the full check started by the opening, if one still runs.
    void waitForCheck();
    sqlite3 *handle() const;
    const QString &path() const { return path_; }
    void close();

    Statement prepare(const QString &sql);
    void exec(const QString &sql);   // no parameters, no rows
    [[noreturn]] void fail(const QString &what);

    // The clock of a table (any case of its name); it lives as long as the connection.
    TableClock *clock(const QString &table);
    // Every write goes through here first (a transaction as it begins, a row write, a change of
    // structure): a file opened with its full check left to a worker takes its exclusive lock
    // for good at its first write, once the check has ended; a write is refused (told to
    // `writeRefused`, then thrown) when the check found the file damaged, or when another
    // program still reads the file after a few seconds, or when the system does not let it be
    // written (refusesWriting).
    void readyToWrite();
    // Whether the system refuses this connection's writes: the engine could open the file for
    // reading only (a file the user may not write, a disk mounted read-only), or its folder
    // refuses the journal every write makes beside the file. Asked of the engine's file layer,
    // as its own writes would meet it.
    bool refusesWriting() const;
    // Every row write goes through here first: the cursors on that table give up their running
    // statements; walks on other tables go on. Counts a write outside a transaction.
    void beforeWrite(TableClock *table);
    // Before a change of structure or a rollback: every walk ends, every copy is stale.
    void beforeChangeAll();

    void attach(CursorImpl *cursor);
    void detach(CursorImpl *cursor);

    // Copies the file into the file open as `to` (platform::CopyToDisk) under this
    // connection's lock, which keeps any other process from writing it meanwhile. Throws DbError
    // while a transaction is open (the file holds only what was committed whole), and when a
    // journal left by a failed commit cannot be played back first. Waits for the full check that
    // the opening left to a worker: a file it finds damaged is thrown as such (kind Damaged).
    bool copyFile(int to, std::optional<platform::WriteFault> &fault);
    // A descriptor of the file kept open until the connection has closed, -1 when the system
    // would not open one: what reads the file beside the engine (the copy, the reading of its
    // pages that judges the engine's word of damage, platform/db/disk_refusal.h) reads through
    // it, as closing a descriptor of the file would let go of the connection's lock.
    int keptDescriptor();

    // Table definitions read from the file, kept until the structure changes.
    const TableDef &table(const QString &name);
    QStringList tableNames();
    void schemaChanged();
    // A change of structure (no parameters): a write that also drops the definitions read.
    void alter(const QString &sql);

    int depth = 0;   // transaction nesting
    WriteRefused writeRefused;

    // After a failed step or statement: when SQLite has ended the open transaction by itself (it
    // rolls the whole of it back on an I/O error or a full disk), the transaction is dead. Every
    // cursor's walk and copy is then stale, and every later write throws until the outermost
    // transaction ends (Rollback, or a CommitTrans that throws): no statement of the act commits
    // alone. The one place that watches for it; callers never do.
    void afterFailure(DbErrorKind kind, const QString &why);
    bool transactionEnded() const { return ended_.has_value(); }
    // Throws the failure that ended the transaction, when one did.
    void throwIfEnded() const;
    // The outermost transaction has ended: a dead one is forgotten.
    void transactionClosed() { ended_.reset(); }

private:
    friend class Statement;
    void giveBack(const QString &sql, sqlite3_stmt *stmt);
    void lockWholly();
    void lockForCheckLater();
    void checkSound(const char *pragma);
    void checkSoundInFull();
    [[noreturn]] void refuse(WriteRefusal why, const QString &what);
    // The kind of the engine's failure `sqliteCode`, its word of damage judged by the disk.
    DbErrorKind kindOfFailure(int sqliteCode);

    sqlite3 *db_ = nullptr;
    QString path_;
    std::map<QString, std::unique_ptr<TableClock>> clocks_;   // key: lower-case name
    QHash<QString, std::vector<sqlite3_stmt *>> pool_;
    std::vector<CursorImpl *> cursors_;
    QHash<QString, TableDef> tables_;   // key: lower-case name
    std::unique_ptr<BackgroundCheck> check_;
    bool writable_ = false;   // the exclusive lock is held, no damage found
    int kept_ = -1;           // keptDescriptor(), closed after the connection
    struct Ended {
        DbErrorKind kind;
        QString why;
    };
    std::optional<Ended> ended_;   // the failure that ended the open transaction
};

}   // namespace platform::db
