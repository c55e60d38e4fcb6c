#pragma once

#include <optional>

// Whether Caps Lock is on, as the X server holds it (the Lock modifier of the keyboard
// state); nothing where the window system does not tell (Wayland, the offscreen platform).
std::optional<bool> capsLockOn();
