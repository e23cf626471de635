// The mouse as a person moves it in window tests: a grid row or cell clicked at its centre (the
// grid scrolled with its scroll bar first when the row is out of view), a row pressed, carried
// and released with the button held, an entry of a drop-down list or of a list box clicked.
#pragma once

#include <QEvent>
#include <QPoint>

namespace platform {
class ComboBox;
class FlexGrid;
class FlexGridView;
class ListBox;
}   // namespace platform

namespace testsupport {

// The centre of a cell in the view's client area (its viewport), as the grid is scrolled now.
QPoint CellCentre(const platform::FlexGrid &grid, int row, int col);

// One mouse event on the view's client area at `at`: `button` is the one that changes, `held`
// the buttons down after it (a move while dragging holds the left button).
void SendMouse(platform::FlexGridView &view, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held);

// Clicks the scroll bar's arrows until the whole row is in view.
void ScrollToRow(platform::FlexGridView &view, int row);

// A left click at the centre of a cell; `col` -1 is the first column that is not fixed, where a
// click selects the row.
void ClickCell(platform::FlexGridView &view, int row, int col = -1);

// Presses the left button on a row, carries it over the rows in between to `to` and releases it
// there.
void DragRow(platform::FlexGridView &view, int from, int to, int col = -1);

// Opens the drop-down list with a click and clicks its entry.
void ChooseEntry(platform::ComboBox &combo, int index);

// Clicks an entry of a list box.
void ClickEntry(platform::ListBox &list, int index);

}   // namespace testsupport
