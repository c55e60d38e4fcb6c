#pragma once

#include <functional>
#include <thread>

// Starts a thread of the program's own. A system that refuses one (the user's process limit
// reached) is an answer like any other: false, `body` never runs and `thread` stays empty.
// Nothing here throws.
bool startThread(std::thread &thread, std::function<void()> body);
// The same for a thread no one joins.
bool startDetachedThread(std::function<void()> body);

// Tests stand in a system that refuses every thread start while set.
void setThreadStartsRefused(bool refused);
