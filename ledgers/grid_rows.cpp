// Row writing and cell colours of the journal and ledger grids.
#include "ledgers/grid_rows.h"

#include "ledgers/ledger_grid.h"
#include "platform/grid/flexgrid.h"

namespace ledgers {

using platform::FlexGrid;

int RowCounter::Next()
{
    // The count starts at 0, so the first row written is 1; the grid gains a row only once it has
    // none left.
    ++r_;
    if (r_ >= grid_.Rows())
        grid_.SetRows(r_ + 1);
    return r_;
}

void EmptyGrid(FlexGrid &grid)
{
    // Shrinking to the title row drops row 1 with its height and colours; growing back adds a
    // fresh one.
    grid.SetRows(1);
    grid.SetRows(2);
}

void ColourCells(FlexGrid &grid, int row, int first, int last, quint32 back)
{
    grid.SetRow(row);
    grid.SetCol(first);
    grid.SetColSel(last);
    // FillRepeat spreads the colour over the selection, columns first..last; FillSingle is
    // restored so later settings touch one cell.
    grid.SetFillStyle(FlexGrid::FillRepeat);
    grid.SetCellBackColor(back);
    grid.SetFillStyle(FlexGrid::FillSingle);
}

void ColourCells(FlexGrid &grid, int row, int first, int last, quint32 back, quint32 fore,
                 bool bold)
{
    grid.SetRow(row);
    grid.SetCol(first);
    grid.SetColSel(last);
    grid.SetFillStyle(FlexGrid::FillRepeat);
    grid.SetCellBackColor(back);
    grid.SetCellForeColor(fore);
    if (bold)
        grid.SetCellFontBold(true);
    grid.SetFillStyle(FlexGrid::FillSingle);
}

void NormalCells(FlexGrid &grid, int row, int first, int last)
{
    ColourCells(grid, row, first, last, grid.BackColor(), grid.ForeColor());
}

void SelectedCells(FlexGrid &grid, int row, int first, int last)
{
    ColourCells(grid, row, first, last, grid.BackColorSel(), grid.ForeColorSel());
}

void ShadedCells(FlexGrid &grid, int row, int first, int last)
{
    ColourCells(grid, row, first, last, grid.BackColorFixed(), grid.ForeColorFixed());
}

int MoveLineMark(FlexGrid &grid, int markedRow, int first)
{
    const int row = grid.Row();
    if (row == markedRow)
        return markedRow;
    const int last = grid.Cols() - 1;
    // The old mark is restored only when it is still a grid row past the titles and of line
    // height.
    if (markedRow > 0 && markedRow < grid.Rows() && grid.RowHeight(markedRow) < MarkableRowHeight)
        NormalCells(grid, markedRow, first, last);
    // NormalCells left the current cell on the old mark, so the new row is made current again
    // before it is coloured.
    grid.SetRow(row);
    if (grid.RowHeight(row) < MarkableRowHeight)
        SelectedCells(grid, row, first, last);
    grid.SetCol(last);
    return row;
}

}   // namespace ledgers
