// Settings of this installation, kept outside the databases in the per-user settings file
// (~/.config/Compta Tavrin/Compta Tavrin.conf): the welcome window's contact lines and e-mail,
// the on-line help address and the optional login recovery code (kept as a salted hash only).
#pragma once

#include <QString>
#include <QStringList>

namespace app {

struct Settings {
    QStringList contactLines;   // the four lines of the welcome window's publisher frame
    QString contactEmail;
    QString logoPath;           // empty: no picture
    QString helpAddress;        // on-line help, ending with "/"
    QString recoveryCodeHash;   // empty: no recovery route
};

Settings LoadSettings();
// Stores the recovery code (trimmed, upper-cased, as the login compares it) as its hash; an
// empty code removes the recovery route.
void SetRecoveryCode(const QString &code);
// True when a recovery code is set and `entry` is it.
bool IsRecoveryCode(const QString &entry);

} // namespace app
