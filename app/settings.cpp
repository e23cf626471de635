#include "app/settings.h"

#include "app/password.h"

#include <QCryptographicHash>
#include <QSettings>

namespace app {
namespace {

// QSettings is not copyable: the callers build it from these two names.
const QString kOrganisation = QStringLiteral("Compta Tavrin");
const QString kApplication = QStringLiteral("Compta Tavrin");

// One key per place in a group: a digest of the path, as a path holds characters a key cannot.
QString PlaceKey(const char *group, const QString &nativePath)
{
    return QLatin1String(group) + QLatin1Char('/')
           + QString::fromLatin1(
               QCryptographicHash::hash(nativePath.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QString RefusedTemplateKey(const QString &nativePath)
{
    return PlaceKey("refusedTemplates", nativePath);
}

}   // namespace

Settings LoadSettings()
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication);
    Settings out;
    // No contact is made up: without settings the welcome window shows none.
    out.contactLines = s.value(QStringLiteral("welcome/contactLines")).toStringList();
    while (out.contactLines.size() < 4)
        out.contactLines << QString();
    out.contactEmail = s.value(QStringLiteral("welcome/contactEmail")).toString().trimmed();
    out.logoPath = s.value(QStringLiteral("welcome/logo")).toString();
    out.helpAddress = s.value(QStringLiteral("help/address")).toString().trimmed();
    out.recoveryCodeHash = s.value(QStringLiteral("login/recoveryCodeHash")).toString();
    return out;
}

void SetRecoveryCode(const QString &code)
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication);
    // The login compares the entry trimmed and upper-cased: the code is kept in that form.
    const QString normalised = code.trimmed().toUpper();
    if (normalised.isEmpty())
        s.remove(QStringLiteral("login/recoveryCodeHash"));
    else
        s.setValue(QStringLiteral("login/recoveryCodeHash"), HashPassword(normalised));
}

bool IsRecoveryCode(const QString &entry)
{
    const QString hash = LoadSettings().recoveryCodeHash;
    return !hash.isEmpty() && !IsClearPassword(hash) && PasswordMatches(hash, entry);
}

bool WasTemplateRefused(const QString &nativePath, const QByteArray &digest)
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication);
    return s.value(RefusedTemplateKey(nativePath)).toByteArray() == digest.toHex();
}

void RememberRefusedTemplate(const QString &nativePath, const QByteArray &digest)
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication);
    s.setValue(RefusedTemplateKey(nativePath), digest.toHex());
}

}   // namespace app
