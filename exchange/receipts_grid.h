// The check grid of the receipts import: one row per data line of the file, an empty thin row
// between two pieces, every faulty cell written in the error colour, and the journal cell of each
// line that blocks the import too.
#pragma once

#include "exchange/receipts_check.h"

namespace platform {
class FlexGrid;
}

namespace exchange {

// The error colour of the faulty cells, &H000000C0& (dark red).
inline constexpr quint32 kReceiptsErrorColour = 0x000000C0;
// The colour of a text cut to its field's width, &H000060C0& (dark orange): a warning that does
// not block.
inline constexpr quint32 kReceiptsCutColour = 0x000060C0;

// The grid's 14 columns (the first 5 fixed) with their titles and widths, and one line row.
void InitImportGrid(platform::FlexGrid &grid);

// Fills the grid from the check of a file read with `layout`: a cell is filled only when the
// layout has a column for it. Dates absent from the file read as today (extraction date) or as
// the payment date (invoice date). The grid is shown from its first line and column.
void FillImportGrid(platform::FlexGrid &grid, const ReceiptsCheck &check,
                    const ReceiptsLayout &layout);

}   // namespace exchange
