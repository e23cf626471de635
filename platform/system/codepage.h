// The 8-bit Windows code page (CP1252) in which the program's keys and "ANSI" files are coded.
// Conversions go through glibc's iconv, so the program carries no table of its own.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>

namespace platform {

// Code 0..255 of a character in the code page, or -1 when the code page lacks it.
int AnsiCode(char32_t c);
// Character of a code 0..255; a null QChar for a code the code page leaves undefined or a code
// outside 0..255.
QChar AnsiChar(int code);

// Whole texts, for the files written and read in the code page.
// A character the code page lacks becomes "?".
QByteArray ToAnsi(const QString &text);
// The same appended to `out`, for files written piece by piece.
void AppendAnsi(QByteArray &out, QStringView text);
// A byte the code page leaves undefined becomes U+FFFD.
QString FromAnsi(const QByteArray &bytes);
// A text file as programs write it today or wrote it before: UTF-8 when its bytes are valid
// UTF-8 (its byte-order mark dropped), else the code page. A code-page text that is also valid
// UTF-8 would need letters such as "Ã©" in a row.
QString FromUtf8OrAnsi(const QByteArray &bytes);
// Whether the bytes hold at least one multi-byte UTF-8 sequence (a letter such as "é" written
// in UTF-8), valid or not elsewhere: the mark of a text written in UTF-8, since a code-page text
// holds one only by chance ("Ã©" and the like).
bool HoldsUtf8Sequence(QByteArrayView bytes);

}   // namespace platform
