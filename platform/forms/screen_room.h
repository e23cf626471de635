// The room a window has on the screen. Every window lies whole on the screen, the window
// manager's frame included: a growth rule adds only what the screen leaves beside the window,
// and no window opens larger than the screen holds (the smallest screen the program serves is
// 1024 x 768 pixels). The screen is measured here and nowhere else.
#pragma once

#include <QSize>

namespace platform {

// The frame a window manager draws around a window (borders and title bar), in pixels: the
// window's outer size is its inside size plus this.
QSize ManagerFrame();

// The largest inside size a window may take, in twips: the screen's area free for windows
// (hooks().screenArea) less the manager's frame. Empty when there is no screen.
QSize ScreenRoom();

}   // namespace platform
