// Drawing of a grid's client area: what FlexGridView shows, also usable on an image.
#pragma once

class QFontMetrics;
class QPainter;
class QSize;
class QString;

namespace platform {

class FlexGrid;

// Paints the cells of the grid in view (fixed rows and columns, then the rows from TopRow and
// the columns from LeftCol) on an area of the given size in pixels, with the area beyond the last
// row and column in BackColorBkg. focusRect draws the dotted frame of the current cell.
void PaintFlexGrid(QPainter &painter, const FlexGrid &grid, const QSize &client, bool focusRect);

// A cell draws its text inside its rectangle less this many pixels across (2 left, 3 right).
inline constexpr int CellTextInset = 5;

// What a one-line cell `width` pixels wide shows of `text`: the whole text, or, when it has no
// room, its beginning shortened with "…" (drawn from the cell's left edge).
QString CellTextShown(const QFontMetrics &metrics, const QString &text, int width);

} // namespace platform
