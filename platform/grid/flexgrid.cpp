// The grid's shape, texts, cell formats, current cell and selection.
#include "platform/grid/flexgrid.h"
#include "platform/grid/flexgrid_store.h"
#include "platform/system/colors.h"

#include <algorithm>

namespace platform {

// The colour members start from system colour values, except the two grid-line colours.
FlexGrid::FlexGrid(QObject *parent)
    : QObject(parent), backColor_(SysWindow), foreColor_(SysWindowText),
      backColorFixed_(SysButtonFace), foreColorFixed_(SysButtonText), backColorSel_(SysHighlight),
      foreColorSel_(SysHighlightText), backColorBkg_(SysAppWorkspace), gridColor_(0xC0C0C0u),
      gridColorFixed_(0)
{
    // The control's own defaults: two rows and two columns, the first of each fixed.
    SetCols(2);
    SetRows(2);
    // Set after the shape because SetRows and SetCols clamp these values to the counts. SetCols
    // runs first, while there are no rows, so SetRows sizes texts_ to 2 × 2 in one step.
    fixedRows_ = fixedCols_ = 1;
    row_ = rowSel_ = topRow_ = 1;
    col_ = colSel_ = leftCol_ = 1;
}

FlexGrid::~FlexGrid() = default;

void FlexGrid::checkRow(int row) const
{
    // Every accessor taking an index checks it here and throws GridError when it lies outside
    // 0..count-1.
    if (row < 0 || row >= rows_)
        throw GridError("grid row out of range");
}

void FlexGrid::checkCol(int col) const
{
    if (col < 0 || col >= cols_)
        throw GridError("grid column out of range");
}

void FlexGrid::changed(int what)
{
    // While drawing is off, changes pile up in deferred_ and no signal is emitted.
    if (!redraw_) {
        deferred_ |= what;
        return;
    }
    // Changed is emitted only when pending_ goes from empty to non-empty. Many edits before the
    // painter calls TakePending therefore raise one signal.
    const bool idle = pending_ == 0;
    pending_ |= what;
    if (idle)
        emit Changed();
}

int FlexGrid::TakePending()
{
    // Clearing pending_ re-arms changed(), so the next edit emits again.
    const int p = pending_;
    pending_ = 0;
    return p;
}

void FlexGrid::SetRedraw(bool on)
{
    if (on == redraw_)
        return;
    redraw_ = on;
    if (on) {
        // Turning drawing back on always repaints content and emits, even when nothing was
        // deferred.
        pending_ |= deferred_ | Content;
        deferred_ = 0;
        emit Changed();
    }
}

void FlexGrid::SetMousePointer(int pointer)
{
    // The pointer changes at once, even while drawing is off.
    mousePointer_ = pointer;
    // Bypasses changed(), so it emits even while drawing is off or a change is already pending.
    pending_ |= Layout;
    emit Changed();
}

// --- Shape -------------------------------------------------------------------------------------

void FlexGrid::SetRows(int rows)
{
    if (rows < 0)
        throw GridError("negative row count");
    if (rows == rows_)
        return;
    // texts_ is row-major (rows × cols), so resizing keeps the existing rows and adds or drops
    // whole rows at the end. rowTop_ holds one edge more than there are rows.
    texts_.resize(qsizetype(rows) * cols_);
    rowInfo_.resize(rows);
    rowTop_.resize(size_t(rows) + 1);
    const int old = rows_;
    rows_ = rows;
    fixedRows_ = std::min(fixedRows_, rows);
    // The max(0, …) keeps the clamp range valid (0..0) when the row count drops to 0.
    row_ = std::clamp(row_, 0, std::max(0, rows - 1));
    rowSel_ = std::clamp(rowSel_, 0, std::max(0, rows - 1));
    rowsChanged(std::min(old, rows));
    if (rows < old)
        clampScroll();
}

void FlexGrid::SetCols(int cols)
{
    if (cols < 0)
        throw GridError("negative column count");
    if (cols == cols_)
        return;
    // Rebuilt because a new column count moves every cell in row-major order: with 3 columns going
    // to 2, cell (1,1) moves from index 4 to 3. at() still uses the old cols_ here, which is
    // updated only below.
    QList<QString> texts(qsizetype(rows_) * cols);
    const int keep = std::min(cols, cols_);
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < keep; ++c)
            texts[qsizetype(r) * cols + c] = std::move(texts_[at(r, c)]);
    }
    texts_ = std::move(texts);
    // The styles are kept sorted by column, and remove_if keeps that order.
    if (cols < cols_) {
        for (RowInfo &info : rowInfo_) {
            if (!info.styles)
                continue;
            auto &cells = info.styles->cells;
            cells.erase(std::remove_if(cells.begin(), cells.end(),
                                       [cols](const CellStyle &s) { return s.col >= cols; }),
                        cells.end());
        }
    }
    colInfo_.resize(cols);
    colLeft_.resize(size_t(cols) + 1);
    const int old = cols_;
    cols_ = cols;
    fixedCols_ = std::min(fixedCols_, cols);
    col_ = std::clamp(col_, 0, std::max(0, cols - 1));
    colSel_ = std::clamp(colSel_, 0, std::max(0, cols - 1));
    colsChanged(std::min(old, cols));
    if (cols < old)
        clampScroll();
}

