/*
 * Exports the print grid to a spreadsheet. ExportGrid asks for a folder through Frepert, copies
 * the template workbook there, and writes the grid to Tavexc.txt as tab-separated text built by
 * ExportText. It then hands a second text, without the empty lines, to PlaceInWorkbook. ExportText
 * builds each visible row from ExportCell, which turns hours texts and decimal number texts into
 * numbers in the user's decimal separator. Every file goes out whole through QSaveFile, and every
 * failure shows two messages, the second naming the text file.
 */
#include "genlib/print/grid_export.h"

#include "genlib/gen_state.h"
#include "genlib/hours.h"
#include "genlib/print/calc_placement.h"
#include "genlib/print/frepert.h"
#include "genlib/print/frmtextprint.h"
#include "genlib/print/mludgen.h"
#include "genlib/variant_reading.h"
#include "platform/forms/wait_cursor.h"
#include "platform/grid/flexgrid.h"
#include "platform/system/codepage.h"
#include "platform/system/hooks.h"
#include "platform/system/user_locale.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace genlib {
namespace {

const QString Tab = QStringLiteral("\t");
const QString Crlf = QStringLiteral("\r\n");

// True when the third character from the end is 'h' and every character is a digit, 'h' or '-':
// "12h30" passes, and "1h5" fails because its character at size-3 is '1'.
bool isHoursText(const QString &t)
{
    // The size test keeps at(size - 3) in range.
    if (t.size() <= 2 || t.at(t.size() - 3) != QLatin1Char('h'))
        return false;
    for (QChar c : t) {
        if (!c.isDigit() && c != QLatin1Char('h') && c != QLatin1Char('-'))
            return false;
    }
    return true;
}

// True for a text holding a point and nothing but digits, signs and points: "-3.5" passes, "12,5"
// does not.
bool isDecimalText(const QString &t)
{
    if (!t.contains(QLatin1Char('.')))
        return false;
    for (QChar c : t) {
        if (!c.isDigit() && c != QLatin1Char('+') && c != QLatin1Char('-') && c != QLatin1Char('.'))
            return false;
    }
    return true;
}

// The number of decimals a decimal number text gives its leading number: "15.50" -> 2.
int decimalsOf(const QString &t)
{
    // Counts the digits that directly follow the first point: "15.50" has its point at 2, digits
    // at 3 and 4, count 2; "+3." gives 0.
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    int count = 0;
    for (qsizetype i = point + 1; i < t.size() && t.at(i).isDigit(); ++i)
        ++count;
    return count;
}

// A number in the user's decimal separator, without group separator, with `decimals` decimals.
QString regionalNumber(double v, int decimals)
{
    // The 'f' format never writes a group separator, so swapping the point alone gives the
    // regional form; decimals are capped at 15.
    return QString::number(v, 'f', std::min(decimals, 15))
        .replace(QLatin1Char('.'), platform::UserLocale().decimalPoint());
}

// A number in the user's decimal separator, without group separator or trailing zeros.
QString regionalNumber(double v)
{
    // 'g' with 15 significant digits drops trailing zeros (15.50 -> "15.5") but turns very small
    // or large values into exponent form, e.g. 0.00001 -> "1e-05".
    QString s = QString::number(v, 'g', 15);
    // Exponent form is redone in 'f' with 15 decimals and its trailing zeros cut:
    // "0.000010000000000" -> "0.00001".
    if (s.contains(QLatin1Char('e'))) {
        s = QString::number(v, 'f', 15);
        while (s.contains(QLatin1Char('.')) && s.endsWith(QLatin1Char('0')))
            s.chop(1);
        // A whole number such as 1e20 ends in a bare point after the cut, which goes too.
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    s.replace(QLatin1Char('.'), platform::UserLocale().decimalPoint());
    return s;
}

// The failure message, then the one that names the text file.
void failed(const QString &message, const QString &folder)
{
    const QString title = QString::fromLatin1(platform::LibraryTitle);
    // Two boxes in a row, each waiting for OK before the next.
    platform::MsgBox(message, platform::MsgButtons::OK, title);
    platform::MsgBox(QStringLiteral("données disponibles en fichier texte dans ") + folder
                         + QStringLiteral("Tavexc.txt"),
                     platform::MsgButtons::OK, title);
}

// The message used when the template copy, the text file or the workbook opening fails.
void failed(const QString &folder)
{
    failed(QStringLiteral("Pb EXCEL non retrouvé"), folder);
}

// Writes a file all or nothing. A file that cannot be written (open elsewhere, read-only) makes
// the write fail.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    const QFileInfo target(path);
    // An existing target that is not a plain file or is read-only is refused here, so it fails
    // rather than being replaced through the save file's rename.
    if (target.exists() && (!target.isFile() || !target.isWritable()))
        return false;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(bytes);
    // commit only puts the file in place when every write succeeded; otherwise the earlier file is
    // left as it was.
    return out.commit();
}

// Copies the template over the export workbook.
bool copyTemplate(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    // readAll may return part of the file on a read error, so the error is checked before anything
    // is written.
    if (source.error() != QFileDevice::NoError)
        return false;
    return writeFile(to, bytes);
}

bool writeText(const QString &path, const QString &text)
{
    // The text is encoded by platform::ToAnsi before it is written.
    return writeFile(path, platform::ToAnsi(text));
}

}   // namespace

