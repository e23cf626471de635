// The rules of a piece on screen.
#include "entry/piece_rules.h"

#include "app/library.h"
#include "app/money.h"
#include "platform/system/number_text.h"
#include "refdata/voucher_models.h"

#include <algorithm>

namespace entry {

QString NoAmountText()
{
    return refdata::NoAmount();
}

// The leading value is clamped before the cast, so a huge typed number cannot overflow int:
// 5000000000 gives 1000000000.
int LeadingInteger(const QString &text)
{
    const double value = platform::LeadingNumber(text);
    // Far beyond any day or code.
    return int(std::clamp(value, -1000000000.0, 1000000000.0));
}

bool DayIsValid(int day, int month, int year)
{
    if (day < 1 || day > 31)
        return false;
    // February 29 passes only in a year divisible by 4: 29 with 2 and 2024 is valid, with 2023 it
    // is not.
    if (month == 2 && day > 28)
        return day == 29 && year % 4 == 0;
    if ((month == 4 || month == 6 || month == 9 || month == 11) && day == 31)
        return false;
    return true;
}

// The trimmed day is joined without padding: " 5" with 3 and 2024 gives "5/3/2024".
QString EntryDateText(const QString &day, int month, int year)
{
    return day.trimmed() + QLatin1Char('/') + QString::number(month) + QLatin1Char('/')
           + QString::number(year);
}

QDate EntryDate(const QString &day, int month, int year)
{
    return app::TextDate(EntryDateText(day, month, year));
}

QString TextOfDate(const QDate &date)
{
    // An invalid date becomes empty text.
    return date.isValid() ? app::DateText(date) : QString();
}

qint64 BoxCents(const QString &text)
{
    // The no-amount placeholder counts as 0 cents, and any other text is read from its leading
    // amount.
    return text == NoAmountText() ? 0 : app::LeadingAmountCents(text);
}

QString ProposedReference(const QString &journal, qint64 piece)
{
    // Only the journal's first character is kept: "VE" and piece 12 give "V 12".
    return journal.left(1) + QLatin1Char(' ') + QString::number(piece);
}

int PaymentCode(const QString &entry)
{
    // Only the first two characters are read, so an entry starting "9 - OD" gives 9.
    return LeadingInteger(entry.left(2));
}

PlaceLine LineOfPlace(const PlaceBoxes &place)
{
    PlaceLine line;
    line.account = place.account.trimmed();
    const qint64 debit = BoxCents(place.debit);
    const qint64 credit = BoxCents(place.credit);
    // When both sides hold an amount, the credit is tested last and wins. Zero or negative amounts
    // leave cents at 0, so the line does not write.
    if (debit > 0) {
        line.cents = debit;
        line.side = QLatin1Char('D');
    }
    if (credit > 0) {
        line.cents = credit;
        line.side = QLatin1Char('C');
    }
    line.writes = !line.account.isEmpty() && line.cents > 0;
    return line;
}

// Every place's debit and credit, negative ones included, are added onto the totals passed in
// `from`.
Balance BalanceOf(const std::array<PlaceBoxes, PlaceCount> &places, const Balance &from)
{
    Balance b = from;
    for (const PlaceBoxes &place : places) {
        app::AddCents(b.debitCents, BoxCents(place.debit));
        app::AddCents(b.creditCents, BoxCents(place.credit));
    }
    return b;
}

QString BalanceCaption(qint64 cents)
{
    return QStringLiteral("Solde ") + app::AmountTextOrZero(cents);
}

QString WidestBalanceCaption()
{
    // The most negative balance the places can reach, every place at LargestBoxCents, gives the
    // caption with the most characters.
    return BalanceCaption(-qint64(PlaceCount) * LargestBoxCents);
}

}   // namespace entry