void FlexGrid::SetFixedRows(int n)
{
    if (n < 0 || n > rows_)
        throw GridError("fixed rows out of range");
    fixedRows_ = n;
    clampScroll();
    changed(Layout | Content);
}

void FlexGrid::SetFixedCols(int n)
{
    if (n < 0 || n > cols_)
        throw GridError("fixed columns out of range");
    fixedCols_ = n;
    clampScroll();
    changed(Layout | Content);
}

void FlexGrid::AddItem(const QString &item, int index)
{
    // A negative index, like rows_, appends. Tab-separated parts fill the columns from the left:
    // "a\tb" in 3 columns gives "a", "b", "". Extra parts are dropped.
    if (index < 0)
        index = rows_;
    if (index > rows_)
        throw GridError("AddItem index out of range");
    // With index equal to rows_, at(index, 0) is the end of texts_, so this appends.
    texts_.insert(at(index, 0), cols_, QString());
    const QStringList parts = item.split(QLatin1Char('\t'));
    for (int c = 0; c < cols_ && c < parts.size(); ++c)
        texts_[at(index, c)] = parts[c];
    rowInfo_.insert(rowInfo_.begin() + index, RowInfo());
    rowTop_.resize(size_t(rows_) + 2);
    ++rows_;
    rowsChanged(index);
}

void FlexGrid::RemoveItem(int index)
{
    checkRow(index);
    // Fixed rows stay, and so does at least one non-fixed row: with 1 fixed row and 2 rows,
    // nothing can be removed.
    if (index < fixedRows_ || rows_ <= fixedRows_ + 1)
        throw GridError("cannot remove a fixed row or the last non-fixed row");
    texts_.remove(at(index, 0), cols_);
    rowInfo_.erase(rowInfo_.begin() + index);
    rowTop_.resize(size_t(rows_));
    --rows_;
    row_ = std::min(row_, rows_ - 1);
    rowSel_ = std::min(rowSel_, rows_ - 1);
    rowsChanged(index);
    clampScroll();
}

void FlexGrid::Clear()
{
    // Only texts and cell formats are wiped; shape, column settings and selection stay.
    for (QString &t : texts_)
        t = QString();
    for (RowInfo &info : rowInfo_)
        info.styles.reset();
    changed();
}

// --- Texts -------------------------------------------------------------------------------------

QString FlexGrid::TextMatrix(int row, int col) const
{
    checkRow(row);
    checkCol(col);
    return texts_[at(row, col)];
}

void FlexGrid::SetTextMatrix(int row, int col, const QString &text)
{
    checkRow(row);
    checkCol(col);
    texts_[at(row, col)] = text;
    changed();
}

void FlexGrid::SetTextMatrix(int row, int col, QString &&text)
{
    checkRow(row);
    checkCol(col);
    texts_[at(row, col)] = std::move(text);
    changed();
}

void FlexGrid::SetText(const QString &text)
{
    // Depending on FillStyle, the text goes to the current cell alone or to the whole selection.
    forEachTarget([&](int r, int c) { texts_[at(r, c)] = text; });
    changed();
}

// --- Alignment and merging ---------------------------------------------------------------------

int FlexGrid::ColAlignment(int col) const
{
    checkCol(col);
    return colInfo_[col].alignment;
}

void FlexGrid::SetColAlignment(int col, int alignment)
{
    if (alignment < AlignLeftTop || alignment > AlignGeneral)
        throw GridError("alignment out of range");
    // -1 sets the alignment of every column.
    if (col == -1) {
        for (ColInfo &info : colInfo_)
            info.alignment = alignment;
    } else {
        checkCol(col);
        colInfo_[col].alignment = alignment;
    }
    changed();
}

void FlexGrid::SetMergeCells(int mode)
{
    if (mode < MergeNever || mode > MergeRestrictAll)
        throw GridError("merge mode out of range");
    mergeCells_ = mode;
    changed();
}

bool FlexGrid::MergeRow(int row) const
{
    checkRow(row);
    return rowInfo_[row].merge;
}

void FlexGrid::SetMergeRow(int row, bool merge)
{
    checkRow(row);
    rowInfo_[row].merge = merge;
    changed();
}

bool FlexGrid::ColUserText(int col) const
{
    checkCol(col);
    return colInfo_[col].userText;
}

