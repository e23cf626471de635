// A database file copied whole and checked.
#include "platform/db/database_copy.h"

#include "platform/db/collation.h"
#include "platform/db/connection.h"
#include "platform/db/damage_mark.h"
#include "platform/db/database.h"
#include "platform/db/disk_refusal.h"
#include "platform/db/file_identity.h"
#include "platform/db/live_files.h"
#include "platform/db/repair_stamp.h"
#include "platform/system/hooks.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::db {
namespace {

// How long the copy waits for another process's write (a commit, a short transaction) to end.
constexpr int WriterWaitMs = 2000;

DatabaseCopy Failure(std::optional<WriteFault> fault)
{
    DatabaseCopy failed;
    failed.fault = fault;
    return failed;
}

// The outcome of an error of the engine at the copy's read transaction or its check.
DatabaseCopy OutcomeOf(DbErrorKind kind)
{
    switch (kind) {
    case DbErrorKind::Busy:
        return DatabaseCopy{CopyOutcome::Held, std::nullopt, {}, {}};
    case DbErrorKind::Damaged:
        return DatabaseCopy{CopyOutcome::Damaged, std::nullopt, {}, {}};
    case DbErrorKind::DiskFull:
        return Failure(WriteFault::DiskFull);
    case DbErrorKind::IoError:
        return Failure(WriteFault::WriteError);
    default:
        // A page the disk could not read.
        return Failure(std::nullopt);
    }
}

// A read transaction on a closed database file, held until the object goes: no other process
// can write the file meanwhile. A journal left by a write that never ended is played back first,
// as any opening does. The file the copy reads is opened once the transaction holds its lock and
// closed after the transaction let go of it: closing a file lets go of every lock the process
// holds on it, another connection's too; the file's stamp is read through the transaction for
// the same reason.
class ReadTransaction {
public:
    explicit ReadTransaction(const QString &path)
    {
        // The opening reads the file's header: its failure in full tells a read the disk failed.
        int rc = sqlite3_open_v2(
            path.toUtf8().constData(), &db_,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db_, 1);
            RegisterCollation(db_);
            sqlite3_busy_timeout(db_, WriterWaitMs);
            rc = sqlite3_exec(db_, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                              nullptr);
        }
        if (rc == SQLITE_OK)
            rc = readStamp();
        if (rc != SQLITE_OK) {
            kind_ = KindOfFailure(db_, rc);
            // The file's pages are read once the engine has let go of it.
            sqlite3_close_v2(db_);
            db_ = nullptr;
            kind_ = BelievedKind(kind_, path);
            outcome_ = OutcomeOf(kind_);
            return;
        }
        source_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (source_ < 0)
            outcome_ = Failure(std::nullopt);
    }
    ~ReadTransaction()
    {
        sqlite3_close_v2(db_);
        if (source_ >= 0)
            ::close(source_);
    }
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;

