/*
 * Keeps one QLocale, read from the system on first use, which UserLocale copies out and
 * SetUserLocale replaces.
 */
#include "platform/system/user_locale.h"

namespace platform {
namespace {
QLocale &userLocale()
{
    static QLocale locale = QLocale::system();
    return locale;
}
}   // namespace

QLocale UserLocale()
{
    return userLocale();
}

void SetUserLocale(const QLocale &locale)
{
    userLocale() = locale;
}

}   // namespace platform