void FlexGrid::SetColUserText(int col, bool userText)
{
    checkCol(col);
    // Only stores the flag; no redraw is requested.
    colInfo_[col].userText = userText;
}

bool FlexGrid::MergeCol(int col) const
{
    checkCol(col);
    return colInfo_[col].merge;
}

void FlexGrid::SetMergeCol(int col, bool merge)
{
    checkCol(col);
    colInfo_[col].merge = merge;
    changed();
}

bool FlexGrid::MergesDown(int row, int col) const
{
    // A cell merges with the one below when both texts are equal and the column's merge flag is
    // on.
    if (mergeCells_ == MergeNever || row < 0 || row + 1 >= rows_ || col < 0 || col >= cols_)
        return false;
    // Title rows never merge with the rows under them.
    if (row + 1 == fixedRows_ || !colInfo_[col].merge)
        return false;
    if (texts_[at(row, col)] != texts_[at(row + 1, col)])
        return false;
    // In the restricted modes the cell to the left must merge down too, recursively, back to
    // column 0. In MergeRestrictColumns, column 2 merges only if columns 1 and 0 of that row do.
    const bool restricted = mergeCells_ == MergeRestrictColumns || mergeCells_ == MergeRestrictAll;
    return !restricted || col == 0 || MergesDown(row, col - 1);
}

bool FlexGrid::MergesRight(int row, int col) const
{
    if (mergeCells_ == MergeNever || row < 0 || row >= rows_ || col < 0 || col + 1 >= cols_)
        return false;
    if (!rowInfo_[row].merge || texts_[at(row, col)] != texts_[at(row, col + 1)])
        return false;
    // The same rule across a row, checked against the row above instead of the column to the left.
    // Fixed columns are not set apart here.
    const bool restricted = mergeCells_ == MergeRestrictRows || mergeCells_ == MergeRestrictAll;
    return !restricted || row == 0 || MergesRight(row - 1, col);
}

// --- Current cell and selection ----------------------------------------------------------------

void FlexGrid::moveCurrent(int row, int col)
{
    // LeaveCell is emitted before the state changes, so its handler still sees the old cell.
    // EnterCell, RowColChange and then SelChange follow the move.
    const bool cellMoves = row != row_ || col != col_;
    const bool selMoves = row != rowSel_ || col != colSel_;
    if (cellMoves)
        emit LeaveCell();
    // Moving the current cell collapses the selection onto it.
    row_ = rowSel_ = row;
    col_ = colSel_ = col;
    if (cellMoves || selMoves)
        changed();
    if (cellMoves) {
        emit EnterCell();
        emit RowColChange();
    }
    if (selMoves)
        emit SelChange();
}

void FlexGrid::SetRow(int row)
{
    checkRow(row);
    moveCurrent(row, col_);
}

void FlexGrid::SetCol(int col)
{
    checkCol(col);
    moveCurrent(row_, col);
}

void FlexGrid::SetRowSel(int row)
{
    checkRow(row);
    if (row == rowSel_)
        return;
    // Moves only the selection's far corner; the current cell stays, and no Leave/EnterCell is
    // raised.
    rowSel_ = row;
    changed();
    emit SelChange();
}

void FlexGrid::SetColSel(int col)
{
    checkCol(col);
    if (col == colSel_)
        return;
    colSel_ = col;
    changed();
    emit SelChange();
}

bool FlexGrid::IsSelected(int row, int col) const
{
    // The rectangle spans the current cell and the selection corner, in whichever direction they
    // lie.
    return row >= std::min(row_, rowSel_) && row <= std::max(row_, rowSel_)
           && col >= std::min(col_, colSel_) && col <= std::max(col_, colSel_);
}

template <typename Fn>
void FlexGrid::forEachTarget(Fn fn)
{
    if (rows_ == 0 || cols_ == 0)
        throw GridError("no current cell");
    // With FillRepeat the whole selection is changed: current (3,2) and selection corner (1,2)
    // give rows 1..3 of column 2.
    if (fillStyle_ != FillRepeat) {
        fn(row_, col_);
        return;
    }
    for (int r = std::min(row_, rowSel_); r <= std::max(row_, rowSel_); ++r) {
        for (int c = std::min(col_, colSel_); c <= std::max(col_, colSel_); ++c)
            fn(r, c);
    }
}

// --- Cell formats ------------------------------------------------------------------------------

const FlexGrid::CellStyle *FlexGrid::findStyle(int row, int col) const
{
    // Styles are stored per row, sorted by column, and found by binary search. The result is null
    // when the cell is out of range or has none.
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_)
        return nullptr;
    const RowStyles *styles = rowInfo_[row].styles.get();
    if (!styles)
        return nullptr;
    auto it = std::lower_bound(styles->cells.begin(), styles->cells.end(), col,
                               [](const CellStyle &s, int c) { return s.col < c; });
    return it != styles->cells.end() && it->col == col ? &*it : nullptr;
}

