// The dossiers of the control database (table dossier, cursor RsDossier): the check of a new
// code, the writing of an added or renamed row, the folder an added dossier gets under the base
// folder, the deletion of a row and the opening of the chosen dossier.
#pragma once

#include <QString>

namespace app {

// The refusal of a new dossier code (trimmed here), empty when it may be added: "Code
// obligatoire!", "Le code ne doit contenir que des lettres et des chiffres !", or "Code déjà
// attribué!" when a row has that code. Leaves RsDossier on index dossier01.
QString CheckNewDossierCode(const QString &code);

// Adds a row with `code` (trimmed) and its options off (adding), or renames the current row
// (its code never changes), through the lock-waiting edits. The row written is left current.
// An added row is kept only with its folder under the base folder, holding a copy of the base's
// empty database unless it holds a database already (a dossier deleted and added again finds its
// books): DossierCode and DossierFolder are then the new dossier's. Returns the refusal of a
// folder that could not be prepared, nothing written (empty when all went well). Throws DbError
// when the row could not be written (nothing was, and no folder made for it stays).
QString SaveDossier(bool adding, const QString &code, const QString &name);

// Deletes the current row. Its folder and database stay: adding the same code brings them back.
// Throws DbError when the row could not be deleted (it stays).
void DeleteDossier();

// Makes the dossier `code` (a valid code) the current one, DossierCode and DossierFolder, and
// opens its database. `refusal` is what the user is told when its database file is missing;
// a failed opening tells the user itself.
struct DossierOpening {
    bool opened = false;
    QString refusal;
};
DossierOpening OpenDossier(const QString &code);

}   // namespace app
