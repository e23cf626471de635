// The mark of a database file found damaged while open.
#include "platform/db/damage_mark.h"

#include <QFile>
#include <QFileInfo>

namespace platform::db {
namespace {

QString MarkPath(const QString &nativePath)
{
    return nativePath + QStringLiteral(".to-repair");
}

}   // namespace

bool MarkDamaged(const QString &nativePath)
{
    QFile mark(MarkPath(nativePath));
    // Its few words are for a user who finds it beside the dossier's file.
    return mark.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && mark.write("Base trouvee endommagee : reparee a sa prochaine ouverture.\n") > 0
           && mark.flush();
}

bool IsMarkedDamaged(const QString &nativePath)
{
    return QFileInfo(MarkPath(nativePath)).isFile();
}

void ForgetDamage(const QString &nativePath)
{
    QFile::remove(MarkPath(nativePath));
}

}   // namespace platform::db
