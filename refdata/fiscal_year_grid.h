// The grid of the fiscal-year list: one fixed title row, the label as the fixed column, one row
// per year from the year created last to the first.
#pragma once

#include <QList>

namespace platform {
class FlexGrid;
}
namespace platform::db {
class Recordset;
}

namespace refdata {

// What the list build leaves besides the grid.
struct YearList {
    int yearRowCount = 0;      // rows of years (0: the grid shows one empty row)
    int openYearCount = 0;     // years whose bclot is False
    QList<qint64> bookmarks;   // exo bookmark of grid row i + 1
};

// Shape, titles, widths and alignments of the empty grid: 2 rows, 7 columns.
void InitYearGrid(platform::FlexGrid &grid);
// Writes the current row of exo into grid row `row`, its label bold. The grid's current cell
// moves to the label cell.
void WriteYearRow(platform::FlexGrid &grid, int row, const platform::db::Recordset &exo);
// Lists every row of exo, last numex first, with drawing suspended; leaves the current row on the
// year numbered selectYear (row 1 when it is not listed), column 0, the whole row selected. exo is
// walked and left on no row in particular.
YearList FillYearGrid(platform::FlexGrid &grid, platform::db::Recordset &exo, int selectYear);

}   // namespace refdata
