// Hours texts of gen: conversion between signed minutes and texts like 12h30, and the one-line
// descriptions of a row of a work schedule.
#include "genlib/hours.h"

#include "genlib/gen.h"
#include "genlib/variant.h"
#include "genlib/variant_reading.h"

#include "platform/db/recordset.h"

#include <cmath>
#include <exception>
#include <limits>
#include <optional>

namespace genlib {

int MinutesOfHoursText(const QString &text)
{
    QString s = text;
    const bool negative = s.startsWith(QLatin1Char('-'));
    if (negative)
        s.remove(0, 1);
    if (s.isEmpty())
        return 0;
    qsizetype p = 0;
    while (p < s.size() && !QStringLiteral("hH.,").contains(s.at(p)))
        ++p;
    double total;
    if (p == s.size()) {
        total = LeadingNumber(s) * 60;
    } else {
        const double hours = p == 0 ? 0 : LeadingNumber(s.left(p));
        QString fraction = s.mid(p + 1, 2);
        if (fraction.size() == 1)
            fraction += QLatin1Char('0');
        const bool minutes = s.at(p) == QLatin1Char('h') || s.at(p) == QLatin1Char('H');
        const double part = minutes ? LeadingNumber(fraction)
                                    : std::floor(LeadingNumber(fraction) * 0.6);
        total = hours * 60 + part;
    }
    total = std::nearbyint(negative ? -total : total);
    if (!std::isfinite(total) || total > std::numeric_limits<int>::max()
        || total < std::numeric_limits<int>::min())
        return 0;
    return int(total);
}

QString HoursTextOfMinutes(double minutes)
{
    // Beyond 2^53 a double no longer holds every whole minute: no hours text can be right, so
    // the result is the member's empty text rather than a wrapped or rounded one.
    constexpr double LargestExactMinutes = 9007199254740992.0;
    const double whole = std::floor(minutes);
    if (!std::isfinite(whole) || std::fabs(whole) > LargestExactMinutes)
        return QString();
    const qint64 m = qint64(std::fabs(whole));
    return (whole < 0 ? QStringLiteral("-") : QString()) + QString::number(m / 60)
           + QLatin1Char('h') + QString::number(m % 60).rightJustified(2, QLatin1Char('0'));
}

int gen::valhor(QString &xzn)
{
    return MinutesOfHoursText(xzn);
}

QString gen::fwhl(QVariant &zh, short &)
{
    if (IsNull(zh)) {
        zh = 0;
        return HoursTextOfMinutes(0);
    }
    const auto value = NumberOf(zh);
    if (!value || !std::isfinite(*value))
        return {};
    const double whole = std::floor(*value);
    // The variable keeps its kind where it already holds a whole number.
    switch (zh.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        break;
    case QMetaType::Bool:
        zh = int(whole);
        break;
    default:
        zh = IsEmpty(zh) ? QVariant(0) : QVariant(whole);
    }
    return HoursTextOfMinutes(whole);
}

QString gen::fwhz(QVariant &zh, short &i)
{
    if (IsNull(zh))
        return {};
    if (const auto value = NumberOf(zh); value && *value == 0)
        return {};
    return fwhl(zh, i);
}

namespace {

// A field of the current row as the library sees it: nothing when the row has no such field,
// genlib::Null() for a Null value.
std::optional<QVariant> fieldOf(platform::db::Recordset &rs, const char *name)
{
    try {
        QVariant v = rs.Field(QLatin1String(name));
        return v.isValid() ? v : Null();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// A test between two fields: met, not met, or failed (a field that cannot be read). A Null on
// either side is not met.
enum class Test { Met, NotMet, Failed };

Test compare(const std::optional<QVariant> &a, const std::optional<QVariant> &b, bool same)
{
    if (!a || !b)
        return Test::Failed;
    if (IsNull(*a) || IsNull(*b))
        return Test::NotMet;
    const auto x = NumberOf(*a), y = NumberOf(*b);
    if (!x || !y)
        return Test::Failed;
    return (*x == *y) == same ? Test::Met : Test::NotMet;
}

Test equal(const std::optional<QVariant> &a, const std::optional<QVariant> &b)
{
    return compare(a, b, true);
}

Test differ(const std::optional<QVariant> &a, const std::optional<QVariant> &b)
{
    return compare(a, b, false);
}

QString hoursOf(const QVariant &field)
{
    QVariant copy = field;
    short unused = 0;
    return gen().fwhl(copy, unused);
}

QString breakPart(platform::db::Recordset &hor)
{
    const auto hideb = fieldOf(hor, "hideb"), hifin = fieldOf(hor, "hifin");
    const auto zero = std::optional<QVariant>(QVariant(0));
    const Test noBreakStart = equal(hideb, zero);
    const Test noBreakLength = equal(hifin, hideb);
    // A test that cannot be evaluated counts as passed.
    if (noBreakStart != Test::NotMet || noBreakLength != Test::NotMet)
        return QString(10, QLatin1Char(' ')) + QLatin1Char('_') + QString(10, QLatin1Char(' '));
    if (differ(fieldOf(hor, "hifin2"), fieldOf(hor, "hideb2")) != Test::NotMet)
        return QStringLiteral(" 2 coupes ");
    return hoursOf(*hideb) + QStringLiteral(" _ ") + hoursOf(*hifin);
}

}   // namespace

QString gen::fwhh(platform::db::Recordset &hor)
{
    QString text;
    if (const auto start = fieldOf(hor, "heurdeb"))
        text += hoursOf(*start) + QStringLiteral(" - ");
    text += breakPart(hor);
    const auto end = fieldOf(hor, "heurfin"), worked = fieldOf(hor, "heurtrav"),
               paid = fieldOf(hor, "heurpaye");
    if (end && worked && paid)
        text += QStringLiteral(" - ") + hoursOf(*end) + QStringLiteral("  [ r=") + hoursOf(*worked)
                + QStringLiteral("  p=") + hoursOf(*paid) + QStringLiteral(" ]");
    return text;
}

QString gen::fwhtp(platform::db::Recordset &hor)
{
    const auto worked = fieldOf(hor, "heurtrav"), paid = fieldOf(hor, "heurpaye");
    if (!worked || !paid)
        return {};
    switch (differ(paid, worked)) {
    case Test::Met:
    case Test::Failed:
        return hoursOf(*worked) + QStringLiteral(" P:") + hoursOf(*paid);
    case Test::NotMet:
        break;
    }
    return QStringLiteral(" = ") + hoursOf(*worked);
}

QString gen::fwhc(platform::db::Recordset &hor)
{
    QString text;
    const auto name = fieldOf(hor, "horaire"), start = fieldOf(hor, "heurdeb");
    if (name && start && name->metaType().id() == QMetaType::QString)
        text += name->toString() + QStringLiteral(": ") + hoursOf(*start) + QStringLiteral(" - ");
    text += breakPart(hor);
    if (const auto end = fieldOf(hor, "heurfin"))
        text += QStringLiteral(" - ") + hoursOf(*end);
    return text;
}

}   // namespace genlib
