#include "platform/system/number_text.h"

#include <charconv>
#include <cmath>

namespace platform {

QString NumberText(double x)
{
    if (x == 0 || !std::isfinite(x))
        return QStringLiteral(" 0");
    char buf[64];
    // std::to_chars ignores the C locale, which Qt sets from the user's environment.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::general, 15);
    QString digits = QString::fromLatin1(buf, int(res.ptr - buf));
    digits.replace(QLatin1Char('e'), QLatin1Char('E'));
    if (digits.startsWith(QLatin1String("0.")))
        digits.remove(0, 1);
    return (x < 0 ? QLatin1Char('-') : QLatin1Char(' ')) + digits;
}

} // namespace platform
