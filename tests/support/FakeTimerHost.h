#pragma once

#include "platform/queue/VirtualClock.h"
#include "playback/timers/TimerHost.h"

#include <QtGlobal>

#include <functional>
#include <list>

// Runs the player's timers on a virtual clock, which it moves on to each timer's due time.
// Timers fire in order of their due time, ties in the order they were armed. Each callback may be
// charged a cost: it then runs from its start time to start + cost, and whatever it arms counts
// from its end, as on a real event loop.
class FakeTimerHost : public TimerHost {
public:
    explicit FakeTimerHost(VirtualClock &clock) : m_clock(clock) {}

    std::unique_ptr<HostTimer> createTimer(bool singleShot,
                                           std::function<void()> onTimeout) override;

    qint64 nowMs() const { return m_clock.now() / 1000; }
    VirtualClock &clock() { return m_clock; }
    void setCallbackCostMs(int ms) { m_costMs = ms; }
    // Runs after each callback, where a real event loop would take its next event: what it
    // sees is what the window shows between two callbacks.
    std::function<void()> afterEachCallback;

    // Fires every timer due up to `untilMs`, moving the time on to each; then the time is
    // `untilMs`. Returns the number of callbacks run.
    int runUntil(qint64 untilMs);
    // Fires timers until none is armed, or gives up at `limitMs` of virtual time.
    int runUntilIdle(qint64 limitMs = 3'600'000);
    // Armed timers.
    int activeCount() const;
    // Wall-clock time of the longest callback so far, and the number of callbacks run.
    qint64 longestCallbackNs() const { return m_longestNs; }
    qint64 callbackCount() const { return m_callbacks; }

private:
    struct Entry {
        bool singleShot = true;
        std::function<void()> onTimeout;
        bool active = false;
        qint64 due = 0;
        int interval = 0;
        quint64 order = 0;
    };
    class Timer;

    Entry *nextDue(qint64 untilMs);
    void fire(Entry &e);
    void moveTo(qint64 ms);

    VirtualClock &m_clock;
    std::list<Entry *> m_entries;
    int m_costMs = 0;
    bool m_inCallback = false;
    quint64 m_order = 0;
    qint64 m_longestNs = 0;
    qint64 m_callbacks = 0;
};
