// What the windows ask of any control, whatever its kind: Visible, Enabled and SetFocus, with the
// meaning they had for the original controls.
#pragma once

class QWidget;

namespace platform {

// True unless the control, or a frame holding it, was hidden by the program. A control of a
// window not shown yet counts as visible.
bool ControlVisible(const QWidget &control);
// True unless the control or a frame holding it is disabled.
bool ControlEnabled(const QWidget &control);
void ControlSetFocus(QWidget &control);

}   // namespace platform
