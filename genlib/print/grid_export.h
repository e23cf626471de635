// Spreadsheet export of the printed grid: the visible rows and columns as tab-separated text in
// "Tavexc.txt", a copy of the template workbook as "export-tavrin.xls", and the workbook opened
// in LibreOffice Calc with the text placed in its worksheet.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {
class FlexGrid;
}

namespace genlib {

class Frmtextprint;

// How a decimal number cell is written: in its shortest form ("15.50" -> "15,5"), as in the text
// file, or with the decimals the grid shows ("15,50"), as handed to the worksheet, which shows
// them in the cell's format.
enum class CellDecimals { Shortest, AsInGrid };

// A cell as it is exported: trimmed, an hours text (12h30) turned into decimal hours and a
// decimal number (1234.56) into a number, both in the user's decimal separator.
QString ExportCell(const QString &text, CellDecimals decimals = CellDecimals::Shortest);

// The export text. `file`: the lines of "Tavexc.txt", each followed by an empty line (header
// block and rows); otherwise the text handed to the worksheet, without the empty lines and with
// the grid's decimals.
QString ExportText(const platform::FlexGrid &grid, const QString &title1, const QString &title2,
                   bool file);

// The export of the print dialog's grid (its "Export.==> excel" button).
void ExportGrid(Frmtextprint &dialog);

}   // namespace genlib
