// The general ledger grid: every entry account of the chart that has lines with an amount in the
// working fiscal year, each under a header with its totals, its lines in date order with a running
// balance, and its year subtotal; the whole ledger closes with the year's grand total. The
// ledger by month adds, inside each account, a subtotal for each month and the account's
// cumulative totals at the end of each month but the last. Each build walks the chart once and
// each account's lines of the year once, and leaves, for every grid row, the line it shows.
// No window is needed: the grid is a FlexGrid object and the tables are the shared cursors.
#pragma once

#include <QString>
#include <vector>

namespace platform {
class FlexGrid;
}
namespace app::ui {
class BuildProgress;
}

namespace ledgers {

using app::ui::BuildProgress;

inline constexpr int LedgerCols = 11;
inline constexpr int TallRowHeight = 400;       // headers, subtotals and totals (twips)
inline constexpr int MarkableRowHeight = 390;   // rows below this take the selection colours

// What a build leaves beside the grid, by grid row (row 0, the titles, included).
struct LedgerRows {
    std::vector<qint64> bookmarks{0, 0};   // the RsEcr line shown on each row, 0 elsewhere
    qint64 totalDebitCents = 0;
    qint64 totalCreditCents = 0;

    qint64 BookmarkAt(int row) const;
};

// Two rows, eleven columns, one fixed row and column, titles, screen widths and alignments.
void InitLedgerGrid(platform::FlexGrid &grid);
// Column widths for the screen, or for a print in portrait (without the piece reference, piece
// date and payment method) or landscape.
void SetLedgerScreenWidths(platform::FlexGrid &grid);
void SetLedgerPrintWidths(platform::FlexGrid &grid, bool portrait);

// The ledger with a running balance per account. Leaves RsEcr on index ecr03 and RsPlancpt
// past its last row; the current cell is the grand total row, last column.
LedgerRows BuildLedger(platform::FlexGrid &grid, int fiscalYear, BuildProgress *progress = nullptr);
// The ledger with month subtotals inside each account; the balance of a line is its month's.
LedgerRows BuildMonthlyLedger(platform::FlexGrid &grid, int fiscalYear,
                              BuildProgress *progress = nullptr);

// The go-to box: the first row whose column 0, followed by 8 blanks, begins with the trimmed
// text; 0 when the text is blank or no row matches.
int FindLedgerRow(const platform::FlexGrid &grid, const QString &text);

// Month label of a ledger month row: "M. 3/2024" (subtotal) or "S. 3/2024" (month end).
QString LedgerMonthLabel(const char *prefix, int month, int year);

}   // namespace ledgers
