// The dossier code.
#include "app/dossier_code.h"

namespace app {

bool IsValidDossierCode(const QString &code)
{
    if (code.isEmpty())
        return false;
    for (QChar c : code) {
        // The test for code points above 127 keeps only ASCII, because isLetterOrNumber alone also
        // accepts letters such as é: "Café" is refused, and so are "../X" and "a b".
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return false;
    }
    return true;
}

QString InvalidDossierCodeMessage(const QString &code)
{
    return QString::fromUtf8("Le dossier de code « %1 » est ignoré : un code de dossier ne doit "
                             "contenir que des lettres et des chiffres !")
        .arg(code);
}

}   // namespace app
