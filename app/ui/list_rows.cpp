// The row a list window shows after its grid was rebuilt.
#include "app/ui/list_rows.h"

#include "platform/grid/flexgrid.h"

namespace app::ui {

void SelectRebuiltRow(platform::FlexGrid &grid, int row)
{
    if (row > 0) {
        grid.SetRow(row);
        grid.SetTopRow(row);
    } else {
        grid.SetRow(1);
    }
    grid.SetCol(0);
}

void SelectWholeRow(platform::FlexGrid &grid, int lastCol)
{
    grid.SetCol(0);
    grid.SetRowSel(grid.Row());
    grid.SetColSel(lastCol);
}

}   // namespace app::ui
