// Column layout of the list grids.
#include "app/ui/grid_columns.h"

namespace app::ui {

void SetColumns(platform::FlexGrid &grid, std::initializer_list<GridColumn> columns)
{
    int c = 0;
    for (const GridColumn &column : columns) {
        // Titles go in row 0, the fixed row; c counts the entries from 0, so a list of three
        // columns sets columns 0 to 2.
        grid.SetTextMatrix(0, c, QString::fromUtf8(column.title));
        grid.SetColWidth(c, column.width);
        grid.SetColAlignment(c, column.alignment);
        grid.SetColUserText(c, column.userText);
        ++c;
    }
}

}   // namespace app::ui
