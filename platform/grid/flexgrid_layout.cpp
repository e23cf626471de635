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

// Rows down and columns across are laid out alike: what follows is written once for an axis of
// `count` items, the first `fixed` of them fixed, shown over `client` pixels (0: no view).

// Extends the offsets laid end to end (starts[i] is where item i begins) up to item `upTo`.
template <typename Size>
int startPx(std::vector<int> &starts, int &valid, int upTo, Size size)
{
    if (upTo >= valid) {
        int i = valid;
        if (i == 0) {
            starts[0] = 0;
            i = 1;
        }
        for (; i <= upTo; ++i)
            starts[i] = starts[i - 1] + size(i - 1);
        valid = upTo + 1;
    }
    return starts[upTo];
}

// The last item that can come first after the fixed ones with the last item still in view.
template <typename Size>
int maxFirst(int count, int fixed, int client, int fixedPx, Size size)
{
    if (fixed >= count)
        return fixed;
    const int last = count - 1;
    const int avail = client - fixedPx;
    if (client <= 0 || avail <= 0)
        return last;
    // Walk back from the last item while the items still fit after the fixed ones.
    int first = count, used = 0;
    while (first > fixed) {
        const int length = size(first - 1);
        if (used + length > avail)
            break;
        used += length;
        --first;
    }
    return std::min(first, last);
}

int clampFirst(int first, int fixed, int maxFirst)
{
    return std::clamp(first, fixed, std::max(fixed, maxFirst));
}

// Where an item begins in the client area, scrolled so that `first` comes after the fixed items.
template <typename Start>
int viewPx(int item, int fixed, int first, int fixedPx, Start start)
{
    if (item < fixed)
        return start(item);
    return fixedPx + start(item) - start(first);
}

template <typename Start>
bool inView(int item, int fixed, int client, int first, int fixedPx, Start start)
{
    if (item < fixed)
        return client <= 0 || start(item) < client;
    if (item < first)
        return false;
    if (client <= 0 || item == first)
        return true;
    return fixedPx + start(item + 1) - start(first) <= client;
}

// The item at a pixel of the client area; -1 past the last.
template <typename Start>
int itemAt(int px, int count, int first, int fixedPx, Start start)
{
    if (px < 0)
        return -1;
    int i, target;
    if (px < fixedPx) {
        i = 0;
        target = px;
    } else {
        i = first;
        target = px - fixedPx + start(i);
    }
    while (i < count && start(i + 1) <= target)
        ++i;
    return i < count ? i : -1;
}

}   // namespace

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
    return startPx(rowTop_, rowTopValid_, row, [this](int r) { return RowHeightPx(r); });
}

int FlexGrid::ColLeftPx(int col) const
{
    return startPx(colLeft_, colLeftValid_, col, [this](int c) { return ColWidthPx(c); });
}

// --- Scrolling ---------------------------------------------------------------------------------

int FlexGrid::MaxTopRow() const
{
    return maxFirst(rows_, fixedRows_, clientH_, FixedRowsHeightPx(),
                    [this](int r) { return RowHeightPx(r); });
}

int FlexGrid::MaxLeftCol() const
{
    return maxFirst(cols_, fixedCols_, clientW_, FixedColsWidthPx(),
                    [this](int c) { return ColWidthPx(c); });
}

int FlexGrid::TopRow() const
{
    return clampFirst(topRow_, fixedRows_, MaxTopRow());
}

int FlexGrid::LeftCol() const
{
    return clampFirst(leftCol_, fixedCols_, MaxLeftCol());
}

void FlexGrid::SetTopRow(int row)
{
    const int top = clampFirst(row, fixedRows_, MaxTopRow());
    if (top == topRow_)
        return;
    topRow_ = top;
    changed(Layout | Content);
}

void FlexGrid::SetLeftCol(int col)
{
    const int left = clampFirst(col, fixedCols_, MaxLeftCol());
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
    return PixelsToTwips(viewPx(row, fixedRows_, TopRow(), FixedRowsHeightPx(),
                                [this](int r) { return RowTopPx(r); }));
}

int FlexGrid::ColPos(int col) const
{
    checkCol(col);
    return PixelsToTwips(viewPx(col, fixedCols_, LeftCol(), FixedColsWidthPx(),
                                [this](int c) { return ColLeftPx(c); }));
}

bool FlexGrid::RowIsVisible(int row) const
{
    checkRow(row);
    return inView(row, fixedRows_, clientH_, TopRow(), FixedRowsHeightPx(),
                  [this](int r) { return RowTopPx(r); });
}

bool FlexGrid::ColIsVisible(int col) const
{
    checkCol(col);
    return inView(col, fixedCols_, clientW_, LeftCol(), FixedColsWidthPx(),
                  [this](int c) { return ColLeftPx(c); });
}

int FlexGrid::RowAtPx(int y) const
{
    return itemAt(y, rows_, TopRow(), FixedRowsHeightPx(), [this](int r) { return RowTopPx(r); });
}

int FlexGrid::ColAtPx(int x) const
{
    return itemAt(x, cols_, LeftCol(), FixedColsWidthPx(), [this](int c) { return ColLeftPx(c); });
}

}   // namespace platform
