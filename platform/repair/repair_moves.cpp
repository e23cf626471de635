#include "platform/repair/repair_moves.h"

#include "platform/repair/repair_handle.h"
#include "platform/repair/strict_reads.h"
#include "platform/system/write_back.h"

#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform::db::repairing {

namespace {

// The kind of a move the system refused: the disk's cause when its error number gives one, none
// (Damaged) for a file in the way or a folder that refuses writing.
DbErrorKind KindOfMove(int systemError)
{
    if (systemError == ENOSPC || systemError == EDQUOT)
        return DbErrorKind::DiskFull;
    return systemError == EIO ? DbErrorKind::IoError : DbErrorKind::Damaged;
}

// The engine's lock bytes in a database file (those of its unix file layer): the byte an opening
// locks first, the one a writer reserves, and the range its readers share.
constexpr off_t LockBytesStart = 0x40000000;
constexpr off_t LockBytesLength = 512;

// Takes `type` (F_WRLCK or F_RDLCK) on the engine's lock bytes of the file open as `fd`, as a lock
// of its open file description: false when another opening holds them. A file system without
// such locks has none for the engine either: nothing to hold, and true.
bool lockEngineBytes(int fd, short type)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = LockBytesStart;
    lock.l_len = LockBytesLength;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0 || (errno != EAGAIN && errno != EACCES);
}

// The repaired file held as the damaged one is, from before it takes the name until its moves
// can no longer be undone: another running copy that opened it meanwhile would write into a file
// that undoing the moves takes the name from, and lose what it saved. That copy finds it held
// instead, as it finds the damaged file.
class FreshHold {
public:
    explicit FreshHold(const QString &fresh)
        : fd_(::open(QFile::encodeName(fresh).constData(), O_RDWR | O_CLOEXEC))
    {
        if (fd_ >= 0)
            lockEngineBytes(fd_, F_WRLCK);   // no other opening knows of the file yet
    }
    ~FreshHold()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FreshHold(const FreshHold &) = delete;
    FreshHold &operator=(const FreshHold &) = delete;

private:
    int fd_;
};

}   // namespace

QString freeName(const QString &base)
{
    QString name = base;
    for (int i = 1; QFileInfo::exists(name); ++i)
        name = base + QLatin1Char('.') + QString::number(i);
    return name;
}

void reached(RepairMove step)
{
    if (const auto &watch = RepairMoveWatch())
        watch(step);
}

SourceHold::SourceHold(const QString &nativePath, std::optional<FileIdentity> judged)
    : path_(nativePath)
{
    // The engine takes a file of no more than one byte for an empty database, and writes one
    // into it as it locks it: such a file is left as it is, and holds nothing to repair.
    if (QFileInfo(nativePath).size() <= 1)
        throw RepairFailure(RepairStep::NothingRecovered,
                            QStringLiteral("%1 holds nothing").arg(nativePath));
    if (!judged)
        judged = IdentityOf(nativePath);
    {
        // A journal left by a write cut short is played back first, as any opening would.
        Handle src(nativePath, SQLITE_OPEN_READWRITE, StrictReadsVfs());
        src.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
        if (src.exec(QStringLiteral("BEGIN EXCLUSIVE")) == SQLITE_BUSY)
            throw busy(nativePath);
        src.exec(QStringLiteral("COMMIT"));
    }
    // A file the user may only read is held for reading, which keeps every writer out all
    // the same.
    const QByteArray name = QFile::encodeName(nativePath);
    bool writable = true;
    fd_ = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) {
        writable = false;
        fd_ = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    }
    if (fd_ < 0)
        throw DbError(QStringLiteral("cannot open %1").arg(nativePath));
    reached(RepairMove::Holding);
    // Another copy that opened the file since the engine's lock went holds it now.
    if (!lockEngineBytes(fd_, writable ? F_WRLCK : F_RDLCK)) {
        ::close(fd_);
        throw busy(nativePath);
    }
    struct stat held = {};
    if (::fstat(fd_, &held) != 0 || IdentityOf(held) != judged) {
        ::close(fd_);
        throw replaced(nativePath);
    }
    held_ = held;
    try {
        CheckUnchanged();
    } catch (...) {
        ::close(fd_);
        throw;
    }
}

