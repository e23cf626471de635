// The row a list window shows after its grid was rebuilt, and its selection.
#pragma once

namespace platform {
class FlexGrid;
}

namespace app::ui {

// `row` (1 or more) becomes the current row and the top row, or the first row when `row` is 0
// or less; the current column is the first.
void SelectRebuiltRow(platform::FlexGrid &grid, int row);

// The current row selected whole, from the first column to `lastCol`; the current column is the
// first.
void SelectWholeRow(platform::FlexGrid &grid, int lastCol);

}   // namespace app::ui
