/*
 * Connects a FlexGrid to a scroll area. The grid's Changed signal repaints the viewport and queues
 * one resync of the scroll bars and pointer per burst of changes. Scroll-bar moves write TopRow
 * and LeftCol back to the grid; the syncing_ flag keeps those writes from firing while the view
 * itself sets the bars. Painting goes into a cached pixmap that also records the texts drawn
 * shortened, for the tooltips. Mouse and key handlers move the current cell or the selection's
 * moving end, then raise the grid's events in twips, and a timer scrolls rows while a left drag is
 * held past the top or bottom edge.
 */
#include "platform/grid/flexgrid_view.h"
#include "platform/grid/flexgrid_paint.h"
#include "platform/system/mouse_codes.h"
#include "platform/system/twips.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

namespace platform {

namespace {

enum MouseKind { Down, Up, Move };

// Rows scrolled per second while the button is held past the top or bottom edge.
constexpr int AutoScrollInterval = 60;   // ms

// The first scrolling item (row or column) that brings `item` to the far edge of `avail` pixels.
template <typename Size>
int firstShowing(int item, int fixed, int avail, Size size)
{
    // Walks back from `item` while the previous item still fits. Example: with fixed 1, avail 100
    // and every size 30, item 8 gives used 30, 60, 90 for items 8, 7, 6; item 5 would make 120, so
    // 6 is returned. The result is never below `fixed` and never past `item`, even when `item`
    // alone exceeds avail.
    int first = item, used = size(item);
    while (first - 1 >= fixed && used + size(first - 1) <= avail)
        used += size(--first);
    return first;
}

}   // namespace

FlexGridView::FlexGridView(QWidget *parent) : QAbstractScrollArea(parent), grid_(new FlexGrid(this))
{
    attach();
}

FlexGridView::FlexGridView(FlexGrid *grid, QWidget *parent)
    : QAbstractScrollArea(parent), grid_(grid)
{
    attach();
}

FlexGridView::~FlexGridView() = default;

void FlexGridView::attach()
{
    setFocusPolicy(Qt::StrongFocus);
    // Tracking makes mouseMoveEvent arrive with no button held, so MousePosition and MouseMove
    // stay current while hovering.
    viewport()->setMouseTracking(true);
    autoScroll_ = new QTimer(this);
    autoScroll_->setInterval(AutoScrollInterval);
    connect(autoScroll_, &QTimer::timeout, this, &FlexGridView::autoScrollStep);
    // Lets eventFilter intercept wheel events over the scroll bars.
    verticalScrollBar()->installEventFilter(this);
    horizontalScrollBar()->installEventFilter(this);
    connect(grid_, &FlexGrid::Changed, this, &FlexGridView::onChanged);
    grid_->TakePending();   // changes made before the view existed are shown by its first paint
    // The client size is set before syncScrollBars because the page step computed there reads
    // ClientHeight.
    grid_->SetClientSize(viewport()->width(), viewport()->height());
    syncScrollBars();
}

void FlexGridView::onChanged()
{
    // Every change repaints at once, but the scroll bars and pointer are resynced only once per
    // burst: the first change sets syncQueued_ and posts a queued call, and later changes before
    // it runs only repaint.
    viewport()->update();
    if (syncQueued_)
        return;
    syncQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag is cleared before the work so that a change raised during it queues another
            // pass instead of being dropped.
            syncQueued_ = false;
            grid_->TakePending();
            syncScrollBars();
            syncPointer();
            viewport()->update();
        },
        Qt::QueuedConnection);
}

