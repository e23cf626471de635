// The locale-independent text of a number, the base of the program's amount texts and of the
// library's strn, strz and strc.
#pragma once

#include <QString>

namespace platform {

// "-" for a negative number, a blank otherwise; then up to 15 significant digits with "." as
// the decimal separator whatever the locale, no trailing zeros, no point for a whole number and
// no "0" before the point below 1: 1234.5 -> " 1234.5", 0.5 -> " .5", -0.25 -> "-.25",
// 0 -> " 0". Magnitudes of 1E+15 and more or below 1E-04 take the exponent form " 1E+15".
QString NumberText(double x);

// The number a text begins with, blanks ignored; 0 when it begins with none ("12h30" -> 12,
// "abc" -> 0), as a typed amount or hour is read.
double LeadingNumber(const QString &text);

}   // namespace platform