    // The failure that kept the transaction from starting, if one did, and its kind.
    const std::optional<DatabaseCopy> &Refused() const { return outcome_; }
    DbErrorKind RefusedFor() const { return kind_; }
    int Source() const { return source_; }
    qint32 Stamp() const { return stamp_; }

private:
    int readStamp()
    {
        sqlite3_stmt *read = nullptr;
        int rc = sqlite3_prepare_v2(db_, "PRAGMA application_id", -1, &read, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(read);
            if (rc == SQLITE_ROW) {
                stamp_ = sqlite3_column_int(read, 0);
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(read);
        return rc;
    }

    sqlite3 *db_ = nullptr;
    int source_ = -1;
    qint32 stamp_ = 0;
    DbErrorKind kind_ = DbErrorKind::Other;
    std::optional<DatabaseCopy> outcome_;
};

// Whether a read that failed with `kind` is made again once before it is believed: the disk may
// have failed it once, or given bytes that were not those on it.
bool ReadAgain(DbErrorKind kind)
{
    return kind == DbErrorKind::Damaged || kind == DbErrorKind::ReadError;
}

// The partial copy, made new by the copy itself and open for its writing until the object
// goes. Its name is trusted only while it gives that very file: another program may put a file
// or a link there at any moment.
class PartialCopy {
public:
    explicit PartialCopy(const QString &path) : path_(path)
    {
        fd_ = CreateNewFile(path);
        error_ = fd_ < 0 ? errno : 0;
        if (fd_ >= 0 && ::fstat(fd_, &made_) != 0) {
            error_ = errno;
            ::close(fd_);
            fd_ = -1;
            QFile::remove(path);
        }
    }
    ~PartialCopy()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    PartialCopy(const PartialCopy &) = delete;
    PartialCopy &operator=(const PartialCopy &) = delete;

    // The file open for writing; -1 when it could not be made, Error() saying why.
    int Descriptor() const { return fd_; }
    int Error() const { return error_; }
    // Whether the name gives the file made, itself and not through a link.
    bool AtItsName() const
    {
        struct stat atName {};
        return fd_ >= 0 && ::lstat(QFile::encodeName(path_).constData(), &atName) == 0
               && atName.st_dev == made_.st_dev && atName.st_ino == made_.st_ino;
    }
    // Removes the name when it still gives the file made; another's file stays.
    void Remove() const
    {
        if (AtItsName())
            QFile::remove(path_);
    }

private:
    QString path_;
    int fd_ = -1;
    int error_ = 0;
    struct stat made_ {};
};

// The outcome of a partial copy that could not be made, the system's error being `error`.
DatabaseCopy NotMade(int error)
{
    if (error == EEXIST)
        return DatabaseCopy{CopyOutcome::Taken, std::nullopt, {}, {}};
    if (error == ELOOP)
        return DatabaseCopy{CopyOutcome::LinkLoop, std::nullopt, {}, {}};
    return Failure(platform::WriteFaultOf(error));
}

// Itself, naming the file of `live` that a copy given the name `to` is or would replace; none
// when it would replace none.
std::optional<DatabaseCopy> OverALiveFile(const QString &to, const QStringList &live)
{
    const QString file = LiveFileAt(to, live);
    if (file.isEmpty())
        return std::nullopt;
    DatabaseCopy itself{CopyOutcome::Itself, std::nullopt, {}, {}};
    itself.live = file;
    return itself;
}

// The partial copy of `from`, whose stamp is `stamp`, gets its full check, then its name, the
// earlier copy `to` kept aside when it was made before the source's last repair: the outcome. A
// copy found damaged marks its source (platform/db/damage_mark.h), whose next opening then
// checks it in full and repairs it, whatever its quick check finds; a source that proves sound
// there loses the mark. `to` is judged against the `live` files again just before the moves:
// what stands there now may not be what stood there when the copy began.
DatabaseCopy CheckedInPlace(const QString &from, const QString &to, qint32 stamp,
                            const PartialCopy &partial, const QStringList &live)
{
    // The check opens the copy by its name: a name that gives another file is never checked.
    if (!partial.AtItsName())
        return DatabaseCopy{CopyOutcome::Taken, std::nullopt, {}, {}};
    QElapsedTimer checking;
    checking.start();
    // A page of the copy the disk could not read, or read wrong, is read once more before the
    // copy is judged: a sound copy is never taken for a damaged one for a read fault that passed.
    for (int reading = 0;; ++reading) {
        try {
            const Connection checked(PartialCopyOf(to), false, {}, true);
            break;
        } catch (const DbError &e) {
            if (reading == 0 && ReadAgain(e.kind))
                continue;
            partial.Remove();
            if (e.kind == DbErrorKind::Damaged)
                MarkDamaged(from);
            return OutcomeOf(e.kind);
        }
    }
    DatabaseCopy done{CopyOutcome::Copied, std::nullopt, {}, {}};
    done.checkMs = double(checking.nsecsElapsed()) / 1e6;
    if (auto itself = OverALiveFile(to, live)) {
        partial.Remove();
        return *itself;
    }
    if (!partial.AtItsName())
        return DatabaseCopy{CopyOutcome::Taken, std::nullopt, {}, {}};
    if (MadeBeforeRepair(to, stamp)) {
        done.kept = KeptCopyName(to, RepairDateOf(stamp, Today()));
        // Never over a file of that name: the copy it keeps is the user's to remove. Its
        // folder is synced with the new copy's name.
        if (const int error = RenameFile(to, done.kept, false)) {
            partial.Remove();
            return Failure(platform::WriteFaultOf(error));
        }
    }
    if (!PutCopyInPlace(to, done.fault))
        done.outcome = CopyOutcome::Failed;
    return done;
}

}   // namespace

DatabaseCopy CopyDatabase(const QString &from, const QString &to, Database *open,
                          const QStringList &alsoLive)
{
    const QStringList live = QStringList{from} + alsoLive;
    if (auto itself = OverALiveFile(to, live))
        return *itself;
    // What stands at the partial copy's name, left by a copy that never ended or put there by
    // another program, goes: the copy writes only into a file it made itself.
    QFile::remove(PartialCopyOf(to));
    const PartialCopy partial(PartialCopyOf(to));
    if (partial.Descriptor() < 0)
        return NotMade(partial.Error());
    std::optional<WriteFault> fault;
    bool copied = false;
    qint32 stamp = 0;
    QElapsedTimer copying;
    copying.start();
    for (int reading = 0;; ++reading) {
        if (open) {
            try {
                // Through the program's own opening: a file opened beside it would let go of
                // its lock.
                open->Select(QStringLiteral("PRAGMA application_id"), {},
                             [&stamp](const QVariantList &row) { stamp = row.value(0).toInt(); });
                copied = open->CopyFile(partial.Descriptor(), fault);
            } catch (const DbError &e) {
                if (reading == 0 && ReadAgain(e.kind))
                    continue;
                partial.Remove();
                return OutcomeOf(e.kind);
            }
        } else {
            const ReadTransaction transaction(from);
            if (transaction.Refused()) {
                if (reading == 0 && ReadAgain(transaction.RefusedFor()))
                    continue;
                partial.Remove();
                return *transaction.Refused();
            }
            stamp = transaction.Stamp();
            copied = CopyToDisk(transaction.Source(), partial.Descriptor(), fault);
        }
        break;
    }
    if (!copied) {
        partial.Remove();
        return Failure(fault);
    }
    const double copyMs = double(copying.nsecsElapsed()) / 1e6;
    DatabaseCopy done = CheckedInPlace(from, to, stamp, partial, live);
    done.copyMs = copyMs;
    return done;
}

}   // namespace platform::db
