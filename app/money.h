// Money: amounts in whole cents. Their sums, which never wrap; the readers of a typed amount and
// of an amount of the receipts file; and the texts an amount is shown with. Every folder reads and
// writes amounts through here, so that one text gives the same cents wherever it is typed.
//
// Rounding: a text with more than two decimals is rounded to the cent with halves away from zero,
// in exact decimal ("1.005" is 1.01, "-1.005" is -1.01), in every box and in the file alike.
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>
#include <stdexcept>

namespace app {

// --- Sums ------------------------------------------------------------------------------------
// No sum the program makes may wrap round: one past the range of 64 bits is refused
// (CentsOverflow), so that no total, balance or file ever shows a wrapped figure.

// The largest amount one line may carry: 1 000 000 000,00 (a thousand million euros), far above
// any practitioner's line. Lines of this size, by the tens of millions, still sum within range.
inline constexpr qint64 MaxLineCents = 100'000'000'000;

struct CentsOverflow : std::overflow_error {
    CentsOverflow() : std::overflow_error("sum of amounts out of range") {}
};

// total + cents; throws CentsOverflow past the range.
[[nodiscard]] inline qint64 SumCents(qint64 total, qint64 cents)
{
    qint64 sum;
    if (__builtin_add_overflow(total, cents, &sum))
        throw CentsOverflow();
    return sum;
}

// total - cents; throws CentsOverflow past the range.
[[nodiscard]] inline qint64 DiffCents(qint64 total, qint64 cents)
{
    qint64 difference;
    if (__builtin_sub_overflow(total, cents, &difference))
        throw CentsOverflow();
    return difference;
}

// cents taken with a sign (+1 adds, -1 removes); throws CentsOverflow past the range.
[[nodiscard]] inline qint64 SignedCents(int sign, qint64 cents)
{
    qint64 product;
    if (__builtin_mul_overflow(qint64(sign), cents, &product))
        throw CentsOverflow();
    return product;
}

// Adds cents to total in place; throws CentsOverflow (total unchanged) past the range.
inline void AddCents(qint64 &total, qint64 cents)
{
    total = SumCents(total, cents);
}

// --- Reading ---------------------------------------------------------------------------------

// A decimal number as written: sign, integer digits, decimal digits, seen in the text it was
// read from (which must outlive it).
struct WrittenNumber {
    bool negative = false;
    QStringView whole;
    QStringView decimals;
};

// The number a text begins with, kept as written: leading spaces skipped, then an optional sign,
// digits, and "." (or "," as well when `comma`) before the decimals; what follows is left.
WrittenNumber LeadingWrittenNumber(QStringView text, bool comma);

// The number in units of 1/10^scale, rounded at the first digit dropped: halves away from zero,
// or to the even neighbour. Nothing beyond 18 digits.
std::optional<qint64> ScaledValue(const WrittenNumber &n, int scale, bool halvesToEven);

// The amount boxes read by the number their text begins with: the voucher entry's debit and
// credit boxes, the voucher model dialog's amount boxes and the journal's amount search. Leading
// blanks are skipped; then an optional sign, digits, and "." before the decimals; whatever
// follows is ignored ("12abc" is 12.00). A text that begins with no number ("", "abc",
// "////////") or with one of more than 18 digits is 0.
qint64 LeadingAmountCents(const QString &text);

// The amount boxes that refuse what is not an amount: the bank statement's balance and the
// bank-only line's amount, whose dialogs answer "montant incorrect !". Blanks around the text are
// ignored; an empty text is 0; otherwise the whole text is an optional sign, digits and "."
// before the decimals. Nothing for any other text ("12a", "1,5", "1e3") or a number of more than
// 18 digits.
std::optional<qint64> WholeAmountCents(const QString &text);

// An amount field of the receipts file as spreadsheets write it: "1 250,00", "1250.00 €",
// "-3,1", or in cents "125000": an optional sign, digits with "." or "," before the decimals,
// and optionally "€" or "EUR". Blanks (the space, and the no-break and narrow no-break spaces
// that French spreadsheets write between thousands) may stand around the field, after the sign,
// before the currency, and between groups of three digits of the whole part ("12 345 678,90");
// a blank anywhere else is a slip that would change the amount ("10 50" is no 1 050,00). An
// empty field is 0. With `inCents` the number is already in cents ("1250" is 12.50, "1250,4"
// rounds to 12.50). Nothing when the field holds anything else ("12a,50", "1.250,00", "€12",
// "10 50") or a number of more than 18 digits: the caller reports the field, never a part of it.
std::optional<qint64> FileAmountCents(const QString &field, bool inCents);

// --- Texts -----------------------------------------------------------------------------------

// Two decimals, "." whatever the locale, no digit before the point below 1 in absolute value
// (".50", "-.50"), halves rounded up; the empty string for exactly 0, "0.00" for a value that
// rounds to 0.
QString AmountText(double amount);
// The same text from whole cents (no rounding to do).
QString AmountTextCents(qint64 cents);
// The same, but "0.00" for zero: the balance captions and the balance windows' cells.
QString AmountTextOrZero(qint64 cents);

// The balance of a debit and a credit total in one right-aligned column: a debit balance followed
// by 15 blanks, so that it stands apart from the credit balances; `amountText` writes the amount
// and so says what an even balance shows (AmountTextCents: nothing, AmountTextOrZero: "0.00").
QString ColumnBalanceText(qint64 debit, qint64 credit, QString (*amountText)(qint64));

}   // namespace app
