// The grid's sizes and positions: row heights and column widths, scrolling, what is in view.
#include "platform/grid/flexgrid.h"
#include "platform/grid/flexgrid_store.h"
#include "platform/system/twips.h"

#include <algorithm>

namespace platform {

namespace {

int toPixels(int twips)
{
    // A row or column that is not hidden keeps at least one pixel, so thin separators show.
    return twips == 0 ? 0 : std::max(1, TwipsToPixels(twips));
}

} // namespace

void FlexGrid::rowsChanged(int fromRow)
{
    rowTopValid_ = std::min(rowTopValid_, fromRow + 1);
    changed(Layout | Content);
}

void FlexGrid::colsChanged(int fromCol)
{
    colLeftValid_ = std::min(colLeftValid_, fromCol + 1);
    changed(Layout | Content);
}

int FlexGrid::RowHeight(int row) const
{
    checkRow(row);
    const int h = rowInfo_[row].height;
    return h < 0 ? DefaultRowHeight : h;
}

void FlexGrid::SetRowHeight(int row, int twips)
{
    const int h = twips < 0 ? -1 : twips;
    if (row == -1) {
        for (RowInfo &info : rowInfo_)
            info.height = h;
        rowsChanged(0);
        return;
    }
    checkRow(row);
    if (rowInfo_[row].height == h)
        return;
    rowInfo_[row].height = h;
    rowsChanged(row);
}

int FlexGrid::ColWidth(int col) const
{
    checkCol(col);
    const int w = colInfo_[col].width;
    return w < 0 ? DefaultColWidth : w;
}

void FlexGrid::SetColWidth(int col, int twips)
{
    const int w = twips < 0 ? -1 : twips;
    if (col == -1) {
        for (ColInfo &info : colInfo_)
            info.width = w;
        colsChanged(0);
        return;
    }
    checkCol(col);
    colInfo_[col].width = w;
    colsChanged(col);
}

int FlexGrid::RowHeightPx(int row) const
{
    const int h = rowInfo_[row].height;
    return toPixels(h < 0 ? DefaultRowHeight : h);
}

int FlexGrid::ColWidthPx(int col) const
{
    const int w = colInfo_[col].width;
    return toPixels(w < 0 ? DefaultColWidth : w);
}

int FlexGrid::RowTopPx(int row) const
{
    if (row >= rowTopValid_) {
        int i = rowTopValid_;
        if (i == 0) {
            rowTop_[0] = 0;
            i = 1;
        }
        for (; i <= row; ++i)
            rowTop_[i] = rowTop_[i - 1] + RowHeightPx(i - 1);
        rowTopValid_ = row + 1;
    }
    return rowTop_[row];
}

int FlexGrid::ColLeftPx(int col) const
{
    if (col >= colLeftValid_) {
        int i = colLeftValid_;
        if (i == 0) {
            colLeft_[0] = 0;
            i = 1;
        }
        for (; i <= col; ++i)
            colLeft_[i] = colLeft_[i - 1] + ColWidthPx(i - 1);
        colLeftValid_ = col + 1;
    }
    return colLeft_[col];
}

// --- Scrolling ---------------------------------------------------------------------------------

int FlexGrid::MaxTopRow() const
{
    if (fixedRows_ >= rows_)
        return fixedRows_;
    const int last = rows_ - 1;
    const int avail = clientH_ - FixedRowsHeightPx();
    if (clientH_ <= 0 || avail <= 0)
        return last;
    // Walk up from the last row while the rows still fit under the fixed rows.
    int top = rows_, used = 0;
    while (top > fixedRows_) {
        const int h = RowHeightPx(top - 1);
        if (used + h > avail)
            break;
        used += h;
        --top;
    }
    return std::min(top, last);
}

int FlexGrid::MaxLeftCol() const
{
    if (fixedCols_ >= cols_)
        return fixedCols_;
    const int last = cols_ - 1;
    const int avail = clientW_ - FixedColsWidthPx();
    if (clientW_ <= 0 || avail <= 0)
        return last;
    int left = cols_, used = 0;
    while (left > fixedCols_) {
        const int w = ColWidthPx(left - 1);
        if (used + w > avail)
            break;
        used += w;
        --left;
    }
    return std::min(left, last);
}

int FlexGrid::TopRow() const
{
    return std::clamp(topRow_, fixedRows_, std::max(fixedRows_, MaxTopRow()));
}

int FlexGrid::LeftCol() const
{
    return std::clamp(leftCol_, fixedCols_, std::max(fixedCols_, MaxLeftCol()));
}

void FlexGrid::SetTopRow(int row)
{
    const int top = std::clamp(row, fixedRows_, std::max(fixedRows_, MaxTopRow()));
    if (top == topRow_)
        return;
    topRow_ = top;
    changed(Layout | Content);
}

void FlexGrid::SetLeftCol(int col)
{
    const int left = std::clamp(col, fixedCols_, std::max(fixedCols_, MaxLeftCol()));
    if (left == leftCol_)
        return;
    leftCol_ = left;
    changed(Layout | Content);
}

void FlexGrid::clampScroll()
{
    topRow_ = TopRow();
    leftCol_ = LeftCol();
}

void FlexGrid::SetClientSize(int widthPx, int heightPx)
{
    clientW_ = std::max(0, widthPx);
    clientH_ = std::max(0, heightPx);
    clampScroll();
    changed(Layout | Content);
}

// --- Positions in view -------------------------------------------------------------------------

int FlexGrid::RowPos(int row) const
{
    checkRow(row);
    if (row < fixedRows_)
        return PixelsToTwips(RowTopPx(row));
    return PixelsToTwips(FixedRowsHeightPx() + RowTopPx(row) - RowTopPx(TopRow()));
}

int FlexGrid::ColPos(int col) const
{
    checkCol(col);
    if (col < fixedCols_)
        return PixelsToTwips(ColLeftPx(col));
    return PixelsToTwips(FixedColsWidthPx() + ColLeftPx(col) - ColLeftPx(LeftCol()));
}

bool FlexGrid::RowIsVisible(int row) const
{
    checkRow(row);
    if (row < fixedRows_)
        return clientH_ <= 0 || RowTopPx(row) < clientH_;
    const int top = TopRow();
    if (row < top)
        return false;
    if (clientH_ <= 0 || row == top)
        return true;
    return FixedRowsHeightPx() + RowTopPx(row + 1) - RowTopPx(top) <= clientH_;
}

bool FlexGrid::ColIsVisible(int col) const
{
    checkCol(col);
    if (col < fixedCols_)
        return clientW_ <= 0 || ColLeftPx(col) < clientW_;
    const int left = LeftCol();
    if (col < left)
        return false;
    if (clientW_ <= 0 || col == left)
        return true;
    return FixedColsWidthPx() + ColLeftPx(col + 1) - ColLeftPx(left) <= clientW_;
}

int FlexGrid::RowAtPx(int y) const
{
    if (y < 0)
        return -1;
    const int fixedH = FixedRowsHeightPx();
    int r, target;
    if (y < fixedH) {
        r = 0;
        target = y;
    } else {
        r = TopRow();
        target = y - fixedH + RowTopPx(r);
    }
    while (r < rows_ && RowTopPx(r + 1) <= target)
        ++r;
    return r < rows_ ? r : -1;
}

int FlexGrid::ColAtPx(int x) const
{
    if (x < 0)
        return -1;
    const int fixedW = FixedColsWidthPx();
    int c, target;
    if (x < fixedW) {
        c = 0;
        target = x;
    } else {
        c = LeftCol();
        target = x - fixedW + ColLeftPx(c);
    }
    while (c < cols_ && ColLeftPx(c + 1) <= target)
        ++c;
    return c < cols_ ? c : -1;
}

} // namespace platform
