// The list of the 2035-A lines as the line list window shows it: the layout of its grid and the
// build of its rows from a2035, in code order, sub-lines among the other lines by their own code.
#pragma once

#include <QString>
#include <vector>

namespace platform {
class FlexGrid;
}

namespace taxreturn {

struct TaxLine;

// What a build leaves for the window, by grid row (index 0, the title row, is unused).
struct TaxLineList {
    std::vector<qint64> bookmarks;   // the a2035 row shown on each grid row
    int lineCount = 0;               // lines listed
    int selectRow = 0;               // row of the line asked for, 0 when none
};

// Two rows, five columns, one fixed row and column, every column centred, titles and widths.
void InitTaxLineGrid(platform::FlexGrid &grid);

// Lists the lines of RsA2035 into `grid` from row 1 (column 0 bold) and notes the row of
// `selectCode`. Leaves RsA2035 on index a203501. Redrawing is off while it builds.
TaxLineList LoadTaxLineList(platform::FlexGrid &grid, const QString &selectCode);

// Writes columns 1 to 4 of grid row `row` from `line`.
void WriteTaxLineColumns(platform::FlexGrid &grid, int row, const TaxLine &line);

}   // namespace taxreturn