SourceHold::~SourceHold()
{
    ::close(fd_);
}

namespace {

// Whether the file looked at as `now` holds what it held as `then`: a write that keeps the size
// shows in the modification time, and one whose modification time was put back afterwards (by a
// tool that restores times) in the change time, which nothing but the system sets.
bool SameBytes(const struct stat &now, const struct stat &then)
{
    return now.st_size == then.st_size && now.st_mtim.tv_sec == then.st_mtim.tv_sec
           && now.st_mtim.tv_nsec == then.st_mtim.tv_nsec
           && now.st_ctim.tv_sec == then.st_ctim.tv_sec
           && now.st_ctim.tv_nsec == then.st_ctim.tv_nsec;
}

}   // namespace

void SourceHold::CheckUnchanged() const
{
    struct stat now = {}, atName = {};
    if (::stat(QFile::encodeName(path_).constData(), &atName) != 0
        || IdentityOf(atName) != IdentityOf(held_))
        throw replaced(path_);
    if (::fstat(fd_, &now) != 0 || !SameBytes(now, held_))
        throw written(path_);
}

void SourceHold::LinkedAside()
{
    // The link gives the file one more link and a new change time, and changes nothing else: a
    // file whose size or modification time moved meanwhile was written.
    struct stat now = {};
    if (::fstat(fd_, &now) != 0 || now.st_size != held_.st_size
        || now.st_mtim.tv_sec != held_.st_mtim.tv_sec
        || now.st_mtim.tv_nsec != held_.st_mtim.tv_nsec || now.st_nlink != held_.st_nlink + 1)
        throw written(path_);
    held_ = now;
}

bool SourceHold::Is(const QString &nativePath) const
{
    struct stat atName = {};
    return ::stat(QFile::encodeName(nativePath).constData(), &atName) == 0
           && IdentityOf(atName) == IdentityOf(held_);
}

DbError SourceHold::busy(const QString &nativePath)
{
    return DbError(QStringLiteral("%1 is in use").arg(nativePath), DbErrorKind::Busy);
}

RepairFailure SourceHold::replaced(const QString &nativePath)
{
    return RepairFailure(RepairStep::Replaced,
                         QStringLiteral("%1 was replaced by another process").arg(nativePath),
                         DbErrorKind::Busy);
}

RepairFailure SourceHold::written(const QString &nativePath)
{
    return RepairFailure(RepairStep::Written,
                         QStringLiteral("%1 was written by another process").arg(nativePath),
                         DbErrorKind::Busy);
}

void removeFresh(const QString &fresh)
{
    QFile::remove(fresh);
    QFile::remove(fresh + QStringLiteral("-journal"));
}

namespace {

// The damaged file's bytes given the name `damaged` as well, its own name keeping them: a second
// link to the file, or a copy on the disk where the disk has no links. The kind of the failure
// when it could not be done.
std::optional<DbErrorKind> setAside(SourceHold &hold, const QString &damaged)
{
    if (::linkat(AT_FDCWD, QFile::encodeName(hold.ReadPath()).constData(), AT_FDCWD,
                 QFile::encodeName(damaged).constData(), AT_SYMLINK_FOLLOW)
        == 0) {
        hold.LinkedAside();
        return std::nullopt;
    }
    const int error = errno;
    if (error != EPERM && error != ENOTSUP && error != EOPNOTSUPP && error != EMLINK)
        return KindOfMove(error);
    std::optional<WriteFault> fault;
    if (CopyToDisk(hold.Descriptor(), damaged, fault))
        return std::nullopt;
    QFile::remove(damaged);
    return fault ? KindOf(*fault) : DbErrorKind::Damaged;
}

}   // namespace

