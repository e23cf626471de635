// Drawing of a grid's client area: what FlexGridView shows, also usable on an image.
#pragma once

class QPainter;
class QSize;

namespace platform {

class FlexGrid;

// Paints the cells of the grid in view (fixed rows and columns, then the rows from TopRow and
// the columns from LeftCol) on an area of the given size in pixels, with the area beyond the last
// row and column in BackColorBkg. focusRect draws the dotted frame of the current cell.
void PaintFlexGrid(QPainter &painter, const FlexGrid &grid, const QSize &client, bool focusRect);

} // namespace platform
