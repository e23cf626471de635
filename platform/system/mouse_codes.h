// The button and shift codes that mouse events carry to the windows: button 1 left, 2 right,
// 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt, added.
#pragma once

#include <Qt>

namespace platform {

inline int MouseButtonCode(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
           | (buttons & Qt::MiddleButton ? 4 : 0);
}

inline int ShiftCode(Qt::KeyboardModifiers mods)
{
    return (mods & Qt::ShiftModifier ? 1 : 0) | (mods & Qt::ControlModifier ? 2 : 0)
           | (mods & Qt::AltModifier ? 4 : 0);
}

}   // namespace platform
