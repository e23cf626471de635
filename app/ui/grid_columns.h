// The columns of a list grid as the windows lay them out: a title in the fixed row, a width in
// twips and an alignment per column.
//
//   app::ui::SetColumns(grid, {{"Code", 1000},
//                              {"Libellé", 3000, FlexGrid::AlignLeftCenter, app::ui::UserText}});
#pragma once

#include "platform/grid/flexgrid.h"

#include <initializer_list>

namespace app::ui {

struct GridColumn {
    const char *title;   // UTF-8
    int width;           // twips
    int alignment = platform::FlexGrid::AlignCenterCenter;
    bool userText = false;   // holds the user's own texts (FlexGrid::ColUserText)
};

// The `userText` of a column that holds the user's own texts, which may show shortened.
inline constexpr bool UserText = true;

// Gives the grid's columns, from column 0, their titles (row 0), widths and alignments.
void SetColumns(platform::FlexGrid &grid, std::initializer_list<GridColumn> columns);

}   // namespace app::ui
