// The dossier code: the letters and digits the dossier dialog allows. Wherever a code read from
// the control database becomes part of a path (the dossier's folder in the base folder, its copy
// in the backup folder, its receipts folder), it is checked here first: any other code is passed
// over with a message, so that no file outside those folders is ever written.
#pragma once

#include <QString>

namespace app {

// True for a non-empty code made only of the letters A-Z, a-z and the digits 0-9.
bool IsValidDossierCode(const QString &code);

// What the user is told when a stored code is passed over, e.g. "../X".
QString InvalidDossierCodeMessage(const QString &code);

}   // namespace app
