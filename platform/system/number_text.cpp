/*
 * Gives numbers a text that does not depend on the locale, and reads a number back from the start
 * of a typed text. NumberText writes the magnitude with std::to_chars at 15 significant digits,
 * then sets the exponent mark to "E", drops the leading zero and puts the sign in front.
 * LeadingNumber copies the text without blanks, finds the longest numeric prefix by hand and
 * converts only that prefix with std::from_chars.
 */
#include "platform/system/number_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace platform {

QString NumberText(double x)
{
    // Zero (and -0), NaN and the infinities all give " 0", so the sign choice at the end never
    // sees them.
    if (x == 0 || !std::isfinite(x))
        return QStringLiteral(" 0");
    char buf[64];
    // std::to_chars ignores the C locale, which Qt sets from the user's environment.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::general, 15);
    QString digits = QString::fromLatin1(buf, int(res.ptr - buf));
    digits.replace(QLatin1Char('e'), QLatin1Char('E'));
    // Only a magnitude below 1 in plain form starts with "0.", so 0.25 gives ".25"; an exponent
    // form such as "1E-05" is left alone.
    if (digits.startsWith(QLatin1String("0.")))
        digits.remove(0, 1);
    return (x < 0 ? QLatin1Char('-') : QLatin1Char(' ')) + digits;
}

double LeadingNumber(const QString &text)
{
    std::string s;
    for (QChar c : text) {
        // Blanks anywhere are dropped, so "1 234" reads as 1234. A non-ASCII character becomes
        // '?', which ends the scan.
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n')
            && c != QLatin1Char('\r'))
            s += c.unicode() < 128 ? char(c.unicode()) : '?';
    }
    // Longest prefix of the form [+-]digits[.digits][E[+-]digits].
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    const size_t digitsStart = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i;
    }
    // A text with no digit, or with only a point (".", "-."), gives 0.
    if (i == digitsStart || (i == digitsStart + 1 && s[digitsStart] == '.'))
        return 0;
    size_t end = i;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        const size_t expStart = j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
            ++j;
        // An exponent with no digits is left out: "12E" stops before the E and gives 12.
        if (j > expStart)
            end = j;
    }
    double value = 0;
    const char *first = s.data();
    // std::from_chars takes no leading '+', so it is skipped and the length shortened: "+3.5"
    // gives 3.5.
    if (end > 0 && *first == '+') {
        ++first;
        --end;
    }
    std::from_chars(first, first + end, value);
    return value;
}

}   // namespace platform
