// Inside the grid: the record of a row and the formats of the cells that have any. Only the grid's
// own sources include this.
#pragma once

#include "platform/grid/flexgrid.h"

#include <memory>
#include <vector>

namespace platform {

struct FlexGrid::CellStyle {
    enum Flag : quint8 { HasBack = 1, HasFore = 2, HasAlignment = 4, Bold = 8 };
    quint16 col = 0;
    quint8 flags = 0;
    quint8 alignment = 0;
    quint32 back = 0;
    quint32 fore = 0;
};

// The formatted cells of one row, by column.
struct FlexGrid::RowStyles {
    std::vector<CellStyle> cells;
};

struct FlexGrid::RowInfo {
    int height = -1;   // twips; -1 default
    bool merge = false;
    std::unique_ptr<RowStyles> styles;   // null while no cell of the row has a format
};

}   // namespace platform