void FlexGridView::syncScrollBars()
{
    const FlexGrid &g = *grid_;
    // setRange may clamp the value, and setValue moves it; both reach scrollContentsBy, which the
    // flag turns off so the grid is not written back from a bar halfway through its update.
    syncing_ = true;
    QScrollBar *v = verticalScrollBar();
    // The bars count scrolling rows from 0: value v means TopRow = FixedRows + v. With 2 fixed
    // rows and MaxTopRow 40, the range is 0..38.
    v->setRange(0, std::max(0, g.MaxTopRow() - g.FixedRows()));
    // Counts how many rows of TopRow's height fit below the fixed rows, at least 1. Example:
    // client 300, fixed rows 40, row 26 gives 10. min() keeps the index in range when TopRow is
    // past the last row.
    v->setPageStep(
        std::max(1, (g.ClientHeight() - g.FixedRowsHeightPx())
                        / std::max(1, g.RowHeightPx(std::min(g.TopRow(), g.Rows() - 1)))));
    v->setValue(g.TopRow() - g.FixedRows());
    QScrollBar *h = horizontalScrollBar();
    h->setRange(0, std::max(0, g.MaxLeftCol() - g.FixedCols()));
    // Columns differ in width, so a page of the horizontal bar is one column.
    h->setPageStep(1);
    h->setValue(g.LeftCol() - g.FixedCols());
    syncing_ = false;
}

void FlexGridView::syncPointer()
{
    // Maps the grid's MousePointer codes to Qt cursors; any other value, 0 included, unsets the
    // cursor.
    switch (grid_->MousePointer()) {
    case 1:
        viewport()->setCursor(Qt::ArrowCursor);
        break;
    case 2:
        viewport()->setCursor(Qt::CrossCursor);
        break;
    case 3:
        viewport()->setCursor(Qt::IBeamCursor);
        break;
    case 4:
        viewport()->setCursor(Qt::DragMoveCursor);
        break;
    case 5:
        viewport()->setCursor(Qt::SizeAllCursor);
        break;
    case 11:
        viewport()->setCursor(Qt::WaitCursor);
        break;
    case 12:
        viewport()->setCursor(Qt::ForbiddenCursor);
        break;
    case 13:
        viewport()->setCursor(Qt::BusyCursor);
        break;
    default:
        viewport()->unsetCursor();
        break;
    }
}

void FlexGridView::scrollContentsBy(int, int)
{
    // The deltas are ignored: the absolute bar values are read and written into the grid.
    if (syncing_)
        return;
    grid_->SetTopRow(grid_->FixedRows() + verticalScrollBar()->value());
    grid_->SetLeftCol(grid_->FixedCols() + horizontalScrollBar()->value());
}

void FlexGridView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    grid_->SetClientSize(viewport()->width(), viewport()->height());
    syncScrollBars();
}

void FlexGridView::renderTo(QImage &image) const
{
    // Paints straight onto the image, without the cached picture and without touching shortened_,
    // so the tooltips are unaffected.
    QPainter p(&image);
    PaintFlexGrid(p, *grid_, image.size(), hasFocus());
}

void FlexGridView::paintEvent(QPaintEvent *)
{
    const QSize size = viewport()->size();
    // A new picture is painted only while the grid's Redraw is on, or when none exists yet;
    // otherwise the last one is shown again. shortened_ is rebuilt with each picture so the
    // tooltips match it.
    if (grid_->Redraw() || picture_.isNull()) {
        const qreal ratio = devicePixelRatioF();
        // Allocated in device pixels and tagged with the ratio, so a high-DPI screen gets full
        // resolution while PaintFlexGrid works in logical pixels.
        picture_ = QPixmap(size * ratio);
        picture_.setDevicePixelRatio(ratio);
        QPainter p(&picture_);
        shortened_.clear();
        PaintFlexGrid(p, *grid_, size, hasFocus(), &shortened_);
    }
    QPainter p(viewport());
    p.drawPixmap(0, 0, picture_);
}

// --- Mouse -------------------------------------------------------------------------------------

