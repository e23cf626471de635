// The amounts of the receipts file.
#include "exchange/receipts_amount.h"

namespace exchange {

namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F);
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The field without its blanks: the space and the no-break spaces written between thousands.
QString WithoutBlanks(const QString &field)
{
    QString text;
    text.reserve(field.size());
    for (const QChar c : field) {
        if (!IsBlank(c))
            text += c;
    }
    return text;
}

} // namespace

// Leading zeros are stripped first so that they do not count toward the 18-digit limit. A string
// of at most 18 digits always fits in qint64; one of 19 might not.
std::optional<qint64> ScaledValue(const WrittenNumber &n, int scale, bool halvesToEven)
{
    qsizetype first = 0;
    while (first < n.whole.size() && n.whole[first] == u'0')
        ++first;
    const QString whole = n.whole.mid(first);
    if (whole.size() + scale > 18)
        return std::nullopt;
    // With scale 2 and decimals "5", the kept part is padded to "50". With decimals "125" it is
    // "12", and "5" is left over to round.
    const QString kept = n.decimals.left(scale).leftJustified(scale, u'0');
    const QString rest = n.decimals.mid(scale);
    qint64 value = (whole + kept).isEmpty() ? 0 : (whole + kept).toLongLong();
    if (!rest.isEmpty()) {
        bool beyondHalf = false;
        for (qsizetype i = 1; i < rest.size(); ++i)
            beyondHalf = beyondHalf || rest[i] != u'0';
        const bool aboveHalf = rest[0] > u'5' || (rest[0] == u'5' && beyondHalf);
        const bool exactHalf = rest[0] == u'5' && !aboveHalf;
        // Rounding works on the magnitude, before the sign is applied. Whole "0" with decimals
        // "125" at scale 2 gives 12, then 13 with halves away from zero, but stays 12 with
        // halvesToEven since 12 is even; the negative gives -13 the same way.
        if (aboveHalf || (exactHalf && (!halvesToEven || value % 2 == 1)))
            ++value;
    }
    return n.negative ? -value : value;
}

std::optional<qint64> FileAmountCents(const QString &field, bool inCents)
{
    QString text = WithoutBlanks(field);
    if (text.isEmpty())
        return 0;
    // The currency sign is only taken at the end, so "€12" keeps its "€" and fails the digit scan
    // below.
    if (text.endsWith(u'€'))
        text.chop(1);
    else if (text.endsWith(QLatin1String("EUR"), Qt::CaseInsensitive))
        text.chop(3);
    WrittenNumber n;
    qsizetype i = 0;
    const qsizetype size = text.size();
    if (i < size && (text[i] == u'-' || text[i] == u'+'))
        n.negative = text[i++] == u'-';
    while (i < size && IsDigit(text[i]))
        n.whole += text[i++];
    if (i < size && (text[i] == u'.' || text[i] == u',')) {
        ++i;
        while (i < size && IsDigit(text[i]))
            n.decimals += text[i++];
    }
    // Any character left over gives nothing, such as the "," of "1.250,00" after "1.250", as does
    // a field holding only a sign. ".5" is taken as 50 cents.
    if (i < size || (n.whole.isEmpty() && n.decimals.isEmpty()))
        return std::nullopt;
    return ScaledValue(n, inCents ? 0 : 2, false);
}

} // namespace exchange
