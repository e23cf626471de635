// Writing the rows of the journal and ledger grids: rows are added one at a time as they are
// written, and a row's cells take a colour by moving the current cell over them, as the windows
// do it (their cell-entry handling is off meanwhile).
#pragma once

#include <QtGlobal>

namespace platform {
class FlexGrid;
}

namespace ledgers {

// The next row to write, from row 1 on; the grid gains a row when it has none left.
class RowCounter {
public:
    explicit RowCounter(platform::FlexGrid &grid) : grid_(grid) {}
    int Next();
    int Last() const { return r_; }

private:
    platform::FlexGrid &grid_;
    int r_ = 0;
};

// Empties the grid down to its title row and one empty row, without any height or colour that a
// previous build left on that row.
void EmptyGrid(platform::FlexGrid &grid);

// Gives the cells of columns first..last of a row a background (and text) colour, and bold when
// asked, by making them the current selection; the current cell ends on (row, first).
void ColourCells(platform::FlexGrid &grid, int row, int first, int last, quint32 back);
void ColourCells(platform::FlexGrid &grid, int row, int first, int last, quint32 back, quint32 fore,
                 bool bold = false);

// The colours the marked row of a grid window takes off: its shaded or normal look.
void NormalCells(platform::FlexGrid &grid, int row, int first, int last);
void SelectedCells(platform::FlexGrid &grid, int row, int first, int last);
void ShadedCells(platform::FlexGrid &grid, int row, int first, int last);

// The marked row of the ledgers and the account detail follows the current row: the previous
// one loses its selection colours (columns first..last) and the new one takes them, each only
// when it is a line-height row (under MarkableRowHeight); tall rows are never coloured. The
// current row stays; the current cell ends in the last column. Returns the new marked row.
int MoveLineMark(platform::FlexGrid &grid, int markedRow, int first);

}   // namespace ledgers
