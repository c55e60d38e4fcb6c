#pragma once

#include "playback/timers/TimerHost.h"

// Timers on QTimer (precise timing), firing on the thread that created them.
class QtTimerHost : public TimerHost {
public:
    std::unique_ptr<HostTimer> createTimer(bool singleShot,
                                           std::function<void()> onTimeout) override;
};
