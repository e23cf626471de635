#include "platform/print/pdf_fonts.h"

#include "platform/system/codepage.h"

#include <QFont>
#include <QFontInfo>

namespace platform {
namespace {

// The standard family whose widths a font family of the system has, or -1.
int StandardFamilyOf(const QString &family)
{
    static const struct {
        const char *name;
        int family;
    } twins[] = {
        {"arial", 0},           {"liberation sans", 0},  {"helvetica", 0}, {"arimo", 0},
        {"times new roman", 1}, {"liberation serif", 1}, {"times", 1},     {"tinos", 1},
        {"courier new", 2},     {"liberation mono", 2},  {"courier", 2},   {"cousine", 2},
    };
    const QString key = family.trimmed().toLower();
    for (const auto &twin : twins)
        if (key == QLatin1String(twin.name))
            return twin.family;
    return -1;
}

}   // namespace

int StandardFaceOf(const QFont &font)
{
    // Both the family asked for and the one the system gave must be twins: a font asked as
    // "Arial" but drawn in another family (no metric clone installed) was measured in that one.
    const int family = StandardFamilyOf(font.family());
    if (family < 0 || StandardFamilyOf(QFontInfo(font).family()) != family)
        return -1;
    return family * 4 + (font.bold() ? 1 : 0) + (font.italic() ? 2 : 0);
}

const char *StandardFaceName(int face)
{
    static const char *const names[StandardFaceCount] = {
        "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
        "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
        "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
    };
    return face >= 0 && face < StandardFaceCount ? names[face] : "Helvetica";
}

bool AppendStandardText(QByteArray &out, const QString &text)
{
    const qsizetype start = out.size();
    out.reserve(start + text.size() + 8);
    out.append('(');
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        int code = c;
        // Printable ASCII and the upper half of Latin-1 are their own codes; the rest is asked
        // of the code page (the euro sign, typographic quotes, dashes, oe).
        if (c < 0x20 || (c > 0x7E && c < 0xA0) || c > 0xFF)
            code = c < 0x20 ? -1 : AnsiCode(c);
        if (code < 0x20 || code == 0x7F) {
            out.truncate(start);
            return false;
        }
        if (code == '(' || code == ')' || code == '\\')
            out.append('\\');
        out.append(char(code));
    }
    out.append(')');
    return true;
}

}   // namespace platform
