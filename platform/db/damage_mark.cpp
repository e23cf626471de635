// The marks of a database file: found damaged while open, or repaired and not yet told.
#include "platform/db/damage_mark.h"

#include <QFile>
#include <QFileInfo>

namespace platform::db {
namespace {

QString MarkPath(const QString &nativePath)
{
    return nativePath + QStringLiteral(".to-repair");
}

QString UntoldPath(const QString &nativePath)
{
    return nativePath + QStringLiteral(".untold-repair");
}

// A mark with its few words, for a user who finds it beside the dossier's file.
bool WriteMark(const QString &markPath, const char *words)
{
    QFile mark(markPath);
    return mark.open(QIODevice::WriteOnly | QIODevice::Truncate) && mark.write(words) > 0
           && mark.flush();
}

}   // namespace

bool MarkDamaged(const QString &nativePath)
{
    return WriteMark(MarkPath(nativePath),
                     "Base trouvee endommagee : reparee a sa prochaine ouverture.\n");
}

bool IsMarkedDamaged(const QString &nativePath)
{
    return QFileInfo(MarkPath(nativePath)).isFile();
}

void ForgetDamage(const QString &nativePath)
{
    QFile::remove(MarkPath(nativePath));
}

bool MarkRepairUntold(const QString &nativePath)
{
    return WriteMark(UntoldPath(nativePath),
                     "Base reparee : ce qui a ete repris sera dit a sa prochaine ouverture.\n");
}

bool IsRepairUntold(const QString &nativePath)
{
    return QFileInfo(UntoldPath(nativePath)).isFile();
}

void ForgetRepairUntold(const QString &nativePath)
{
    QFile::remove(UntoldPath(nativePath));
}

}   // namespace platform::db