// The damaged file goes aside as `damaged` while keeping its name, then every journal it left
// goes beside it (a journal left at the name would be played back into the repaired file), then
// the fresh file is renamed over the name, which the system does at once: the name holds the
// damaged file or the repaired one at every instant. The folder is then synced, so that the
// moves outlive a power cut. On a failure every move made so far is undone, the fresh file
// removed.
// Nothing is moved unless the name still gives the held file, unwritten since it was read: the
// last look is taken just before the rename, after which the name is the repaired file's.
void putInPlace(SourceHold &hold, const QString &path, const QString &fresh, const QString &damaged)
{
    bool aside = false;
    bool inPlace = false;
    QList<QPair<QString, QString>> journals;
    const QString folder = QFileInfo(path).absolutePath();
    auto undo = [&] {
        // The damaged file back at its name, over the repaired one.
        if (inPlace)
            RenameFile(damaged, path);
        else if (aside)
            QFile::remove(damaged);
        for (auto it = journals.crbegin(); it != journals.crend(); ++it)
            RenameFile(it->second, it->first);
        removeFresh(fresh);
    };
    auto fail = [&](RepairStep step, const QString &what, DbErrorKind kind) {
        undo();
        throw RepairFailure(step, QStringLiteral("%1: %2").arg(path, what), kind);
    };
    auto checkUnchanged = [&] {
        try {
            hold.CheckUnchanged();
        } catch (...) {
            undo();
            throw;
        }
    };
    reached(RepairMove::Start);
    checkUnchanged();
    if (const std::optional<DbErrorKind> refused = setAside(hold, damaged))
        fail(RepairStep::SetAside, QStringLiteral("cannot set the damaged file aside"), *refused);
    aside = true;
    reached(RepairMove::DamagedAside);
    for (const char *suffix : {"-journal", "-wal", "-shm"}) {
        const QString journal = path + QLatin1String(suffix);
        if (!QFileInfo::exists(journal))
            continue;
        if (const int error = RenameFile(journal, damaged + QLatin1String(suffix)))
            fail(RepairStep::SetAside, QStringLiteral("cannot set %1 aside").arg(journal),
                 KindOfMove(error));
        journals.append({journal, damaged + QLatin1String(suffix)});
    }
    reached(RepairMove::JournalsAside);
    const FreshHold freshHeld(fresh);
    checkUnchanged();
    reached(RepairMove::LastLook);
    // The repaired file and the file at the name change places in one step, and the file that
    // left the name is looked at: a file put there since the last look (another program's,
    // another copy's) goes back to its name at once, and the repair gives up. A file system that
    // cannot exchange names is renamed over, as its last look allows.
    if (const int error = ExchangeFiles(fresh, path); error == EINVAL || error == ENOSYS) {
        if (const int refused = RenameFile(fresh, path))
            fail(RepairStep::PutInPlace, QStringLiteral("cannot put the repaired file in place"),
                 KindOfMove(refused));
    } else if (error) {
        fail(RepairStep::PutInPlace, QStringLiteral("cannot put the repaired file in place"),
             KindOfMove(error));
    } else if (!hold.Is(fresh)) {
        // The file put there goes back to its name, and the moves made so far are undone.
        if (ExchangeFiles(fresh, path) != 0)
            fail(RepairStep::PutInPlace, QStringLiteral("cannot give the name back"),
                 DbErrorKind::Damaged);
        fail(RepairStep::Replaced, QStringLiteral("replaced by another process"),
             DbErrorKind::Busy);
    } else {
        // The damaged file keeps the name it was given aside.
        QFile::remove(fresh);
    }
    inPlace = true;
    reached(RepairMove::InPlace);
    if (WriteFault fault = WriteFault::WriteError; !SyncFolder(folder, fault)) {
        undo();
        // The moves undone are made safe as far as the disk lets them.
        WriteFault again = WriteFault::WriteError;
        SyncFolder(folder, again);
        throw RepairFailure(RepairStep::PutInPlace,
                            QStringLiteral("%1: cannot sync the folder").arg(path), KindOf(fault));
    }
    reached(RepairMove::FolderSynced);
}

}   // namespace platform::db::repairing

namespace platform::db {

std::function<void(RepairMove)> &RepairMoveWatch()
{
    static std::function<void(RepairMove)> watch;
    return watch;
}

}   // namespace platform::db
