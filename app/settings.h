// Settings of this installation, kept outside the databases in the per-user settings file
// ($XDG_CONFIG_HOME, else ~/.config, then "Compta Tavrin/Compta Tavrin.ini"): the welcome window's
// contact lines and e-mail, the help address and the optional login recovery code (kept
// as a salted hash only), and the template databases already refused. (A database found damaged
// while open is marked beside its file: platform/db/damage_mark.h.)
#pragma once

#include <QString>
#include <QStringList>

namespace app {

struct Settings {
    QStringList contactLines;   // the four lines of the welcome window's publisher frame
    QString contactEmail;       // empty: no contact button
    QString logoPath;           // empty: no picture
    QString helpAddress;        // help pages on line, ending with "/"; empty: the shipped pages
    // Empty: no recovery route. The administrator of a machine sets it with SetRecoveryCode, or
    // by writing under login/recoveryCodeHash any yescrypt hash ("$y$...") of the upper-case code.
    QString recoveryCodeHash;
};

Settings LoadSettings();
// Stores the recovery code (trimmed, upper-cased, as the login compares it) as its hash; an
// empty code removes the recovery route.
void SetRecoveryCode(const QString &code);
// True when a recovery code is set and `entry` is it.
bool IsRecoveryCode(const QString &entry);

// A template database refused at a start is reported once: while the file at that place keeps
// the same content (its digest), later starts pass it over in silence.
bool WasTemplateRefused(const QString &nativePath, const QByteArray &digest);
void RememberRefusedTemplate(const QString &nativePath, const QByteArray &digest);

}   // namespace app
