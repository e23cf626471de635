// The 2035-A return of a fiscal year, computed from the account totals (soldcpt) through the link
// of each account to a 2035-A line: the receipts lines with their sub-lines, the receipts linked
// to no line, the receipts total, the same for expenses, and the result.
//
// Every detail account (level 9) of classes 6 and 7 with totals in the year counts in exactly one
// row: the line it is linked to, or the row of its class linked to no line (no link, a code no
// line bears, a line the return cannot list). Each row's amount is rounded to whole euros on its
// own, and the totals add the rounded amounts, so the result differs from the receipts minus the
// expenses of the accounts only by those roundings. Sums are 64-bit cents.
#pragma once

#include "platform/grid/flexgrid.h"

#include <QString>
#include <optional>
#include <vector>

namespace app::ui {
class BuildProgress;
}

namespace taxreturn {

struct TaxReturnRow {
    enum Kind {
        SubLine,             // a line that totals into the top-level line listed after it
        Line,                // a top-level line: its own accounts and its sub-lines
        UnimputedReceipts,   // "///": receipts accounts linked to no line
        ReceiptsTotal,       // "07AG"
        UnimputedExpenses,   // "//": expense accounts linked to no line
        ExpensesTotal,       // "33BR"
        Result               // receipts total minus expenses total
    };
    Kind kind = Line;
    QString code;    // column 0
    QString label;   // column 1
    qint64 euros = 0;
    qint64 bookmark = 0;   // the a2035 row of a line or sub-line; 0 on the other rows
};

// The rows of the return of `year`, in the order they are shown. Reads RsA2035, RsPlancpt and
// RsSoldcpt and leaves them on a203501, plancpt01 and soldcpt01. `progress` has two steps per
// 2035-A line, one for each side's walk of the lines, and takes one more per sub-line listed,
// never going beyond its end.
std::vector<TaxReturnRow> ComputeTaxReturn(int year, app::ui::BuildProgress *progress = nullptr);

// An amount as the return shows it: a blank or "-", then the digits (" 0", " 1235", "-2").
QString EurosText(qint64 euros);

// The return window's grid: 2 rows, 5 columns, one fixed row and column, titles and widths.
void InitTaxReturnGrid(platform::FlexGrid &grid);

// Writes the rows into the grid from row 1, with their heights, bold cells and colours (the
// non-imputed rows in `unimputedColour`, the text colour of the window's panel), and returns the
// a2035 bookmark of each grid row (0 where none). Leaves the last row current with the whole row
// selected; redrawing is off while it writes.
std::vector<qint64> FillTaxReturnGrid(platform::FlexGrid &grid,
                                      const std::vector<TaxReturnRow> &rows,
                                      quint32 unimputedColour);

}   // namespace taxreturn