void FlexGridView::raiseMouse(QMouseEvent *event, int kind)
{
    // Maps from the viewport to the scroll area itself, so the reported position is relative to
    // the control and includes its frame.
    const QPoint inGrid = viewport()->mapTo(this, event->position().toPoint());
    const int x = PixelsToTwips(inGrid.x()), y = PixelsToTwips(inGrid.y());
    const int shift = ShiftCode(event->modifiers());
    switch (kind) {
    case Down:
        emit grid_->MouseDown(MouseButtonCode(event->button()), shift, x, y);
        break;
    case Up:
        emit grid_->MouseUp(MouseButtonCode(event->button()), shift, x, y);
        break;
    default:
        // Down and Up report the button that changed; Move reports every button held.
        emit grid_->MouseMove(MouseButtonCode(event->buttons()), shift, x, y);
        break;
    }
}

int FlexGridView::lastVisibleRow() const
{
    const FlexGrid &g = *grid_;
    // A point below the last row falls back to the last row. The loop then steps back over rows
    // that RowIsVisible rejects, but never above TopRow.
    int r = g.RowAtPx(g.ClientHeight() - 1);
    if (r < 0 || r >= g.Rows())
        r = g.Rows() - 1;
    while (r > g.TopRow() && !g.RowIsVisible(r))
        --r;
    return r;
}

// The row the held button points at: past the top or bottom edge, the edge's row, so that the
// moving end of the selection is always a row the user sees.
int FlexGridView::heldRow(int y, int &direction) const
{
    const FlexGrid &g = *grid_;
    direction = 0;
    // Past the top is tested first, and only when scrolling rows exist. The returned row may be
    // negative or fixed, and callers check it.
    if (y < g.FixedRowsHeightPx() && g.Rows() > g.FixedRows()) {
        direction = -1;
        return g.TopRow();
    }
    if (y >= viewport()->height()) {
        direction = 1;
        return lastVisibleRow();
    }
    const int r = g.RowAtPx(y);
    // A row under the pointer that is only partly shown at the bottom becomes lastVisibleRow;
    // TopRow itself is kept even when it is not visible.
    return r >= 0 && r < g.Rows() && !g.RowIsVisible(r) && r > g.TopRow() ? lastVisibleRow() : r;
}

void FlexGridView::autoScrollStep()
{
    FlexGrid &g = *grid_;
    // The timer stops itself once the drag has ended or the pointer is back inside.
    if (!selecting_ || scrollDirection_ == 0) {
        autoScroll_->stop();
        return;
    }
    const int top = g.TopRow();
    if (scrollDirection_ > 0 && top < g.MaxTopRow())
        g.SetTopRow(top + 1);
    else if (scrollDirection_ < 0 && top > g.FixedRows())
        g.SetTopRow(top - 1);
    else
        return;   // at the end: wait for the pointer to come back
    // After each one-row scroll, the moving end is pinned to the edge's row. MouseMove is replayed
    // at the last held point with the held buttons and modifiers, so handlers see the drag go on
    // while the pointer is still.
    g.SetRowSel(scrollDirection_ > 0 ? lastVisibleRow() : g.TopRow());
    g.SetMousePosition(g.RowSel(), g.MouseCol());
    syncScrollBars();
    const QPoint inGrid = viewport()->mapTo(this, heldAt_);
    emit g.MouseMove(MouseButtonCode(heldButtons_), ShiftCode(heldModifiers_),
                     PixelsToTwips(inGrid.x()), PixelsToTwips(inGrid.y()));
}

void FlexGridView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    FlexGrid &g = *grid_;
    const int r = g.RowAtPx(pos.y()), c = g.ColAtPx(pos.x());
    g.SetMousePosition(r, c);
    // Every press records the cell under the pointer. Only a left press on a scrolling cell starts
    // a selection and moves the current cell; other presses only raise MouseDown.
    if (event->button() == Qt::LeftButton && r >= g.FixedRows() && c >= g.FixedCols()) {
        selecting_ = true;
        g.moveCurrent(r, c);
    }
    raiseMouse(event, Down);
}

