// Reading the variants handed to the library's members: numbers, dates and date texts.
#include "genlib/variant_reading.h"

#include "genlib/variant.h"

#include <QRegularExpression>
#include <cctype>
#include <charconv>
#include <string>

namespace genlib {
namespace {

std::optional<double> parseNumber(const std::string &s)
{
    const char *first = s.data();
    const char *last = first + s.size();
    // A leading '+' is skipped because from_chars rejects it.
    if (first != last && *first == '+')
        ++first;
    double value = 0;
    auto res = std::from_chars(first, last, value);
    // The whole string must parse; any trailing character makes the text not a number.
    if (res.ec != std::errc() || res.ptr != last)
        return std::nullopt;
    return value;
}

}   // namespace

std::optional<double> NumberOf(const QVariant &v)
{
    // Empty reads as 0, while Null gives no number.
    if (IsEmpty(v))
        return 0.0;
    if (IsNull(v))
        return std::nullopt;
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool() ? -1.0 : 0.0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return v.toDouble();
    case QMetaType::QString: {
        QString t = v.toString().trimmed();
        // A decimal comma is accepted, so " 12,5 " reads as 12.5. A text such as "1.234,5" becomes
        // "1.234.5" and then fails.
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        // Infinity and NaN texts are refused, because from_chars would otherwise accept them.
        if (t.isEmpty() || t.contains(QLatin1String("inf"), Qt::CaseInsensitive)
            || t.contains(QLatin1String("nan"), Qt::CaseInsensitive))
            return std::nullopt;
        return parseNumber(t.toStdString());
    }
    default:
        return std::nullopt;
    }
}

std::optional<QDate> DateOfText(const QString &text)
{
    // The second captured separator must repeat between month and year, so 1/2-2020 fails.
    static const QRegularExpression pattern(QStringLiteral(
        "^\\s*(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{1,4})(?:\\s+\\d{1,2}:\\d{2}(?::\\d{2})?)?\\s*$"));
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int day = m.captured(1).toInt();
    const int month = m.captured(3).toInt();
    const QString yearText = m.captured(4);
    int year = yearText.toInt();
    // Two-digit years pivot at 30: 29 gives 2029 and 30 gives 1930. Three or four digits are taken
    // as written, but a year below 100 written that way, such as 0099, fails.
    if (yearText.size() <= 2)
        year += year < 30 ? 2000 : 1900;
    else if (year < 100)
        return std::nullopt;
    // QDate rejects days that do not exist, so 31/02/2020 gives nothing.
    const QDate d(year, month, day);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<QDate> DateOf(const QVariant &v)
{
    std::optional<QDate> d;
    // Any other type, numbers included, gives nothing.
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        d = v.toDate();
        break;
    case QMetaType::QDateTime:
        d = v.toDateTime().date();
        break;
    case QMetaType::QString:
        d = DateOfText(v.toString());
        break;
    default:
        break;
    }
    // The platform's dates run from 1 January 100 to 31 December 9999.
    if (!d || !d->isValid() || d->year() < 100 || d->year() > 9999)
        return std::nullopt;
    return d;
}

QString DateText(const QDate &d)
{
    return QStringLiteral("%1/%2/%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year());
}

}   // namespace genlib
