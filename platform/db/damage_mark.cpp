// The marks of a database file: found damaged while open, or repaired and not yet told.
#include "platform/db/damage_mark.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace platform::db {
namespace {

// A mark beside a database file, named after it with its own suffix, and its few words for a
// user who finds it beside the dossier's file.
struct Mark {
    QLatin1String suffix;
    const char *words;

    QString PathBeside(const QString &nativePath) const { return nativePath + suffix; }

    // The disk's fault when the mark could not be written; `more` follows the words. With
    // `synced`, the mark is on the disk with its name before it is relied on: a power cut
    // afterwards leaves it whole, never empty.
    std::optional<WriteFault> Write(const QString &nativePath, const QByteArray &more = {},
                                    bool synced = false) const
    {
        QFile mark(PathBeside(nativePath));
        errno = 0;
        if (!mark.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return platform::WriteFaultOf(errno);
        if (mark.write(QByteArray(words) + more) <= 0 || !mark.flush())
            return platform::WriteFaultOf(mark);
        if (!synced)
            return std::nullopt;
        WriteFault fault = WriteFault::WriteError;
        if (!SyncToDisk(mark, fault))
            return fault;
        mark.close();
        if (!SyncFolder(QFileInfo(PathBeside(nativePath)).absolutePath(), fault))
            return fault;
        return std::nullopt;
    }
    bool IsThere(const QString &nativePath) const
    {
        return QFileInfo(PathBeside(nativePath)).isFile();
    }
    void Remove(const QString &nativePath) const { QFile::remove(PathBeside(nativePath)); }
};

const Mark ToRepair{QLatin1String(".to-repair"),
                    "Base trouvee endommagee : reparee a sa prochaine ouverture.\n"};
const Mark UntoldRepair{QLatin1String(".untold-repair"),
                        "Base reparee : ce qui a ete repris sera dit a sa prochaine ouverture.\n"};

}   // namespace

bool MarkDamaged(const QString &nativePath)
{
    return !ToRepair.Write(nativePath).has_value();
}

std::optional<WriteFault> MarkRepairUntold(const QString &nativePath, qint32 stamp)
{
    return UntoldRepair.Write(nativePath, QByteArray::number(stamp) + '\n', true);
}

bool IsMarkedDamaged(const QString &nativePath)
{
    return ToRepair.IsThere(nativePath);
}

std::optional<qint32> UntoldRepairStamp(const QString &nativePath)
{
    if (!UntoldRepair.IsThere(nativePath))
        return std::nullopt;
    // The stamp is the mark's last line; a mark cut short by the disk holds none.
    QFile mark(UntoldRepair.PathBeside(nativePath));
    if (!mark.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> lines = mark.readAll().trimmed().split('\n');
    return lines.last().trimmed().toInt();
}

void ForgetDamage(const QString &nativePath)
{
    ToRepair.Remove(nativePath);
}

void ForgetRepairUntold(const QString &nativePath)
{
    UntoldRepair.Remove(nativePath);
}

void ForgetRepairUntold(const QString &nativePath, qint32 stamp)
{
    if (UntoldRepairStamp(nativePath) == stamp)
        UntoldRepair.Remove(nativePath);
}

}   // namespace platform::db
