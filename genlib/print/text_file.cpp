/*
 * Turns a file into printed pages. ReadPrintText loads the bytes and gives plain text with line
 * feeds only; rich text goes through RtfPlainText first. TextPages cuts that text at marker lines,
 * and PrintTextFile prints each piece as one page of a single portrait A4 simplex job.
 * RtfPlainText reads the bytes once, keeping a stack of group states, so a skip set inside a group
 * ends at that group's closing brace. PrintTextFile reports progress through its callback at fixed
 * steps.
 */
#include "genlib/print/text_file.h"

#include "platform/print/printer.h"
#include "platform/system/codepage.h"

#include <QFile>
#include <cctype>

namespace genlib {
namespace {

// The pilcrow and the section sign are removed before paging; a no-break space begins a marker
// line.
constexpr QChar Pilcrow(0x00B6);
constexpr QChar Section(0x00A7);
constexpr QChar NoBreakSpace(0x00A0);

bool looksBinary(const QByteArray &bytes)
{
    // The content counts as binary when a zero byte occurs in its first 8192 bytes.
    return bytes.left(8192).contains('\0');
}

QString lineFeedsOnly(QString text)
{
    // CRLF pairs are replaced first, so a Windows line end becomes one line feed rather than two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

}   // namespace

QString RtfPlainText(const QByteArray &rtf)
{
    QString out;
    // Per group: whether its text is skipped, and how many characters follow a \uN.
    struct Group {
        bool skip;
        int ucSkip;
    };
    QList<Group> stack{{false, 1}};
    QByteArray pending;   // bytes of \'hh escapes, decoded together
    int skipAfterUnicode = 0;
    // Consecutive \'hh bytes are collected and converted together through the ANSI code page.
    auto flush = [&] {
        if (!pending.isEmpty() && !stack.last().skip)
            out += platform::FromAnsi(pending);
        pending.clear();
    };
    auto put = [&](const QString &s) {
        flush();
        if (!stack.last().skip)
            out += s;
    };
    const qsizetype n = rtf.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = rtf.at(i);
        if (c == '{') {
            flush();
            stack.append(stack.last());
            continue;
        }
        if (c == '}') {
            flush();
            // An unmatched closing brace never removes the outer state.
            if (stack.size() > 1)
                stack.removeLast();
            continue;
        }
        // Raw line breaks in RTF carry no text; paragraph breaks come from \par.
        if (c == '\r' || c == '\n')
            continue;
        if (c != '\\') {
            if (skipAfterUnicode > 0) {
                --skipAfterUnicode;
                continue;
            }
            put(QString(QLatin1Char(c)));
            continue;
        }
        // A lone backslash at the very end is dropped.
        if (i + 1 >= n)
            break;
        const char d = rtf.at(i + 1);
        // \'hh needs two more bytes. i moves onto the second hex digit, and the loop's ++i steps
        // past it. A \' too near the end falls to the control-symbol branch and is dropped.
        if (d == '\'' && i + 3 < n) {
            bool ok = false;
            const int code = rtf.mid(i + 2, 2).toInt(&ok, 16);
            i += 3;
            if (skipAfterUnicode > 0) {
                --skipAfterUnicode;
                continue;
            }
            if (ok && !stack.last().skip)
                pending.append(char(code));
            continue;
        }
        // \* marks an ignorable destination, so the rest of its group is skipped.
        if (d == '*') {
            stack.last().skip = true;
            ++i;
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(d))) {
            // A control symbol: \\ \{ \} and \~ (no-break space); others are dropped.
            ++i;
            if (d == '\\' || d == '{' || d == '}')
                put(QString(QLatin1Char(d)));
            else if (d == '~')
                put(QString(NoBreakSpace));
            else if (d == '\r' || d == '\n')
                put(QStringLiteral("\n"));
            continue;
        }
        // A control word is made of letters, then an optional signed number, then at most one
        // space that belongs to the word.
        qsizetype j = i + 1;
        while (j < n && std::isalpha(static_cast<unsigned char>(rtf.at(j))))
            ++j;
        const QByteArray word = rtf.mid(i + 1, j - i - 1);
        qsizetype k = j;
        if (k < n && (rtf.at(k) == '-' || std::isdigit(static_cast<unsigned char>(rtf.at(k))))) {
            ++k;
            while (k < n && std::isdigit(static_cast<unsigned char>(rtf.at(k))))
                ++k;
        }
        const QByteArray arg = rtf.mid(j, k - j);
        if (k < n && rtf.at(k) == ' ')
            ++k;
        // i stops just before the next unread byte, since the loop adds one.
        i = k - 1;
        if (word == "par" || word == "line" || word == "sect" || word == "page")
            put(QStringLiteral("\n"));
        else if (word == "tab")
            put(QStringLiteral("\t"));
        else if (word == "u") {
            int code = arg.toInt();
            if (code < 0)
                code += 65536;
            put(QString(QChar(char16_t(code))));
            skipAfterUnicode = stack.last().ucSkip;
        } else if (word == "uc")
            stack.last().ucSkip = arg.toInt();
        else if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info"
                 || word == "pict" || word == "header" || word == "footer" || word == "object"
                 || word == "listtable" || word == "listoverridetable")
            stack.last().skip = true;
    }
    // Bytes still pending at the end are decoded too.
    flush();
    return out;
}

