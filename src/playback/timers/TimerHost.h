#pragma once

#include <functional>
#include <memory>

// A window timer of the player: one-shot or repeating, on the GUI thread's event loop.
class HostTimer {
public:
    virtual ~HostTimer() = default;
    // Arms the timer to fire after `intervalMs` (again and again unless it is one-shot);
    // arming an armed timer starts its interval anew.
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual int interval() const = 0;
};

// Makes the player's timers. The app runs them on QTimer; tests run them on a virtual clock.
// A 0 ms one-shot timer is how a long job yields: its next step runs once the events already
// waiting have been handled.
class TimerHost {
public:
    virtual ~TimerHost() = default;
    virtual std::unique_ptr<HostTimer> createTimer(bool singleShot,
                                                   std::function<void()> onTimeout) = 0;
};