void FlexGridView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    FlexGrid &g = *grid_;
    const int r = g.RowAtPx(pos.y()), c = g.ColAtPx(pos.x());
    g.SetMousePosition(r, c);
    // Needs both a selection started by a left press and the left button still held.
    if (selecting_ && (event->buttons() & Qt::LeftButton)) {
        // The moving end of the selection follows the pointer; past the top or bottom edge the
        // rows scroll while the button is held.
        int direction = 0;
        const int held = heldRow(pos.y(), direction);
        // A fixed or negative row or column leaves that end of the selection where it was.
        if (held >= g.FixedRows())
            g.SetRowSel(held);
        if (c >= g.FixedCols())
            g.SetColSel(c);
        // Kept for autoScrollStep to replay.
        heldAt_ = pos;
        heldButtons_ = event->buttons();
        heldModifiers_ = event->modifiers();
        scrollDirection_ = direction;
        // The timer is started only when idle, so repeated moves do not restart its interval.
        if (direction != 0 && !autoScroll_->isActive())
            autoScroll_->start();
        else if (direction == 0)
            autoScroll_->stop();
    }
    raiseMouse(event, Move);
}

void FlexGridView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    grid_->SetMousePosition(grid_->RowAtPx(pos.y()), grid_->ColAtPx(pos.x()));
    // The drag and the auto-scroll end before MouseUp is raised.
    selecting_ = false;
    scrollDirection_ = 0;
    autoScroll_->stop();
    raiseMouse(event, Up);
    // A double click runs press, release, double click, release; the flag suppresses Click on the
    // second release, so a double click raises Click once, then DblClick.
    if (event->button() == Qt::LeftButton && !afterDoubleClick_)
        emit grid_->Click();
    afterDoubleClick_ = false;
}

void FlexGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        // A double click of another button counts as one more press.
        mousePressEvent(event);
        return;
    }
    afterDoubleClick_ = true;
    emit grid_->DblClick();
}

void FlexGridView::wheelEvent(QWheelEvent *event)
{
    // The window's wheel component scrolls the grid, by its own rules.
    event->ignore();
}

QString FlexGridView::CellToolTip(int row, int col) const
{
    const FlexGrid &g = *grid_;
    if (row < 0 || col < 0 || row >= g.Rows() || col >= g.Cols())
        return QString();
    // The cell is measured alone at the origin, with its own width and height and no merging, and
    // only the shortened flag is read.
    const QRect cell(0, 0, g.ColWidthPx(col), g.RowHeightPx(row));
    const QFontMetrics metrics(CellFont(g, row, col));
    return DrawingOfCellText(g, row, col, cell, metrics).shortened ? g.TextMatrix(row, col)
                                                                   : QString();
}

const ShortenedText *FlexGridView::shortenedAt(const QPoint &pos) const
{
    // Returns the first block in paint order that contains the point. The pointer stays valid
    // until the next new picture clears shortened_.
    for (const ShortenedText &s : shortened_) {
        if (s.block.contains(pos))
            return &s;
    }
    return nullptr;
}

bool FlexGridView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // The tooltip follows what the paint drew, measured by the same painter.
        auto *help = static_cast<QHelpEvent *>(event);
        if (const ShortenedText *s = shortenedAt(help->pos()))
            QToolTip::showText(help->globalPos(), s->text, viewport(), s->block);
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

