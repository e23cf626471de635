// Date and number conversions of gen: the dd/mm/yyyy texts of the windows and the dates of the
// databases, numbers written with fixed decimals or padded to a width, a piece of a text, the
// warning beep.
#include "genlib/gen.h"
#include "genlib/variant.h"
#include "genlib/variant_reading.h"

#include "platform/system/hooks.h"
#include "platform/system/number_text.h"

#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace genlib {
namespace {

// The texts a date box holds when nothing was typed.
bool isEmptyDateMask(const QVariant &v)
{
    if (v.metaType().id() != QMetaType::QString)
        return false;
    static const QStringList masks = {QStringLiteral("__/__/____"), QStringLiteral("  /  /    "),
                                      QStringLiteral("__/__/__"), QStringLiteral("  /  /  "),
                                      QString()};
    return masks.contains(v.toString());
}

QString withoutLeadingBlank(QString t)
{
    if (t.startsWith(QLatin1Char(' ')))
        t.remove(0, 1);
    return t;
}

// A width or a count of decimals: the whole number nearest to the argument; 0 when it holds no
// number.
int wholeArgument(const QVariant &v)
{
    const double d = NumberOf(v).value_or(0);
    if (!std::isfinite(d))
        return 0;
    return int(std::clamp(std::nearbyint(d), -32768.0, 32767.0));
}

// Number text of x, with decimals written out in full when the plain text would take the
// exponent form (|x| below 1E-04 once rounded to `decimals` places, or 1E+15 and beyond).
QString plainNumberText(double x, int decimals)
{
    QString t = platform::NumberText(x);
    if (!t.contains(QLatin1Char('E')))
        return t;
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::fixed,
                             decimals);
    QString digits = res.ec == std::errc() ? QString::fromLatin1(buf, int(res.ptr - buf)) : t;
    if (digits.startsWith(QLatin1String("0.")))
        digits.remove(0, 1);
    return (x < 0 ? QLatin1Char('-') : QLatin1Char(' ')) + digits;
}

}   // namespace

QString gen::substr(QString &zone, short &zd, short &zf)
{
    if (zd < 1 || zf <= 0 || zd > zone.size())
        return {};
    return zone.mid(zd - 1, zf);
}

QString gen::dtoc(QVariant &xdt)
{
    const auto d = DateOf(xdt);
    return d ? DateText(*d) : QString();
}

QString gen::mmaa(QVariant &xdt)
{
    QString d = dtoc(xdt);
    short monthAt = 4, yearAt = 9, two = 2;
    return QLatin1Char(' ') + substr(d, monthAt, two) + QLatin1String(" / ")
           + substr(d, yearAt, two) + QLatin1Char(' ');
}

QDate gen::ctod(QVariant &xdt)
{
    static const QDate emptyDate(100, 1, 1);
    if (!isEmptyDateMask(xdt)) {
        if (const auto d = DateOf(xdt))
            return *d;
    }
    xdt = QStringLiteral("01/01/100");
    return emptyDate;
}

QString gen::strz(QVariant &znumb, QVariant &zl)
{
    const int width = wholeArgument(zl);
    QString v;
    if (IsNull(znumb))
        v = QStringLiteral("0");
    else if (const auto x = NumberOf(znumb))
        v = withoutLeadingBlank(platform::NumberText(*x));
    if (v.size() > width)
        return QString(std::max(width, 0), QLatin1Char('#'));
    return v.rightJustified(width, QLatin1Char('0'));
}

QString gen::strc(QVariant &znumb, QVariant &zl)
{
    const int width = wholeArgument(zl);
    if (width < 0)
        return {};
    QString v;
    if (const auto x = NumberOf(znumb))
        v = withoutLeadingBlank(platform::NumberText(*x));
    if (v.size() > width)
        return QString(width, QLatin1Char('*'));
    return v.rightJustified(width, QLatin1Char(' '));
}

QString gen::strn(QVariant &znumb, QVariant &zl)
{
    const int decimals = wholeArgument(zl);
    const double n = NumberOf(znumb).value_or(0);
    if (decimals <= 0) {
        const double x = std::floor(n + 0.5);
        return withoutLeadingBlank(platform::NumberText(std::isfinite(x) ? x : 0));
    }
    // Each step is a double, as the amounts of the program are: 1.005 gives 1.00.
    const double scale = std::pow(10.0, decimals);
    double x = std::floor(scale * n + 0.5) / scale;
    if (!std::isfinite(x))
        x = 0;
    const QString t = plainNumberText(x, decimals);
    QString result;
    bool pointSeen = false;
    int count = 0;
    for (QChar c : t) {
        if (c == QLatin1Char('.') && !pointSeen) {
            pointSeen = true;
            count = 0;
        } else if (pointSeen) {
            ++count;
        }
        if (count <= decimals)
            result += c;
        if (pointSeen && count >= decimals)
            break;
    }
    if (!pointSeen) {
        result += QLatin1Char('.');
        count = 0;
    }
    result += QString(std::max(decimals - count, 0), QLatin1Char('0'));
    return withoutLeadingBlank(result);
}

void gen::bip()
{
    platform::Beep();
    platform::Beep();
}

}   // namespace genlib
