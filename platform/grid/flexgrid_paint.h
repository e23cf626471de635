// Drawing of a grid's client area: what FlexGridView shows, also usable on an image.
#pragma once

#include <QRect>
#include <QString>
#include <vector>

class QFont;
class QFontMetrics;
class QPainter;
class QSize;

namespace platform {

class FlexGrid;

// A text drawn shortened: the block it was drawn in (a cell, or the cells merged with it), in
// pixels of the client area, the whole text, and the grid's cell that holds it (the block's first).
struct ShortenedText {
    QRect block;
    QString text;
    int row = 0;
    int col = 0;
};
using ShortenedTexts = std::vector<ShortenedText>;

// Paints the cells of the grid in view (fixed rows and columns, then the rows from TopRow and
// the columns from LeftCol) on an area of the given size in pixels, with the area beyond the last
// row and column in BackColorBkg. focusRect draws the dotted frame of the current cell. When
// given, `shortened` receives every text drawn shortened, whatever cell holds it (titles and
// merged blocks included): what the tooltips show.
void PaintFlexGrid(QPainter &painter, const FlexGrid &grid, const QSize &client, bool focusRect,
                   ShortenedTexts *shortened = nullptr);

// Every text of the grid that its painter draws shortened, as if the whole grid were in view:
// what the painter and its tooltips would show on any row scrolled into view.
ShortenedTexts ShortenedCellTexts(const FlexGrid &grid);

// The font a cell's text is drawn in: the grid's, or its bold variant for a bold cell.
QFont CellFont(const FlexGrid &grid, int row, int col);

// How the text of cell (row, col) is drawn in a block of `rect` (pixels) measured with
// `metrics` (those of CellFont): the box it is drawn in, the text shown, the flags of
// QPainter::drawText, and whether the text is shortened (cut with "…", or wrapped lines that
// overflow the box).
struct CellTextDrawing {
    QRect box;
    QString shown;
    int flags = 0;
    bool shortened = false;
};
CellTextDrawing DrawingOfCellText(const FlexGrid &grid, int row, int col, const QRect &rect,
                                  const QFontMetrics &metrics);

// A cell draws its text inside its rectangle less this many pixels across (2 left, 3 right).
inline constexpr int CellTextInset = 5;

}   // namespace platform
