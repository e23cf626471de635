// The grid windows' wheel scrolling through the mouse-wheel component.
#include "app/ui/grid_wheel.h"

#include "platform/grid/flexgrid.h"

#include <QWidget>

namespace app::ui {

bool GridWheelDown(platform::FlexGrid &grid)
{
    const int top = grid.TopRow();
    // With 20 rows a top row of 14 moves to 15; from 15 on a notch does nothing and the answer is
    // false.
    if (top >= grid.Rows() - 5)
        return false;
    grid.SetTopRow(top + 1);
    // The top row is read back, so a grid that left it where it was answers false.
    return grid.TopRow() != top;
}

bool GridWheelUp(platform::FlexGrid &grid)
{
    const int top = grid.TopRow();
    // With one fixed row, top row 2 moves to 1, and 1 stays.
    if (top <= grid.FixedRows())
        return false;
    grid.SetTopRow(top - 1);
    return grid.TopRow() != top;
}

GridWheel::GridWheel(QWidget *window, platform::FlexGrid &grid, std::function<bool()> gridReady)
    : QObject(window), grid_(grid), ready_(std::move(gridReady))
{
    try {
        wheel_ = platform::CreateObject(QStringLiteral("Pemlor.MouseWheel"));
        auto *object = dynamic_cast<QObject *>(wheel_.get());
        if (!object)
            return;
        // An object that cannot be hooked to this window returns here, before any signal is
        // connected, so Hooked() stays false.
        if (!QMetaObject::invokeMethod(object, "Hook", Q_ARG(QWidget *, window)))
            return;
        connect(object, SIGNAL(MouseDown(int, int)), this, SLOT(Wheel_MouseDown(int, int)));
        connect(object, SIGNAL(MouseUp(int, int)), this, SLOT(Wheel_MouseUp(int, int)));
        hooked_ = true;
    } catch (const std::exception &) {
        // No component: no wheel scrolling.
    }
}

GridWheel::~GridWheel() = default;

void GridWheel::Wheel_MouseDown(int, int)
{
    // An empty gridReady function blocks scrolling just as a grid that is not ready does.
    if (ready_ && ready_())
        GridWheelDown(grid_);
}

void GridWheel::Wheel_MouseUp(int, int)
{
    if (ready_ && ready_())
        GridWheelUp(grid_);
}

}   // namespace app::ui
