// Early writing of bulk files to the disk.
#include "platform/system/write_back.h"

#include "platform/system/hooks.h"

#include <QFile>
#include <QFileDevice>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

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

bool CopyToDisk(const QString &from, const QString &to, std::optional<WriteFault> &fault)
{
    fault.reset();
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QFile copy(to);
    errno = 0;
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        // A folder with no room, or no inode, left cannot take a new file.
        fault = WriteFaultOf(errno != 0 ? errno : EIO);
        return false;
    }
    constexpr qint64 Block = 1 << 20;
    while (!source.atEnd()) {
        const QByteArray block = source.read(Block);
        if (block.isEmpty() && source.error() != QFileDevice::NoError)
            return false;
        if (copy.write(block) != block.size()) {
            fault = WriteFaultOf(copy);
            return false;
        }
    }
    WriteFault synced = WriteFault::WriteError;
    if (!SyncToDisk(copy, synced)) {
        fault = synced;
        return false;
    }
    return true;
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

QString WithWriteCause(const QString &message, std::optional<WriteFault> fault, QLatin1String end)
{
    if (!fault)
        return message + end;
    return message
           + (*fault == WriteFault::DiskFull ? QStringLiteral(" : disque plein")
                                             : QStringLiteral(" : erreur d'écriture"))
           + end;
}

}   // namespace platform
