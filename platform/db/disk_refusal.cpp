// Damage or the disk: the file's pages read before the engine's word of damage is believed.
#include "platform/db/disk_refusal.h"

#include "platform/db/connection.h"
#include "platform/system/hooks.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace platform::db {
namespace {

// Read this many bytes at a time: a page of any size the engine writes lies within one.
constexpr qint64 StretchBytes = qint64(64) << 10;
// A stretch the disk refused is read again, as a fault that may pass, before it is believed.
constexpr int ReadTries = 3;

// The bytes read at `offset` into `into` (up to a stretch), 0 at the file's end, -1 when the disk
// refused them every time.
qint64 ReadStretch(int descriptor, uchar *into, qint64 offset)
{
    for (int tries = 0; tries < ReadTries; ++tries) {
        qint64 read = 0;
        do
            read = hooks().readFile(descriptor, into, StretchBytes, offset);
        while (read < 0 && errno == EINTR);
        if (read >= 0)
            return read;
    }
    return -1;
}

}   // namespace

bool DiskRefusesAPage(int descriptor)
{
    const auto bytes = std::make_unique<uchar[]>(size_t(StretchBytes));
    for (qint64 offset = 0;;) {
        const qint64 read = ReadStretch(descriptor, bytes.get(), offset);
        if (read <= 0)
            return read < 0;
        offset += read;
    }
}

DbErrorKind BelievedKind(DbErrorKind kind, const QString &nativePath, int descriptor)
{
    if (kind != DbErrorKind::Damaged)
        return kind;
    if (descriptor < 0) {
        if (Connection *holder = HolderOf(nativePath))
            descriptor = holder->keptDescriptor();
    }
    int own = -1;
    if (descriptor < 0) {
        own = ::open(QFile::encodeName(nativePath).constData(), O_RDONLY | O_CLOEXEC);
        // A file the system will not even open for reading is no proof of damage either.
        if (own < 0)
            return errno == EIO ? DbErrorKind::ReadError : kind;
        descriptor = own;
    }
    const bool refused = DiskRefusesAPage(descriptor);
    if (own >= 0)
        ::close(own);
    return refused ? DbErrorKind::ReadError : kind;
}

}   // namespace platform::db
