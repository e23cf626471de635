// Which file a name gives.
#include "platform/db/file_identity.h"

#include "platform/system/hooks.h"

#include <QFile>
#include <sys/stat.h>

namespace platform::db {

FileIdentity IdentityOf(const struct stat &status)
{
    return FileIdentity{quint64(status.st_dev), quint64(status.st_ino)};
}

std::optional<FileIdentity> IdentityOf(const QString &nativePath)
{
    // Through the hook, so that a test can show a second file system.
    FileIdentity identity;
    if (!hooks().fileIdentity(nativePath, identity.device, identity.inode))
        return std::nullopt;
    return identity;
}

}   // namespace platform::db
