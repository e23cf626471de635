// The practitioner's identity in entete.
#include "app/identity.h"

#include "app/fields.h"
#include "app/lock_wait.h"
#include "app/row_write.h"
#include "app/state.h"
#include "platform/db/recordset.h"

namespace app {
namespace {

// These are the two fields whose text is stored without surrounding blanks.
bool IsName(const QString &field)
{
    return field == fields::nom || field == fields::nomc;
}

}   // namespace

QString CheckIdentity(const QList<IdentityText> &typed)
{
    for (const IdentityText &t : typed) {
        // Only nom is checked, so nomc may be left empty. A name of "   " trims to nothing and is
        // refused.
        if (t.field == fields::nom && t.text.trimmed().isEmpty())
            return QStringLiteral("LE NOM DOIT ETRE SAISI");
    }
    return QString();
}

void SaveIdentity(const QList<IdentityText> &typed)
{
    auto &entete = *St().RsEntete;
    WriteRow(*St().DbDossier, entete, [&] {
        // The edit waits until the shared cursor has no edit pending.
        WaitEdit(entete);
        // Fields are written in the order typed, so a field listed twice keeps its last text.
        for (const IdentityText &t : typed)
            entete.SetField(t.field, IsName(t.field) ? t.text.trimmed() : t.text);
        entete.Update();
    });
}

}   // namespace app
