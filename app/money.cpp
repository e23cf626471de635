// Money: the readers and texts of amounts in whole cents.
#include "app/money.h"

#include "platform/system/number_text.h"

#include <cmath>

namespace app {

namespace {

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The blanks of the receipts file: the space and the no-break spaces written between thousands.
bool IsFileBlank(QChar c)
{
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F);
}

// The number written in `text` from `i`: an optional sign, digits, then `point` (or "," as well
// when `comma`) and the decimals. `i` is left after the last character read.
WrittenNumber ReadNumber(QStringView text, qsizetype &i, bool comma)
{
    WrittenNumber n;
    const qsizetype size = text.size();
    if (i < size && (text[i] == u'-' || text[i] == u'+'))
        n.negative = text[i++] == u'-';
    const qsizetype wholeStart = i;
    while (i < size && IsDigit(text[i]))
        ++i;
    n.whole = text.sliced(wholeStart, i - wholeStart);
    if (i < size && (text[i] == u'.' || (comma && text[i] == u','))) {
        const qsizetype decimalsStart = ++i;
        while (i < size && IsDigit(text[i]))
            ++i;
        n.decimals = text.sliced(decimalsStart, i - decimalsStart);
    }
    return n;
}

bool HasDigits(const WrittenNumber &n)
{
    return !n.whole.isEmpty() || !n.decimals.isEmpty();
}

// What follows a debit balance in a balance column.
constexpr QLatin1String DebitBalanceMargin("               ");
static_assert(DebitBalanceMargin.size() == 15);

// The text without the file's blanks at both ends.
QStringView TrimmedOfFileBlanks(QStringView text)
{
    while (!text.isEmpty() && IsFileBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && IsFileBlank(text.back()))
        text.chop(1);
    return text;
}

}   // namespace

std::optional<qint64> ScaledValue(const WrittenNumber &n, int scale, bool halvesToEven)
{
    // Digits only (ReadNumber keeps no other), at most 18 of them: no overflow.
    qsizetype first = 0;
    while (first < n.whole.size() && n.whole[first] == u'0')
        ++first;
    if (n.whole.size() - first + scale > 18)
        return std::nullopt;
    const auto digit = [](QChar c) { return qint64(c.unicode() - u'0'); };
    qint64 value = 0;
    for (qsizetype k = first; k < n.whole.size(); ++k)
        value = value * 10 + digit(n.whole[k]);
    for (qsizetype k = 0; k < scale; ++k)
        value = value * 10 + (k < n.decimals.size() ? digit(n.decimals[k]) : 0);
    const QStringView rest = n.decimals.sliced(qMin<qsizetype>(scale, n.decimals.size()));
    if (!rest.isEmpty()) {
        bool beyondHalf = false;
        for (qsizetype i = 1; i < rest.size(); ++i)
            beyondHalf = beyondHalf || rest[i] != u'0';
        const bool aboveHalf = rest[0] > u'5' || (rest[0] == u'5' && beyondHalf);
        const bool exactHalf = rest[0] == u'5' && !aboveHalf;
        if (aboveHalf || (exactHalf && (!halvesToEven || value % 2 == 1)))
            ++value;
    }
    return n.negative ? -value : value;
}

WrittenNumber LeadingWrittenNumber(QStringView text, bool comma)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    return ReadNumber(text, i, comma);
}

qint64 LeadingAmountCents(const QString &text)
{
    const WrittenNumber n = LeadingWrittenNumber(text, false);
    if (!HasDigits(n))
        return 0;
    return ScaledValue(n, 2, false).value_or(0);
}

std::optional<qint64> WholeAmountCents(const QString &text)
{
    const QStringView t = QStringView(text).trimmed();
    if (t.isEmpty())
        return 0;
    qsizetype i = 0;
    const WrittenNumber n = ReadNumber(t, i, false);
    if (i < t.size() || !HasDigits(n))
        return std::nullopt;
    return ScaledValue(n, 2, false);
}

std::optional<qint64> FileAmountCents(const QString &field, bool inCents)
{
    QStringView text = TrimmedOfFileBlanks(field);
    if (text.isEmpty())
        return 0;
    if (text.endsWith(u'€'))
        text.chop(1);
    else if (text.endsWith(QLatin1String("EUR"), Qt::CaseInsensitive))
        text.chop(3);
    text = TrimmedOfFileBlanks(text);

    // The number without its blanks: those after the sign, and those between groups of three
    // digits of the whole part, which follow a first group of one to three digits.
    QString number;
    number.reserve(text.size());
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        number += text[i++];
        while (i < text.size() && IsFileBlank(text[i]))
            ++i;
    }
    const qsizetype wholeStart = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    number += text.sliced(wholeStart, i - wholeStart);
    if (i < text.size() && IsFileBlank(text[i]) && (i - wholeStart < 1 || i - wholeStart > 3))
        return std::nullopt;
    while (i < text.size() && IsFileBlank(text[i])) {
        const qsizetype groupStart = ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        if (i - groupStart != 3)
            return std::nullopt;
        number += text.sliced(groupStart, 3);
    }
    number += text.sliced(i);   // the decimals, where no blank may stand

    qsizetype read = 0;
    const WrittenNumber n = ReadNumber(number, read, true);
    if (read < number.size() || !HasDigits(n))
        return std::nullopt;
    return ScaledValue(n, inCents ? 0 : 2, false);
}

QString AmountText(double amount)
{
    if (amount == 0)
        return QString();
    double rounded = std::floor(amount * 100 + 0.5) / 100;
    if (rounded == 0)
        rounded = 0;   // no "-0"
    const QString number = platform::NumberText(rounded);

    // Keep at most two digits after the point, then complete to exactly two.
    QString text;
    int afterPoint = -1;
    for (const QChar c : number) {
        if (c == QLatin1Char('.'))
            afterPoint = 0;
        else if (afterPoint != -1)
            ++afterPoint;
        if (afterPoint <= 2)
            text += c;
        if (afterPoint == 2)
            break;
    }
    if (!text.contains(QLatin1Char('.')))
        text += QLatin1Char('.');
    while (text.size() - text.indexOf(QLatin1Char('.')) - 1 < 2)
        text += QLatin1Char('0');
    while (text.startsWith(QLatin1Char(' ')))
        text.remove(0, 1);
    return text;
}

QString AmountTextCents(qint64 cents)
{
    if (cents == 0)
        return QString();
    const quint64 magnitude = cents < 0 ? 0 - quint64(cents) : quint64(cents);
    const quint64 units = magnitude / 100;
    const int hundredths = int(magnitude % 100);
    QString text;
    text.reserve(24);
    if (cents < 0)
        text += QLatin1Char('-');
    if (units != 0)
        text += QString::number(units);
    text += QLatin1Char('.');
    text += QLatin1Char(char('0' + hundredths / 10));
    text += QLatin1Char(char('0' + hundredths % 10));
    return text;
}

QString AmountTextOrZero(qint64 cents)
{
    return cents == 0 ? QStringLiteral("0.00") : AmountTextCents(cents);
}

QString ColumnBalanceText(qint64 debit, qint64 credit, QString (*amountText)(qint64))
{
    if (debit > credit)
        return amountText(DiffCents(debit, credit)) + DebitBalanceMargin;
    return amountText(DiffCents(credit, debit));
}

}   // namespace app
