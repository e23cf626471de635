// Early writing of bulk files to the disk.
#include "platform/system/write_back.h"

#include "platform/system/hooks.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace platform {

void StartWriteBack(QFileDevice &file)
{
    if (!file.flush())
        return;
#ifdef SYNC_FILE_RANGE_WRITE
    if (const int fd = file.handle(); fd >= 0)
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

WriteFault WriteFaultOf(int systemError)
{
    return systemError == ENOSPC || systemError == EDQUOT ? WriteFault::DiskFull
                                                          : WriteFault::WriteError;
}

WriteFault WriteFaultOf(const QFileDevice &file)
{
    return file.error() == QFileDevice::ResourceError ? WriteFault::DiskFull
                                                      : WriteFault::WriteError;
}

bool SyncToDisk(QFileDevice &file, WriteFault &fault)
{
    if (!file.flush()) {
        fault = WriteFaultOf(file);
        return false;
    }
    const int fd = file.handle();
    if (fd < 0) {
        fault = WriteFault::WriteError;
        return false;
    }
    errno = 0;
    if (!hooks().syncFile(fd)) {
        fault = WriteFaultOf(errno);
        return false;
    }
    return true;
}

bool SyncFolder(const QString &nativePath, WriteFault &fault)
{
    const int fd = ::open(QFile::encodeName(nativePath).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        fault = WriteFaultOf(errno);
        return false;
    }
    errno = 0;
    const bool synced = hooks().syncFile(fd);
    const int error = errno;
    ::close(fd);
    if (!synced)
        fault = WriteFaultOf(error);
    return synced;
}

int RenameFile(const QString &from, const QString &to, bool replace)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray name = QFile::encodeName(to);
    if (!replace) {
        if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, name.constData(), RENAME_NOREPLACE)
            == 0)
            return 0;
        // A file system that cannot rename without replacing: the name is looked at just before.
        if (errno != EINVAL)
            return errno;
        if (QFileInfo::exists(to))
            return EEXIST;
    }
    return ::rename(source.constData(), name.constData()) == 0 ? 0 : errno;
}

int ExchangeFiles(const QString &a, const QString &b)
{
    return ::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD,
                       QFile::encodeName(b).constData(), RENAME_EXCHANGE)
                   == 0
               ? 0
               : errno;
}

namespace {

// The copy through the program's memory, where the kernel cannot copy between the two files;
// `in` is read from `offset` on, whatever its own position. False when it failed, `fault` saying
// why when the disk explains it (none when `in` could not be read).
bool CopyThroughBuffer(int in, off_t offset, int out, std::optional<WriteFault> &fault)
{
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t read = ::pread(in, buffer.data(), buffer.size(), offset);
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            return read == 0;
        offset += read;
        for (ssize_t put = 0; put < read;) {
            const ssize_t written = ::write(out, buffer.data() + put, size_t(read - put));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                // A write that took nothing with no error of the system's: no room was left.
                fault = written < 0 ? WriteFaultOf(errno) : WriteFault::DiskFull;
                return false;
            }
            put += written;
        }
    }
}

// Whether the byte of `in` at `offset` can be read: a kernel copy that failed says not whether
// its read or its write did.
bool Readable(int in, off_t offset)
{
    char byte = 0;
    ssize_t read = 0;
    do {
        read = ::pread(in, &byte, 1, offset);
    } while (read < 0 && errno == EINTR);
    return read >= 0;
}

// Copies the `size` bytes of `in`, from its start whatever its own position, to `out` in the
// kernel, never through the program's memory. A write that the disk takes only in part goes on
// from there: the next one tells why it stopped.
bool CopyInKernel(int in, int out, qint64 size, std::optional<WriteFault> &fault)
{
    // The most one call copies (the kernel's own limit is a little under 2 GB).
    constexpr qint64 MostPerCall = qint64(1) << 30;
    off_t offset = 0;
    while (offset < size) {
        const ssize_t copied = ::sendfile(out, in, &offset,
                                          size_t(std::min(size - offset, MostPerCall)));
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied < 0 && offset == 0 && (errno == EINVAL || errno == ENOSYS))
            return CopyThroughBuffer(in, 0, out, fault);
        if (copied == 0)
            return false;   // the file was shorter than it said: it could not be read whole
        if (copied < 0) {
            const int error = errno;
            if (Readable(in, offset))
                fault = WriteFaultOf(error);
            return false;
        }
    }
    return true;
}

}   // namespace