FlexGrid::CellStyle &FlexGrid::styleFor(int row, int col)
{
    // The row's list is created lazily. A missing cell is inserted at its lower_bound position so
    // the list stays sorted. There is no range check, so callers check first.
    auto &styles = rowInfo_[row].styles;
    if (!styles)
        styles = std::make_unique<RowStyles>();
    auto &cells = styles->cells;
    auto it = std::lower_bound(cells.begin(), cells.end(), col,
                               [](const CellStyle &s, int c) { return s.col < c; });
    if (it == cells.end() || it->col != col) {
        CellStyle fresh;
        fresh.col = quint16(col);
        it = cells.insert(it, fresh);
    }
    return *it;
}

FlexGrid::CellFormat FlexGrid::CellFormatAt(int row, int col) const
{
    // A cell without a style gives a default CellFormat.
    CellFormat f;
    if (const CellStyle *s = findStyle(row, col)) {
        f.hasBack = s->flags & CellStyle::HasBack;
        f.hasFore = s->flags & CellStyle::HasFore;
        f.hasAlignment = s->flags & CellStyle::HasAlignment;
        f.bold = s->flags & CellStyle::Bold;
        f.back = s->back;
        f.fore = s->fore;
        f.alignment = s->alignment;
    }
    return f;
}

bool FlexGrid::HasCellFormats(int row) const
{
    return row >= 0 && row < rows_ && rowInfo_[row].styles && !rowInfo_[row].styles->cells.empty();
}

int FlexGrid::CellAlignment() const
{
    // Each current-cell getter returns 0 (or false) when the cell has no explicit value of that
    // kind.
    const CellStyle *s = findStyle(row_, col_);
    return s && (s->flags & CellStyle::HasAlignment) ? s->alignment : 0;
}

void FlexGrid::SetCellAlignment(int alignment)
{
    if (alignment < AlignLeftTop || alignment > AlignGeneral)
        throw GridError("alignment out of range");
    forEachTarget([&](int r, int c) {
        CellStyle &s = styleFor(r, c);
        s.alignment = quint8(alignment);
        s.flags |= CellStyle::HasAlignment;
    });
    changed();
}

quint32 FlexGrid::CellBackColor() const
{
    const CellStyle *s = findStyle(row_, col_);
    return s && (s->flags & CellStyle::HasBack) ? s->back : 0;
}

void FlexGrid::SetCellBackColor(quint32 colour)
{
    forEachTarget([&](int r, int c) {
        CellStyle &s = styleFor(r, c);
        s.back = colour;
        s.flags |= CellStyle::HasBack;
    });
    changed();
}

void FlexGrid::SetCellBackColorAt(int row, int col, quint32 colour)
{
    checkRow(row);
    checkCol(col);
    CellStyle &s = styleFor(row, col);
    s.back = colour;
    s.flags |= CellStyle::HasBack;
    changed();
}

void FlexGrid::SetCellForeColorAt(int row, int col, quint32 colour)
{
    checkRow(row);
    checkCol(col);
    CellStyle &s = styleFor(row, col);
    s.fore = colour;
    s.flags |= CellStyle::HasFore;
    changed();
}

quint32 FlexGrid::CellForeColor() const
{
    const CellStyle *s = findStyle(row_, col_);
    return s && (s->flags & CellStyle::HasFore) ? s->fore : 0;
}

void FlexGrid::SetCellForeColor(quint32 colour)
{
    forEachTarget([&](int r, int c) {
        CellStyle &s = styleFor(r, c);
        s.fore = colour;
        s.flags |= CellStyle::HasFore;
    });
    changed();
}

bool FlexGrid::CellFontBold() const
{
    const CellStyle *s = findStyle(row_, col_);
    return s && (s->flags & CellStyle::Bold);
}

void FlexGrid::SetCellFontBold(bool bold)
{
    forEachTarget([&](int r, int c) {
        CellStyle &s = styleFor(r, c);
        // Clearing Bold keeps the style entry, along with its other flags.
        s.flags = bold ? (s.flags | CellStyle::Bold) : (s.flags & ~CellStyle::Bold);
    });
    changed();
}

// --- Font --------------------------------------------------------------------------------------

void FlexGrid::SetFontName(const QString &name)
{
    font_.setFamily(name);
    changed();
}

void FlexGrid::SetFontSize(double points)
{
    // A size of zero or below is ignored, but a redraw is still requested.
    if (points > 0)
        font_.setPointSizeF(points);
    changed();
}

void FlexGrid::SetFontBold(bool bold)
{
    font_.setBold(bold);
    changed();
}

}   // namespace platform
