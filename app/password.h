// The login password's stored form: a yescrypt hash from the system's password library, never the
// password itself. Values of at most 6 characters are clear passwords left by older databases.
#pragma once

#include <QString>

namespace app {

// The stored form of a password: "$y$..." (always longer than 6 characters).
QString HashPassword(const QString &password);
// True when `entry` is the password whose stored form is `stored` (a hash, or a clear value of at
// most 6 characters compared without leading and trailing blanks).
bool PasswordMatches(const QString &stored, const QString &entry);
// A stored value of at most 6 characters is a clear password to be replaced by its hash.
bool IsClearPassword(const QString &stored);

}   // namespace app
