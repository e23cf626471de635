/*
 * Drives the grid view, drop-down lists and list boxes with mouse events at pixel points worked
 * out from the grid's own geometry. CellCentre turns a row and column into a viewport point: fixed
 * rows and columns stay where they are, and the rest shift by the first visible row and column.
 * ScrollToRow clicks the vertical scroll bar until RowInView holds. ClickCell and DragRow scroll
 * first and only then work out points, because a point depends on the current scroll. A gtest
 * ASSERT that fails returns from the helper that raised it, not from the test.
 */
#include "support/mouse_driver.h"

#include "platform/forms/lists.h"
#include "platform/grid/flexgrid_view.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace testsupport {

using platform::FlexGrid;
using platform::FlexGridView;

QPoint CellCentre(const FlexGrid &g, int row, int col)
{
    // Fixed rows keep their own offset. A scrolling row sits below the fixed band, shifted by
    // TopRow's offset: a 20 px band, RowTopPx(10) = 200 and RowTopPx(TopRow 5) = 100 give y = 120.
    const int y = row < g.FixedRows()
                      ? g.RowTopPx(row)
                      : g.FixedRowsHeightPx() + g.RowTopPx(row) - g.RowTopPx(g.TopRow());
    const int x = col < g.FixedCols()
                      ? g.ColLeftPx(col)
                      : g.FixedColsWidthPx() + g.ColLeftPx(col) - g.ColLeftPx(g.LeftCol());
    // Integer halves round down, so a 21 px row's centre lies 10 px below its top.
    return QPoint(x + g.ColWidthPx(col) / 2, y + g.RowHeightPx(row) / 2);
}

void SendMouse(FlexGridView &view, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held)
{
    QWidget *viewport = view.viewport();
    // The global position is mapped from the viewport, so a handler that reads either position
    // sees the same point.
    QMouseEvent e(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(viewport, &e);
}

namespace {

// Fixed rows always count as shown and rows above TopRow never do. Any other row must end at or
// above the viewport's bottom edge. (height + 1) / 2 restores the half that CellCentre rounded
// down: a 21 px row at y = 0 has its centre at 10 and its bottom at 21.
bool RowInView(const FlexGridView &view, int row)
{
    const FlexGrid &g = view.grid();
    if (row < g.FixedRows())
        return true;
    if (row < g.TopRow())
        return false;
    const int bottom = CellCentre(g, row, 0).y() + (g.RowHeightPx(row) + 1) / 2;
    return bottom <= view.viewport()->height();
}

int FirstScrollingCol(const FlexGrid &g, int col)
{
    // Any negative col, not just -1, means the first column after the fixed ones.
    return col >= 0 ? col : g.FixedCols();
}

}   // namespace

void ScrollToRow(FlexGridView &view, int row)
{
    // The view takes in the rows the grid was given and shows its scroll bar as they need.
    QScrollBar *bar = view.verticalScrollBar();
    // Either may already hold: the loop below says which did not.
    (void)QTest::qWaitFor([&] { return RowInView(view, row) || bar->isVisible(); }, 1000);
    // Each click moves the view one step. The 2000-click limit ends the loop when scrolling makes
    // no headway, and the ASSERT inside returns from ScrollToRow at once if the bar is hidden.
    for (int clicks = 0; clicks < 2000 && !RowInView(view, row); ++clicks) {
        ASSERT_TRUE(bar->isVisible()) << "row " << row << " is out of view, with no scroll bar";
        // Rows at or below TopRow scroll down, rows above it scroll up.
        const bool down = row >= view.grid().TopRow();
        // The click lands on the bar's horizontal middle, 3 px in from its bottom or top end.
        const QPoint arrow(bar->width() / 2, down ? bar->height() - 3 : 3);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, arrow);
    }
    ASSERT_TRUE(RowInView(view, row)) << "row " << row << " did not come into view";
}

void ClickCell(FlexGridView &view, int row, int col)
{
    ASSERT_TRUE(view.isVisible()) << "the grid is not on screen";
    ASSERT_LT(row, view.grid().Rows());
    ScrollToRow(view, row);
    // The point is worked out after ScrollToRow because scrolling moves every row that is not
    // fixed.
    const QPoint at = CellCentre(view.grid(), row, FirstScrollingCol(view.grid(), col));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void DragRow(FlexGridView &view, int from, int to, int col)
{
    const FlexGrid &g = view.grid();
    const int c = FirstScrollingCol(g, col);
    ScrollToRow(view, from);
    // Scrolling to `to` may push `from` back out of view, which the next assertion reports.
    ScrollToRow(view, to);
    ASSERT_TRUE(RowInView(view, from)) << "rows " << from << " and " << to << " are far apart";
    SendMouse(view, QEvent::MouseButtonPress, CellCentre(g, from, c), Qt::LeftButton,
              Qt::LeftButton);
    // When from == to the step is -1 and the loop ends at once, so only the press and the release
    // are sent.
    const int step = from < to ? 1 : -1;
    // Each row in between, and `to` itself, gets a move with the left button held, so the view
    // sees the drag pass row by row.
    for (int r = from + step; r != to + step; r += step)
        SendMouse(view, QEvent::MouseMove, CellCentre(g, r, c), Qt::NoButton, Qt::LeftButton);
    SendMouse(view, QEvent::MouseButtonRelease, CellCentre(g, to, c), Qt::LeftButton, Qt::NoButton);
}

void ChooseEntry(platform::ComboBox &combo, int index)
{
    ASSERT_TRUE(combo.isVisible() && combo.isEnabled()) << "the list cannot be opened";
    ASSERT_LT(index, combo.count());
    // Clicking the combo's centre opens its popup. If the popup never shows, the wait below fails
    // the test.
    QTest::mouseClick(&combo, Qt::LeftButton, Qt::NoModifier, combo.rect().center());
    QAbstractItemView *popup = combo.view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup->window())) << "the list did not open";
    const QModelIndex entry = popup->model()->index(index, combo.modelColumn());
    const QPoint at = popup->visualRect(entry).center();
    // The entry must already be visible in the popup, because nothing scrolls it into view.
    ASSERT_TRUE(popup->viewport()->rect().contains(at)) << "entry " << index << " is not shown";
    // The mouse moves onto the entry before the click, as a person's would.
    QTest::mouseMove(popup->viewport(), at);
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // Both the popup closing within 1000 ms and the index changing are checked with EXPECT, so one
    // failing still lets the other run.
    EXPECT_TRUE(QTest::qWaitFor([popup] { return !popup->window()->isVisible(); }, 1000))
        << "the list stayed open";
    EXPECT_EQ(combo.currentIndex(), index) << combo.itemText(index).toStdString();
}

void ClickEntry(platform::ListBox &list, int index)
{
    ASSERT_TRUE(list.isVisible() && list.isEnabled()) << "the list cannot be clicked";
    // item() gives null for an index outside the list, and the next assertion catches it.
    const QListWidgetItem *item = list.item(index);
    ASSERT_NE(item, nullptr) << "no entry " << index;
    const QPoint at = list.visualItemRect(item).center();
    ASSERT_TRUE(list.viewport()->rect().contains(at)) << "entry " << index << " is not shown";
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

}   // namespace testsupport
