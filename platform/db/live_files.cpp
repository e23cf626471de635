// A copy's name against the program's live files.
#include "platform/db/live_files.h"

#include "platform/db/file_identity.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <optional>

namespace platform::db {
namespace {

// A file of a name no other file has, made in a folder for as long as the object lives: seen in
// another folder, it tells that the two are one.
class FolderProbe {
public:
    explicit FolderProbe(const QString &folder)
        : file_(QDir(folder).filePath(QStringLiteral(".tavrin-sonde-XXXXXX")))
    {
        made_ = file_.open();
        name_ = QFileInfo(file_.fileName()).fileName();
    }

    bool SeenIn(const QString &folder) const
    {
        return made_ && QFileInfo::exists(QDir(folder).filePath(name_));
    }

private:
    QTemporaryFile file_;
    bool made_ = false;
    QString name_;
};

}   // namespace

QString LiveFileAt(const QString &to, const QStringList &live)
{
    const QFileInfo copy(to);
    const FolderProbe probe(copy.absolutePath());
    for (const QString &file : live) {
        const QFileInfo held(file);
        if (held.fileName() == copy.fileName() && probe.SeenIn(held.absolutePath()))
            return file;
    }
    if (const std::optional<FileIdentity> gives = IdentityOf(to)) {
        for (const QString &file : live)
            if (IdentityOf(file) == gives)
                return file;
    }
    return QString();
}

}   // namespace platform::db
