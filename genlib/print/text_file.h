// Text printing of the print dialog: reading the file to print (plain text, or the plain text of
// a rich-text file), cleaning it, cutting it into pages at marker lines, and printing the pages.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform {
class Printer;
}

namespace genlib {

// The text of a file as it prints: UTF-8 or the 8-bit Windows code page, line ends turned into
// line feeds; a rich-text file gives its plain text. Nothing when the file cannot be read or is
// not text (an image, a binary).
std::optional<QString> ReadPrintText(const QString &path);

// The plain text of a rich-text document (paragraphs, line breaks, tabs and characters; fonts,
// colours, pictures and the document's tables of fonts and styles dropped).
QString RtfPlainText(const QByteArray &rtf);

// The pages of a text: pilcrows and section signs removed, then cut at each marker line (a line
// that begins with a no-break space and "--"); a marker line is not printed, and the line right
// after one marker line is never a marker itself.
QStringList TextPages(const QString &text);

// Prints the pages of the file on the printer, one job, a new page between pieces; `progress`
// receives the bar's value (10, 20, +40 at markers while it fits under `progressMax`, 100).
// False when the file cannot be read: nothing is printed.
bool PrintTextFile(platform::Printer &printer, const QString &path, int progressMax,
                   const std::function<void(int)> &progress);

}   // namespace genlib