bool CopyToDisk(const QString &from, const QString &to, std::optional<WriteFault> &fault)
{
    fault.reset();
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    return CopyToDisk(source.handle(), to, fault);
}

bool CopyToDisk(int source, const QString &to, std::optional<WriteFault> &fault)
{
    fault.reset();
    QFile copy(to);
    errno = 0;
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        // A folder with no room, or no inode, left cannot take a new file.
        fault = WriteFaultOf(errno != 0 ? errno : EIO);
        return false;
    }
    return CopyToDisk(source, copy.handle(), fault);
}

bool CopyToDisk(int source, int copy, std::optional<WriteFault> &fault)
{
    fault.reset();
    struct stat status {};
    if (::fstat(source, &status) != 0)
        return false;
    // A copy made again after a first attempt starts from an empty file.
    struct stat held {};
    if (::fstat(copy, &held) != 0 || (held.st_size > 0 && ::ftruncate(copy, 0) != 0)
        || ::lseek(copy, 0, SEEK_SET) < 0) {
        fault = WriteFaultOf(errno);
        return false;
    }
    if (!CopyInKernel(source, copy, status.st_size, fault))
        return false;
    errno = 0;
    if (!hooks().syncFile(copy)) {
        fault = WriteFaultOf(errno);
        return false;
    }
    return true;
}

int CreateNewFile(const QString &nativePath)
{
    return ::open(QFile::encodeName(nativePath).constData(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

bool IsLinkLoop(const QString &nativePath)
{
    struct stat status {};
    return ::stat(QFile::encodeName(nativePath).constData(), &status) != 0 && errno == ELOOP;
}

QString PartialCopyOf(const QString &to)
{
    return to + QStringLiteral(".partiel");
}

bool PutCopyInPlace(const QString &to, std::optional<WriteFault> &fault)
{
    const QString partial = PartialCopyOf(to);
    if (const int error = RenameFile(partial, to)) {
        fault = WriteFaultOf(error);
        QFile::remove(partial);
        return false;
    }
    WriteFault synced = WriteFault::WriteError;
    if (!SyncFolder(QFileInfo(to).absolutePath(), synced)) {
        fault = synced;
        return false;
    }
    return true;
}

bool CopyReplacing(const QString &from, const QString &to, std::optional<WriteFault> &fault)
{
    const QString partial = PartialCopyOf(to);
    QFile::remove(partial);
    if (!CopyToDisk(from, partial, fault)) {
        QFile::remove(partial);
        return false;
    }
    return PutCopyInPlace(to, fault);
}

bool MakeFolder(const QString &nativePath, WriteFault &fault)
{
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(nativePath).toStdString(), error);
    if (error) {
        fault = WriteFaultOf(error.value());
        return false;
    }
    return true;
}

bool MakeFolderSynced(const QString &nativePath, WriteFault &fault)
{
    // The folders to make, the highest first, each synced in its parent once it is made.
    QStringList missing;
    for (QString above = QDir::cleanPath(QFileInfo(nativePath).absoluteFilePath());
         !QFileInfo::exists(above) && !missing.contains(above);
         above = QFileInfo(above).absolutePath())
        missing.prepend(above);
    if (!MakeFolder(nativePath, fault))
        return false;
    for (const QString &made : missing) {
        if (!SyncFolder(QFileInfo(made).absolutePath(), fault))
            return false;
    }
    return true;
}

namespace {

QString WithCause(const QString &message, const char *cause, QLatin1String end)
{
    return message + QString::fromUtf8(cause) + end;
}

}   // namespace

QString WithWriteCause(const QString &message, std::optional<WriteFault> fault, QLatin1String end)
{
    if (!fault)
        return message + end;
    if (*fault == WriteFault::ReadError)
        return WithReadCause(message, end);
    return WithCause(
        message, *fault == WriteFault::DiskFull ? " : disque plein" : " : erreur d'écriture", end);
}

QString WithReadCause(const QString &message, QLatin1String end)
{
    return WithCause(message, " : erreur de lecture", end);
}

}   // namespace platform
