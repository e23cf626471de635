// Which file a name gives.
#include "platform/db/file_identity.h"

#include <QFile>
#include <sys/stat.h>

namespace platform::db {

FileIdentity IdentityOf(const struct stat &status)
{
    return FileIdentity{quint64(status.st_dev), quint64(status.st_ino)};
}

std::optional<FileIdentity> IdentityOf(const QString &nativePath)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(nativePath).constData(), &status) != 0)
        return std::nullopt;
    return IdentityOf(status);
}

}   // namespace platform::db
