// The wheel scrolling of a grid window: the window creates one object of the mouse-wheel component
// when it loads and hooks itself with it; once its grid is built, each notch toward the user moves
// the grid's top row down by one (while it is less than the row count minus 5) and each notch away
// moves it up by one (while it is greater than the number of fixed rows). Without the component
// the window simply has no wheel scrolling: every failure here is ignored.
#pragma once

#include "platform/system/component.h"

#include <QObject>
#include <functional>
#include <memory>

class QWidget;

namespace platform {
class FlexGrid;
}

namespace app::ui {

// One notch of the wheel on a grid, as the grid windows scroll: true when the top row moved.
bool GridWheelDown(platform::FlexGrid &grid);
bool GridWheelUp(platform::FlexGrid &grid);

class GridWheel : public QObject {
    Q_OBJECT
public:
    // Hooks `window` for wheel events that scroll `grid` while gridReady() is true. The grid must
    // live as long as this object (make it a child of the window, declared after the grid).
    GridWheel(QWidget *window, platform::FlexGrid &grid, std::function<bool()> gridReady);
    ~GridWheel() override;

    // The component's object was created and hooked.
    bool Hooked() const { return hooked_; }

public slots:
    void Wheel_MouseDown(int x, int y);
    void Wheel_MouseUp(int x, int y);

private:
    platform::FlexGrid &grid_;
    std::function<bool()> ready_;
    std::unique_ptr<platform::Component> wheel_;
    bool hooked_ = false;
};

}   // namespace app::ui