QString ExportCell(const QString &text, CellDecimals decimals)
{
    // Only blanks are trimmed: a tab or a line feed at an end of a cell stays in the export.
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    const QString t = text.mid(from, to - from);
    // An hours text becomes hours rounded to two decimals: 12h20, read as 740 minutes, gives
    // floor(1233.33 + 0.5) / 100 = 12.33.
    if (isHoursText(t)) {
        const double minutes = MinutesOfHoursText(t);
        return regionalNumber(std::floor(minutes * 100 / 60 + 0.5) / 100);
    }
    if (isDecimalText(t)) {
        const double v = LeadingNumber(t);
        // "15.50" is read as 15.5; AsInGrid writes it with the text's 2 decimals as "15,50",
        // Shortest as "15,5" (for a comma locale).
        return decimals == CellDecimals::AsInGrid ? regionalNumber(v, decimalsOf(t))
                                                  : regionalNumber(v);
    }
    // Any other text goes out trimmed but unchanged.
    return t;
}

QString ExportText(const platform::FlexGrid &grid, const QString &title1, const QString &title2,
                   bool file)
{
    // Three header lines, Tavrin and the two titles, each framed by tabs so they land in the
    // second column, then a line of two tabs.
    QString out = Tab + QStringLiteral("Tavrin") + Tab + Crlf + Tab + title1 + Tab + Crlf + Tab
                  + title2 + Tab + Crlf + Tab + Tab + Crlf;
    if (file)
        out += Crlf;
    const CellDecimals decimals = file ? CellDecimals::Shortest : CellDecimals::AsInGrid;
    for (int r = 0; r < grid.Rows(); ++r) {
        // Rows of no height and columns of no width are hidden in the grid and are left out.
        if (grid.RowHeight(r) <= 0)
            continue;
        QString line;
        for (int c = 0; c < grid.Cols(); ++c) {
            if (grid.ColWidth(c) <= 0)
                continue;
            // Each cell, the last included, is followed by a tab.
            line += ExportCell(grid.TextMatrix(r, c), decimals) + Tab;
        }
        out += line + Crlf;
        if (file)
            out += Crlf;
    }
    return out;
}

void ExportGrid(Frmtextprint &dialog)
{
    PrintState &s = moduleState().print;
    // Reset before the folder dialog, so only a confirmation given in that dialog lets the export
    // go on.
    s.ExportConfirmed = false;
    {
        // The inner scope destroys the folder dialog before the export starts.
        Frepert folder;
        platform::hooks().showModal(&folder);
    }
    if (!s.ExportConfirmed || !s.PrintGrid)
        return;
    const QString folder = s.ExportFolder;
    QProgressBar *bar = dialog.PgB;
    platform::WaitCursor wait;
    // Called on every path before a message, so no message is shown under the wait cursor or
    // beside a running bar.
    auto finish = [&] {
        wait.Done();
        bar->setValue(0);
        bar->hide();
    };
    const QString workbook = QDir(folder).filePath(QStringLiteral("export-tavrin.xls"));
    // The template is copied first; if it cannot be, no text file is written.
    if (!copyTemplate(QDir(s.TemplateFolder).filePath(QLatin1String(TemplateName)), workbook)) {
        finish();
        failed(folder);
        return;
    }
    const platform::FlexGrid &grid = *s.PrintGrid;
    // Same scale as the grid print: maximum rows + 50, starting at 50.
    bar->setMaximum(grid.Rows() + 50);
    bar->setValue(50);
    bar->show();
    // The text is built whole before it is written, so a failure leaves no half file.
    const QString text = ExportText(grid, s.PrintTitle1, s.PrintTitle2, true);
    bar->setValue(bar->maximum());
    if (!writeText(QDir(folder).filePath(QStringLiteral("Tavexc.txt")), text)) {
        finish();
        failed(folder);
        return;
    }
    // The worksheet gets a second build of the text, without empty lines and with the grid's
    // decimals.
    const Placement placed = PlaceInWorkbook(workbook,
                                             ExportText(grid, s.PrintTitle1, s.PrintTitle2, false));
    finish();
    // Any other placement result counts as success and shows nothing.
    if (placed == Placement::NotStarted)
        failed(QStringLiteral("Pb lancement EXCEL !"), folder);
    else if (placed == Placement::NotOpened)
        failed(folder);
}

}   // namespace genlib
