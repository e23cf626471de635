// The fonts every PDF reader carries (Helvetica, Times and Courier, upright and slanted, regular
// and bold), which a printed file names without embedding them, and the fonts of this system
// that have exactly their letter widths: a text measured in one of those prints in the standard
// face at the same places. Texts in a standard face are coded in the Windows code page.
#pragma once

#include <QByteArray>
#include <QString>

class QFont;

namespace platform {

// The twelve standard faces, numbered family * 4 + bold + 2 * slanted (families: Helvetica,
// Times, Courier); -1 for a font that has no standard twin.
inline constexpr int StandardFaceCount = 12;
int StandardFaceOf(const QFont &font);
// The PDF name of a standard face ("Helvetica-BoldOblique").
const char *StandardFaceName(int face);

// Appends the text as a PDF string in a standard face, "(...)" with its parentheses and
// backslashes escaped. False, with `out` left as it was, when a character has no code in the
// face's encoding (then the text must be drawn some other way).
bool AppendStandardText(QByteArray &out, const QString &text);

}   // namespace platform
