// How the library reads the variants handed to its members: numbers, dates and date texts.
#pragma once

#include "platform/system/number_text.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace genlib {

// The number a variant stands for: a number, a boolean (true is -1), Empty (0), or a text that
// holds only a number ("12.5", " 12,5 "). Null, dates and other texts give nothing.
std::optional<double> NumberOf(const QVariant &v);

// The number a text begins with (platform/system/number_text.h).
using platform::LeadingNumber;

// A date text day/month/year: one or two digits for day and month, a year of four or three
// digits as written, or of one or two digits in 1930..2029; "/", "-" or "." between the parts;
// an optional time after a blank, ignored. Nothing when it names no calendar day.
std::optional<QDate> DateOfText(const QString &text);

// The date a variant holds: a date, a date and time (time dropped) or a date text, within the
// platform's range of 1 January 100 to 31 December 9999. Numbers are not dates.
std::optional<QDate> DateOf(const QVariant &v);

// dd/mm/yyyy; a year below 1000 is written without leading zeros, so the empty date of the
// library, 1 January 100, reads "01/01/100".
QString DateText(const QDate &d);

}   // namespace genlib
