/*
 * Hashes login passwords with yescrypt through libxcrypt's reentrant crypt_r and checks an entry
 * against a stored value, which is either such a hash or a clear value of at most 6 characters.
 * The local crypt helper returns an empty array on any failure, which HashPassword turns into an
 * exception and PasswordMatches into a mismatch.
 */
#include "app/password.h"

#include <QByteArray>
#include <crypt.h>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace app {
namespace {

QByteArray crypt(const QByteArray &phrase, const QByteArray &setting)
{
    auto data = std::make_unique<crypt_data>();
    // crypt_r expects a zeroed crypt_data before its first use.
    std::memset(data.get(), 0, sizeof(crypt_data));
    const char *out = crypt_r(phrase.constData(), setting.constData(), data.get());
    // libxcrypt signals failure by a result that starts with '*'.
    if (!out || out[0] == '*')
        return QByteArray();
    return QByteArray(out);
}

}   // namespace

QString HashPassword(const QString &password)
{
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    // Count 0 and no random bytes let libxcrypt choose the default cost and its own salt.
    if (!crypt_gensalt_rn("$y$", 0, nullptr, 0, setting, sizeof setting))
        throw std::runtime_error("no salt for the password hash");
    const QByteArray hash = crypt(password.toUtf8(), QByteArray(setting));
    if (hash.isEmpty())
        throw std::runtime_error("password hash failed");
    return QString::fromLatin1(hash);
}

bool IsClearPassword(const QString &stored)
{
    return stored.size() <= 6;
}

bool PasswordMatches(const QString &stored, const QString &entry)
{
    if (IsClearPassword(stored))
        return stored.trimmed() == entry;
    // The stored hash serves as the setting, giving method and salt, so only the same password
    // reproduces it exactly.
    const QByteArray hash = crypt(entry.toUtf8(), stored.toLatin1());
    return !hash.isEmpty() && hash == stored.toLatin1();
}

}   // namespace app
