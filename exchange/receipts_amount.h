// The amounts of the receipts file as spreadsheets write them: "1 250,00", "1250.00 €",
// "-3,1", or in cents "125000". Kept apart from the reading of lines and fields so that the one
// rule of what an amount field may hold lives in one place.
#pragma once

#include <QString>
#include <optional>

namespace exchange {

// A decimal number as written: sign, integer digits, decimal digits.
struct WrittenNumber {
    bool negative = false;
    QString whole;
    QString decimals;
};

// The number in units of 1/10^scale, rounded at the first digit dropped: halves away from zero,
// or to the even neighbour. Nothing beyond 18 digits.
std::optional<qint64> ScaledValue(const WrittenNumber &n, int scale, bool halvesToEven);

// The amount an amount field holds, in whole cents. Blanks are ignored wherever they stand (the
// space, and the no-break and narrow no-break spaces that French spreadsheets write between
// thousands); what is left is an optional sign, digits with "." or "," before the decimals, and
// optionally "€" or "EUR". An empty field is 0. The amount is rounded to the cent with halves
// away from zero, in exact decimal; with `inCents` the number is already in cents ("1250" is
// 12.50). Nothing when the field holds anything else ("12a,50", "1.250,00", "€12") or a number
// of more than 18 digits: the caller reports the field, never a part of it.
std::optional<qint64> FileAmountCents(const QString &field, bool inCents);

} // namespace exchange
