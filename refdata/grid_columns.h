// The columns of a list grid as the reference data's windows lay them out: a title in the fixed
// row, a width in twips and an alignment per column.
#pragma once

#include "platform/grid/flexgrid.h"

#include <initializer_list>

namespace refdata {

struct GridColumn {
    const char *title;   // UTF-8
    int width;           // twips
    int alignment = platform::FlexGrid::AlignCenterCenter;
};

// Gives the grid's columns, from column 0, their titles (row 0), widths and alignments.
void SetColumns(platform::FlexGrid &grid, std::initializer_list<GridColumn> columns);

} // namespace refdata
