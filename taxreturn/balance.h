// The balance of accounts of a fiscal year, read from the account totals (soldcpt): one row per
// detail account with totals in the year, the subtotal of each summary account's group after the
// group's accounts (framed by thin separator rows), and the pseudo-account "8RESULTAT" with the
// totals of classes 6 and 7. Also the accounts behind one figure of the 2035-A return: the
// accounts of one line, or the accounts of a class linked to no line, without subtotals.
//
// Amounts are 64-bit cents. The result row is never part of a subtotal: its totals are those of
// the class 6 and 7 accounts, which their own groups count already.
#pragma once

#include "platform/grid/flexgrid.h"

#include <QString>
#include <vector>

namespace app::ui {
class BuildProgress;
}

namespace taxreturn {

struct BalanceRow {
    enum Kind { Account, Subtotal, Separator };
    Kind kind = Account;
    QString number;     // column 0: the number indented by the account's level
    QString label;      // column 1
    qint64 debit = 0;   // cents
    qint64 credit = 0;
    QString account;       // column 5: the number as stored
    qint64 bookmark = 0;   // the plancpt row; 0 on a separator
};

// The balance of `year`: one walk of RsPlancpt in account-number order (plancpt01) and one of
// the year's rows of RsSoldcpt. `progress` steps once per chart row.
std::vector<BalanceRow> BuildBalance(int year, app::ui::BuildProgress *progress = nullptr);

// What the accounts window of the 2035-A lists: the detail accounts linked to the line
// `lineCode`, or (class mode) those of class `accountClass` ("6" or "7") that count in the
// return as linked to no line.
struct LineAccountsChoice {
    bool classMode = false;
    QString accountClass;
    QString lineCode;
};
// `progress` steps once per chart row.
std::vector<BalanceRow> BuildLineAccounts(int year, const LineAccountsChoice &choice,
                                          app::ui::BuildProgress *progress = nullptr);

// The balance column: a debit balance followed by 15 blanks, a credit balance without them,
// "0.00" when they are even (app::ColumnBalanceText). The debit and credit columns show
// app::AmountTextOrZero.
QString BalanceText(qint64 debit, qint64 credit);

// 6 columns (the last one hidden), one fixed row and column, 2 rows; screen widths.
void InitBalanceGrid(platform::FlexGrid &grid);
// The column widths of the printed balance, and back to the screen's.
void SetBalancePrintWidths(platform::FlexGrid &grid);
void SetBalanceScreenWidths(platform::FlexGrid &grid);

// Writes the rows from row 1: texts, separator bars (50 twips, painted in the grid's text
// colour), the subtotal rows on the fixed-cell colour. Returns the plancpt bookmark of each grid
// row (0 where none). Leaves current the last separator or subtotal row written (row 1 when
// none), the whole row selected; redrawing is off while it writes.
std::vector<qint64> FillBalanceGrid(platform::FlexGrid &grid, const std::vector<BalanceRow> &rows);

// A row under 80 twips high is a separator.
bool IsSeparatorRow(const platform::FlexGrid &grid, int row);

// The first row (from 1) whose stored account number (column 5) begins with `text` (trimmed);
// 0 when `text` is blank or no row matches.
int FindBalanceRow(const platform::FlexGrid &grid, const QString &text);

}   // namespace taxreturn
