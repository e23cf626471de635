// Which file a name gives at a moment, whatever the name: the repair's hold, an opening that
// looks for its own connection on a file and the backup's refusal to copy a file over itself read
// it.
#pragma once

#include <QString>
#include <optional>

struct stat;

namespace platform::db {

// Which file a name gives at a moment: its device and inode.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity &) const = default;
};
// None when nothing is at the name.
std::optional<FileIdentity> IdentityOf(const QString &nativePath);
// The identity of a file already looked at.
FileIdentity IdentityOf(const struct stat &status);

}   // namespace platform::db
