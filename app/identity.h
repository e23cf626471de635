// The practitioner's identity: the one row of the dossier's entete table (cursor RsEntete), its
// check and its writing from the texts typed for its fields.
#pragma once

#include <QList>
#include <QString>

namespace app {

// One field of entete (app/fields.h) and the text typed for it.
struct IdentityText {
    QString field;
    QString text;
};

// The refusal of the texts typed, empty when they may be written: "LE NOM DOIT ETRE SAISI" when
// the name (nom) is empty or blanks only, as it would be stored empty.
QString CheckIdentity(const QList<IdentityText> &typed);

// Writes the texts into the current row of entete through the lock-waiting edit, the name and
// the full name (nom, nomc) without surrounding blanks, every other text as typed.
void SaveIdentity(const QList<IdentityText> &typed);

}   // namespace app
