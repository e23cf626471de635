// Hours texts like 12h30 and signed minutes: the rules of gen's valhor and fwhl, shared with the
// print dialog's own hours conversions.
#pragma once

#include <QString>

namespace genlib {

// "12h30" -> 750, "12.5" -> 750, "12,25" -> 735, "-1h30" -> -90, "8" -> 480; a part that is no
// number counts 0; a result outside the 32-bit range gives 0.
int MinutesOfHoursText(const QString &text);

// The minutes rounded down to a whole number, as hours text: 750 -> "12h30", 5 -> "0h05",
// -90 -> "-1h30", 1500 -> "25h00", -0.5 -> "-0h01". Beyond 2^53 minutes either way (where a
// double no longer counts every minute) and for no number at all: the empty text.
QString HoursTextOfMinutes(double minutes);

}   // namespace genlib
