// The account detail grid: the lines of one account in the working fiscal year, both journals
// together in date order, each with the running balance of its month; a subtotal row closes each
// month, a cumulative row follows each month but the last, and a row with the year's totals ends
// the grid. The build walks the account's lines of the year once and leaves, for every grid row,
// the line it shows. No window is needed: the grid is a FlexGrid object.
#pragma once

#include "ledgers/ledger_grid.h"

#include <QString>

namespace platform {
class FlexGrid;
}
namespace app::ui {
class BuildProgress;
}

namespace ledgers {

using app::ui::BuildProgress;

inline constexpr int DetailCols = 8;

// Two rows, eight columns of which four are fixed, one fixed row, titles, alignments, column 0
// merged, and the screen widths (wide ones when the window could widen).
void InitDetailGrid(platform::FlexGrid &grid, bool wide);
void SetDetailScreenWidths(platform::FlexGrid &grid, bool wide);
void SetDetailPrintWidths(platform::FlexGrid &grid);

// The detail of `account` in `fiscalYear`. Rows without a line have bookmark 0; the totals are
// the account's for the year. Leaves RsEcr on index ecr03 where the walk stopped; the current
// cell is the last column of the year-total row.
LedgerRows BuildAccountDetail(platform::FlexGrid &grid, int fiscalYear, const QString &account,
                              BuildProgress *progress = nullptr);

}   // namespace ledgers
