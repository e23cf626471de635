// The key filter and the editing helpers of the keystroke engine, as plain functions: what a typed
// character inserts in a box of a given format, how one character is deleted from a number or an
// hours text, and the measures of the integer and decimal parts of such a text.
#pragma once

#include <QString>

namespace genlib::keys {

// "." and "h" part a number or an hours text, whatever the format.
inline bool IsSeparator(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char('h');
}

// The text that key press code `key` inserts at caret `pos` of a box of format `format` ("m",
// "M", "n", "N", "H", "D"; any other letter is taken as "N"); empty when refused. A printable
// character refused by the format beeps once; control characters are refused silently.
QString KeyText(int key, const QString &format, int pos);

// `zone` without its character at `pos`; with `decimals` above 0 a deleted separator takes the
// decimals with it, and so does a minutes tens digit that would leave minutes above 59.
QString DeleteAt(const QString &zone, int pos, int decimals);

// The part before the first separator, its length, and the count of decimals after it.
QString IntegerPart(const QString &text);
int IntegerLength(const QString &text);
int DecimalCount(const QString &text);

}   // namespace genlib::keys
