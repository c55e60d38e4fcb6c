#pragma once

#include "playback/timers/TimerHost.h"

#include <functional>
#include <memory>

// The player window's timers. One-shot timers run their work once per arming; Timer1 and
// Timer2 repeat until stopped (the MIDI pump stops Timer2 first and re-arms it itself).
struct PlayerTimers {
    // Design intervals, ms. A song's first queueing tick and its start follow the step before
    // at the next turn of the event loop; later ticks keep their spacing.
    static constexpr int StartPlayInterval = 5;
    static constexpr int FirstOutInterval = 0;
    static constexpr int OutInterval = 10;
    static constexpr int GoPlayInterval = 0;
    static constexpr int Timer1Interval = 125;
    static constexpr int Timer2Interval = 75;
    static constexpr int Timer2LoadInterval = 50;
    // The pump's first tick once the engine starts or resumes: a moment after, so that it reads
    // where the song stands and wakes for the first record, not a whole interval after it.
    static constexpr int Timer2StartInterval = 1;
    static constexpr int Timer3Interval = 2;
    static constexpr int MarkerInterval = 5;

    struct Handlers {
        std::function<void()> timerStartPlay, TimerOut, TimerGoPlay, Timer1, Timer2, Timer3,
            TimerMarker;
    };

    PlayerTimers(TimerHost &host, const Handlers &handlers);

    // Arms `timer` unless it is armed already (a window timer's Enabled set to True).
    static void enable(HostTimer &timer, int intervalMs)
    {
        if (!timer.isActive())
            timer.start(intervalMs);
    }

    std::unique_ptr<HostTimer> timerStartPlay;
    std::unique_ptr<HostTimer> TimerOut;
    std::unique_ptr<HostTimer> TimerGoPlay;
    std::unique_ptr<HostTimer> Timer1;
    std::unique_ptr<HostTimer> Timer2;
    std::unique_ptr<HostTimer> Timer3;
    std::unique_ptr<HostTimer> TimerMarker;
};
