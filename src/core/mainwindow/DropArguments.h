#pragma once

#include <Qt>

// The arguments of the old drop and mouse handlers, which the windows hand on to the
// player's drop handler.

// Shift: 1 Shift, 2 Ctrl, 4 Alt.
inline int shiftState(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

// Button: 1 left, 2 right, 4 middle.
inline int buttonState(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
           (b & Qt::MiddleButton ? 4 : 0);
}
