// A secondary window is never minimised. The program has one task-bar window, the main one; a
// window manager that draws a minimise button on every window (and minimises a window's whole
// family with it) would otherwise hide the program, leaving a bare screen and a user who thinks
// it crashed. A secondary window that the manager minimises comes back at once, with the focus,
// and brings back the windows the manager hid with it.
#pragma once

class QWidget;

namespace platform {

// From now on `window` (a top-level window) comes back whenever it is minimised.
void KeepUnminimised(QWidget &window);

}   // namespace platform
