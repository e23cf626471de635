/*
 * Decides what a typed key inserts in a box of a given format, deletes one character from a number
 * or an hours text, and measures the parts around the first "." or "h". KeyText checks the key's
 * code, maps it through the code page, then tests it against the format. Every refusal that beeps
 * goes through refused(). The gen entry points at the end only forward to these, turning a Null or
 * Empty variant into an empty text first.
 */
#include "genlib/keys/key_filters.h"

#include "genlib/gen.h"
#include "genlib/variant.h"
#include "platform/system/codepage.h"
#include "platform/system/hooks.h"

namespace genlib::keys {
namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Upper case of a character, kept within the code page (µ stays µ, ß stays ß).
QChar upperCase(QChar c)
{
    const QChar upper = c.toUpper();
    return platform::AnsiCode(upper.unicode()) >= 0 ? upper : c;
}

// The first digit of a day, of a month and of a year is limited.
bool dateDigitFits(QChar c, int pos)
{
    if (!isDigit(c))
        return false;
    // Positions 0, 3 and 6 take the first digit of the day, the month and the year. For example,
    // "4" at 0 or "2" at 3 is refused, and a year must start with 1 or 2.
    switch (pos) {
    case 0:
        return c <= QLatin1Char('3');
    case 3:
        return c <= QLatin1Char('1');
    case 6:
        return c == QLatin1Char('1') || c == QLatin1Char('2');
    default:
        return true;
    }
}

QString refused()
{
    platform::Beep();
    return QString();
}

QString textOf(const QVariant &v)
{
    return IsNull(v) || IsEmpty(v) ? QString() : v.toString();
}

}   // namespace

QString KeyText(int key, const QString &format, int pos)
{
    if (key < 32 || (key >= 127 && key <= 159))
        return QString();
    // The code page has no character above 255: such a key is refused by the formats that look
    // at the character, and inserts nothing in free text.
    const QChar c = key <= 255 ? platform::AnsiChar(key) : QChar();
    const bool freeText = format == QLatin1String("m") || format == QLatin1String("M");
    if (c.isNull())
        return freeText ? QString() : refused();
    if (format == QLatin1String("m"))
        return QString(c);
    if (format == QLatin1String("M"))
        return QString(upperCase(c));
    if (format == QLatin1String("n"))
        return key <= 57 ? QString(c) : refused();
    if (format == QLatin1String("D"))
        return dateDigitFits(c, pos) ? QString(c) : refused();
    if (format == QLatin1String("H")) {
        // Both "H" and "." type the hours separator, which is stored as "h": the keys 1, 2, "."
        // give "12h".
        if (c == QLatin1Char('H') || c == QLatin1Char('.'))
            return QStringLiteral("h");
        if (isDigit(c) || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('h'))
            return QString(c);
        return refused();
    }
    // Every other format is handled as numeric: digits, signs and the decimal point.
    if (isDigit(c) || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.'))
        return QString(c);
    return refused();
}

QString DeleteAt(const QString &zone, int pos, int decimals)
{
    if (pos < 0 || pos >= zone.size())
        return zone;
    const QString before = zone.left(pos);
    const QChar removed = zone.at(pos);
    const QString after = zone.mid(pos + 1);
    if (decimals <= 0)
        return before + after;
    // A removed separator drops all the decimals: "12.50" at position 2 gives "12".
    if (IsSeparator(removed))
        return before;
    // The tail is compared as text. In "1h37" at position 2 the tail is "7", above "5", so the
    // result is "1h"; "1h35" gives "1h5".
    if (before.endsWith(QLatin1Char('h')) && after > QLatin1String("5"))
        return before;
    return before + after;
}

QString IntegerPart(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsSeparator(text.at(i)))
            return text.left(i);
    }
    return text;
}

int IntegerLength(const QString &text)
{
    return int(IntegerPart(text).size());
}

int DecimalCount(const QString &text)
{
    const qsizetype first = IntegerPart(text).size();
    int count = 0;
    // Counting starts after the first separator and skips later ones: "12.5" gives 1. With no
    // separator the loop never runs and the count is 0.
    for (qsizetype i = first + 1; i < text.size(); ++i) {
        if (!IsSeparator(text.at(i)))
            ++count;
    }
    return count;
}

}   // namespace genlib::keys

namespace genlib {

QString gen::bonkey(short &key, QString &nalpha, short &pos)
{
    return keys::KeyText(key, nalpha, pos);
}

QString gen::effkp(QString &zone, short &istart, short &dec)
{
    return keys::DeleteAt(zone, istart, dec);
}

QString gen::fcpoint(QVariant &xz)
{
    return keys::IntegerPart(keys::textOf(xz));
}

short gen::fcp1(QVariant &xz)
{
    return short(keys::IntegerLength(keys::textOf(xz)));
}

short gen::fcp2(QVariant &xz)
{
    return short(keys::DecimalCount(keys::textOf(xz)));
}

}   // namespace genlib