std::optional<QString> ReadPrintText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // A read error after a successful open counts as an unreadable file.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    // Rich text is recognised only by a leading {\rtf, and this test comes before the binary test.
    if (bytes.startsWith("{\\rtf"))
        return lineFeedsOnly(RtfPlainText(bytes));
    if (looksBinary(bytes))
        return std::nullopt;
    return lineFeedsOnly(platform::FromUtf8OrAnsi(bytes));
}

QStringList TextPages(const QString &input)
{
    QString text = input;
    text.remove(Pilcrow);
    text.remove(Section);
    QStringList pages;
    const qsizetype L = text.size();
    qsizetype pageStart = 0;
    bool pending = false;
    qsizetype p = 0;
    while (p < L) {
        if (text.at(p) == QLatin1Char('\n') && p + 3 < L && text.at(p + 1) == NoBreakSpace
            && text.at(p + 2) == QLatin1Char('-') && text.at(p + 3) == QLatin1Char('-')) {
            pages.append(text.mid(pageStart, p - pageStart));
            pending = false;
            // The search starts inside the marker, so it finds the line feed that ends the marker;
            // the next page starts on the line after it.
            const qsizetype end = text.indexOf(QLatin1Char('\n'), p + 3);
            if (end < 0) {
                // The marker is the last line, so no page follows it.
                pageStart = L;   // a marker on the last line: nothing follows it
                break;
            }
            pageStart = end + 1;
            p = end + 1;
            continue;
        }
        // pending records that text has been seen since the last marker, so a trailing marker adds
        // no empty page, and an empty input gives no pages.
        pending = true;
        ++p;
    }
    if (pending)
        pages.append(text.mid(pageStart));
    return pages;
}

bool PrintTextFile(platform::Printer &printer, const QString &path, int progressMax,
                   const std::function<void(int)> &progress)
{
    int value = 10;
    progress(value);
    const std::optional<QString> text = ReadPrintText(path);
    if (!text) {
        progress(100);
        return false;
    }
    printer.EndDoc();
    printer.SetOrientation(platform::Printer::Portrait);
    printer.SetPaperSize(platform::Printer::PaperA4);
    printer.SetDuplex(platform::Printer::Simplex);
    printer.Print(QString());   // opens the job
    value = 20;
    progress(value);
    const QStringList pages = TextPages(*text);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            // Each new page adds 40 only while the sum stays below progressMax. With progressMax
            // 90, the value goes 20, then 60, then stays at 60.
            if (progressMax > value + 40) {
                value += 40;
                progress(value);
            }
            printer.NewPage();
            // Every new page turns font transparency off again.
            printer.SetFontTransparent(false);
        }
        QString page = pages.at(i);
        // One trailing line feed is dropped. An empty page prints nothing but still takes its own
        // sheet, because NewPage has already been called.
        if (page.endsWith(QLatin1Char('\n')))
            page.chop(1);
        if (!page.isEmpty())
            printer.PrintTextBlock(page);
    }
    progress(100);
    printer.EndDoc();
    return true;
}

}   // namespace genlib
