#pragma once

#include <chrono>

// Whether the desktop's sound server answers now: a connection to it is made and let go. Waits
// at most `limit` (a server that accepts and never answers does not hold the caller longer), so
// it belongs on a thread that may wait that long, never the window's.
namespace SoundServerCheck {
bool answers(std::chrono::milliseconds limit);
}
