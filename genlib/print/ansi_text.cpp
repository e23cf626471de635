/*
 * Converts whole texts to and from the 8-bit code page one character at a time, through
 * platform::AnsiCode and AnsiChar.
 */
#include "genlib/print/ansi_text.h"

#include "platform/system/codepage.h"

#include <QList>

namespace genlib {

QByteArray ToAnsi(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    const QList<uint> ucs4 = text.toUcs4();
    // Each UCS-4 code point yields exactly one byte.
    for (uint c : ucs4) {
        const int code = platform::AnsiCode(c);
        out.append(code < 0 ? '?' : char(code));
    }
    return out;
}

QString FromAnsi(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const QChar c = platform::AnsiChar(static_cast<unsigned char>(b));
        // A zero byte is never replaced by U+FFFD.
        out.append(c.isNull() && b != '\0' ? QChar(QChar::ReplacementCharacter) : c);
    }
    return out;
}

} // namespace genlib
