#include "platform/system/codepage.h"

#include <QHash>
#include <QList>
#include <array>
#include <iconv.h>

namespace platform {
namespace {

struct CodePage {
    std::array<char16_t, 256> toUnicode{};   // 0: undefined
    QHash<char32_t, int> toCode;

    CodePage()
    {
        iconv_t cd = iconv_open("UTF-16LE", "CP1252");
        if (cd == reinterpret_cast<iconv_t>(-1))
            return;
        for (int code = 0; code < 256; ++code) {
            char in = static_cast<char>(code);
            char16_t out = 0;
            char *inp = &in;
            char *outp = reinterpret_cast<char *>(&out);
            size_t inLeft = 1, outLeft = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1)
                && outLeft == 0) {
                toUnicode[code] = out;
                toCode.insert(out, code);
            }
        }
        toCode.insert(0, 0);
        iconv_close(cd);
    }
};

const CodePage &codePage()
{
    static const CodePage page;
    return page;
}

} // namespace

int AnsiCode(char32_t c)
{
    return codePage().toCode.value(c, -1);
}

QChar AnsiChar(int code)
{
    if (code < 0 || code > 255)
        return QChar();
    return QChar(codePage().toUnicode[code]);
}

QByteArray ToAnsi(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    const QList<uint> ucs4 = text.toUcs4();
    for (uint c : ucs4) {
        const int code = AnsiCode(c);
        out.append(code < 0 ? '?' : char(code));
    }
    return out;
}

QString FromAnsi(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const QChar c = AnsiChar(static_cast<unsigned char>(b));
        out.append(c.isNull() && b != '\0' ? QChar(QChar::ReplacementCharacter) : c);
    }
    return out;
}

} // namespace platform
