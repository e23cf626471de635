/*
 * Maps characters to and from the CP1252 code page through tables that one CodePage builds on
 * first use, by asking iconv to convert each of the 256 codes in turn. AnsiCode and AnsiChar read
 * those tables one character at a time. ToAnsi, AppendAnsi and FromAnsi convert whole texts
 * through them. FromUtf8OrAnsi chooses UTF-8 or the code page by whether the bytes are valid
 * UTF-8, and HoldsUtf8Sequence only scans bytes.
 */
#include "platform/system/codepage.h"

#include <QHash>
#include <QList>
#include <array>
#include <iconv.h>

namespace platform {
namespace {

struct CodePage {
    std::array<char16_t, 256> toUnicode{};   // 0: undefined
    // The reverse of toUnicode, holding only the codes that iconv converted to exactly one UTF-16
    // unit.
    QHash<char32_t, int> toCode;
    // The code of each character below U+0100 (-1: the code page lacks it), so that the common
    // characters of a text are converted without a hash lookup.
    std::array<qint16, 256> latin1Code{};

    CodePage()
    {
        iconv_t cd = iconv_open("UTF-16LE", "CP1252");
        // Without a converter every table keeps its initial value, so AnsiChar then gives a null
        // QChar for every code.
        if (cd == reinterpret_cast<iconv_t>(-1))
            return;
        for (int code = 0; code < 256; ++code) {
            char in = static_cast<char>(code);
            char16_t out = 0;
            char *inp = &in;
            char *outp = reinterpret_cast<char *>(&out);
            size_t inLeft = 1, outLeft = sizeof out;
            // Resets the converter's state before each code, so that one failed conversion cannot
            // affect the next.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1)
                && outLeft == 0) {
                toUnicode[code] = out;
                toCode.insert(out, code);
            }
        }
        // Code 0 converts to U+0000, which toUnicode cannot tell apart from undefined; this entry
        // makes AnsiCode of U+0000 give 0.
        toCode.insert(0, 0);
        iconv_close(cd);
        for (char32_t c = 0; c < 256; ++c)
            latin1Code[c] = qint16(toCode.value(c, -1));
    }

    int code(char32_t c) const { return c < 256 ? latin1Code[c] : toCode.value(c, -1); }
};

const CodePage &codePage()
{
    // Built once, on the first call, under the language's rule for function-local statics, which
    // also makes concurrent first calls wait for that one construction.
    static const CodePage page;
    return page;
}

}   // namespace

int AnsiCode(char32_t c)
{
    return codePage().code(c);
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
    AppendAnsi(out, text);
    return out;
}

void AppendAnsi(QByteArray &out, QStringView text)
{
    // One byte per character: a surrogate pair is one character, which the code page lacks, and
    // so is a lone surrogate.
    const CodePage &page = codePage();
    const qsizetype from = out.size();
    // Sized for one byte per UTF-16 unit, the most it can need. A surrogate pair writes a single
    // '?', so "a" followed by a two-unit emoji reserves 3 bytes and writes 2, and the truncate
    // below drops the third.
    out.resize(from + text.size());
    char *to = out.data() + from;
    const char16_t *in = text.utf16();
    const char16_t *const end = in + text.size();
    while (in != end) {
        const char16_t c = *in++;
        if (QChar::isHighSurrogate(c) && in != end && QChar::isLowSurrogate(*in))
            ++in;
        const int code = page.code(c);
        *to++ = code < 0 ? '?' : char(code);
    }
    out.truncate(to - out.constData());
}

QString FromAnsi(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const QChar c = AnsiChar(static_cast<unsigned char>(b));
        // A NUL byte stays U+0000; only codes that the page leaves undefined turn into U+FFFD.
        out.append(c.isNull() && b != '\0' ? QChar(QChar::ReplacementCharacter) : c);
    }
    return out;
}

QString FromUtf8OrAnsi(const QByteArray &bytes)
{
    if (!bytes.isValidUtf8())
        return FromAnsi(bytes);
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    return QString::fromUtf8(view);
}

bool HoldsUtf8Sequence(QByteArrayView bytes)
{
    const auto byte = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const auto continues = [&](qsizetype i, unsigned char low, unsigned char high) {
        return i < bytes.size() && byte(i) >= low && byte(i) <= high;
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char lead = byte(i);
        if (lead < 0xC2 || lead > 0xF4)
            continue;
        // The second byte's range excludes overlong forms and surrogates (RFC 3629).
        const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
        // For example, a lead of 0xE0 needs a second byte in 0xA0..0xBF and a third in 0x80..0xBF.
        // A sequence that breaks off is skipped, and the scan goes on from the next byte.
        const int length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        bool valid = continues(i + 1, low, high);
        for (int k = 2; valid && k < length; ++k)
            valid = continues(i + k, 0x80, 0xBF);
        if (valid)
            return true;
    }
    return false;
}

}   // namespace platform