bool FlexGridView::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps the wheel from scrolling the bars.
    if (event->type() == QEvent::Wheel) {
        event->ignore();
        return true;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// --- Keys --------------------------------------------------------------------------------------

void FlexGridView::keyPressEvent(QKeyEvent *event)
{
    if (moveByKey(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter with no modifier but the keypad one is offered to KeyPress handlers. A handler that
    // sets the code to 0 consumes it, and the scroll area never sees the key.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        short key = 13;
        emit grid_->KeyPress(key);
        if (key == 0) {
            event->accept();
            return;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

bool FlexGridView::moveByKey(int key, Qt::KeyboardModifiers mods)
{
    FlexGrid &g = *grid_;
    // With no scrolling rows or columns, navigation keys go on to the base class.
    if (g.Rows() <= g.FixedRows() || g.Cols() <= g.FixedCols())
        return false;
    // Shift moves the selection's moving end (RowSel, ColSel) instead of the current cell; both
    // start at the first scrolling row and column at least.
    const bool extend = mods & Qt::ShiftModifier;
    int r = extend ? g.RowSel() : g.Row(), c = extend ? g.ColSel() : g.Col();
    r = std::max(r, g.FixedRows());
    c = std::max(c, g.FixedCols());
    // Next row or column in a direction that is not hidden; stays put at the edge.
    auto stepRow = [&](int from, int dir) {
        // Skips rows of zero height. Example: going down from 5 with 6 and 7 hidden gives 8; at
        // the edge it returns `from`.
        for (int i = from + dir; i >= g.FixedRows() && i < g.Rows(); i += dir) {
            if (g.RowHeightPx(i) > 0)
                return i;
        }
        return from;
    };
    auto stepCol = [&](int from, int dir) {
        for (int i = from + dir; i >= g.FixedCols() && i < g.Cols(); i += dir) {
            if (g.ColWidthPx(i) > 0)
                return i;
        }
        return from;
    };
    // A page counts rows of the starting row's height.
    const int page = std::max(1, (g.ClientHeight() - g.FixedRowsHeightPx())
                                     / std::max(1, g.RowHeightPx(r)));
    const bool ctrl = mods & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Up:
        r = stepRow(r, -1);
        break;
    case Qt::Key_Down:
        r = stepRow(r, 1);
        break;
    case Qt::Key_Left:
        c = stepCol(c, -1);
        break;
    case Qt::Key_Right:
        c = stepCol(c, 1);
        break;
    case Qt::Key_PageUp:
        for (int i = 0; i < page; ++i)
            r = stepRow(r, -1);
        break;
    case Qt::Key_PageDown:
        for (int i = 0; i < page; ++i)
            r = stepRow(r, 1);
        break;
    case Qt::Key_Home:
        if (ctrl)
            r = stepRow(g.FixedRows() - 1, 1);
        else
            c = stepCol(g.FixedCols() - 1, 1);
        break;
    case Qt::Key_End:
        if (ctrl)
            r = stepRow(g.Rows(), -1);
        else
            c = stepCol(g.Cols(), -1);
        break;
    default:
        return false;
    }
    if (extend) {
        g.SetRowSel(r);
        g.SetColSel(c);
    } else {
        g.moveCurrent(r, c);
    }
    // Scrolls so that the row and column just reached are shown.
    ensureVisible(r, c);
    return true;
}

void FlexGridView::ensureVisible(int row, int col)
{
    FlexGrid &g = *grid_;
    if (row >= g.FixedRows() && !g.RowIsVisible(row)) {
        // A row above the view becomes TopRow; one below it goes to the bottom edge via
        // firstShowing. Fixed rows and columns never scroll.
        if (row < g.TopRow())
            g.SetTopRow(row);
        else
            g.SetTopRow(firstShowing(row, g.FixedRows(), g.ClientHeight() - g.FixedRowsHeightPx(),
                                     [&g](int r) { return g.RowHeightPx(r); }));
    }
    if (col >= g.FixedCols() && !g.ColIsVisible(col)) {
        if (col < g.LeftCol())
            g.SetLeftCol(col);
        else
            g.SetLeftCol(firstShowing(col, g.FixedCols(), g.ClientWidth() - g.FixedColsWidthPx(),
                                      [&g](int c) { return g.ColWidthPx(c); }));
    }
}

int ColumnsLack(const FlexGridView &grid)
{
    const FlexGrid &g = grid.grid();
    const int frame = 2 * grid.frameWidth();
    const int scrollBar = grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // ColLeftPx(Cols()) is the left edge past the last column, the width of all columns. Example:
    // columns 500, frame 2, scroll bar 16, widget 480 gives 38.
    return g.ColLeftPx(g.Cols()) + frame + scrollBar - grid.width();
}

}   // namespace platform
