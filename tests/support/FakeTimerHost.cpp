/*
 * Implements the fake host's timers on the virtual clock. Each Timer registers its Entry in the
 * host's list for its whole lifetime. start arms the entry with a due time and a sequence number.
 * The run loops repeatedly take the earliest armed entry up to a limit and fire it, which advances
 * the clock to its due time and then through the callback's cost.
 */
#include "support/FakeTimerHost.h"

#include <chrono>

class FakeTimerHost::Timer : public HostTimer {
public:
    Timer(FakeTimerHost &host, bool singleShot, std::function<void()> onTimeout) : m_host(host)
    {
        m_entry.singleShot = singleShot;
        m_entry.onTimeout = std::move(onTimeout);
        m_host.m_entries.push_back(&m_entry);
    }
    // Unregisters the entry, so a timer deleted inside its own callback is no longer seen by
    // nextDue.
    ~Timer() override { m_host.m_entries.remove(&m_entry); }

    void start(int intervalMs) override
    {
        // Inside a callback, arming counts from the callback's end: at 1000 ms with a cost of 30
        // ms, start(100) makes the timer due at 1130.
        const qint64 from = m_host.nowMs() + (m_host.m_inCallback ? m_host.m_costMs : 0);
        m_entry.interval = intervalMs;
        m_entry.due = from + intervalMs;
        m_entry.active = true;
        // A fresh order number puts a re-armed timer after every timer armed earlier for the same
        // due time.
        m_entry.order = ++m_host.m_order;
    }
    void stop() override { m_entry.active = false; }
    bool isActive() const override { return m_entry.active; }
    int interval() const override { return m_entry.interval; }

private:
    FakeTimerHost &m_host;
    Entry m_entry;
};

std::unique_ptr<HostTimer> FakeTimerHost::createTimer(bool singleShot,
                                                      std::function<void()> onTimeout)
{
    return std::make_unique<Timer>(*this, singleShot, std::move(onTimeout));
}

FakeTimerHost::Entry *FakeTimerHost::nextDue(qint64 untilMs)
{
    Entry *next = nullptr;
    for (Entry *e : m_entries) {
        if (!e->active || e->due > untilMs)
            continue;
        if (!next || e->due < next->due || (e->due == next->due && e->order < next->order))
            next = e;
    }
    return next;
}

void FakeTimerHost::moveTo(qint64 ms)
{
    // The clock never goes back, so an entry already overdue fires at the current time.
    if (ms > nowMs())
        m_clock.advanceToMs(ms);
}

void FakeTimerHost::fire(Entry &e)
{
    moveTo(e.due);
    if (e.singleShot) {
        e.active = false;
    } else {
        // The next due time counts from the previous one, not from now; an interval of 0 is taken
        // as 1 ms so the time always moves on.
        e.due += std::max(e.interval, 1);
        e.order = ++m_order;
    }
    m_inCallback = true;
    const auto callback = e.onTimeout; // the timer may be deleted by its own callback
    const auto started = std::chrono::steady_clock::now();
    callback();
    const auto took = std::chrono::steady_clock::now() - started;
    m_longestNs = std::max<qint64>(
        m_longestNs, std::chrono::duration_cast<std::chrono::nanoseconds>(took).count());
    ++m_callbacks;
    m_inCallback = false;
    // The engine's threads run on meanwhile: the time goes on a millisecond at a time, so that
    // each of them acts at its own moment.
    const qint64 end = nowMs() + m_costMs;
    while (nowMs() < end)
        moveTo(nowMs() + 1);
    if (afterEachCallback)
        afterEachCallback();
}

int FakeTimerHost::runUntil(qint64 untilMs)
{
    int fired = 0;
    while (Entry *e = nextDue(untilMs)) {
        fire(*e);
        ++fired;
    }
    // The clock ends at untilMs even when no timer was due.
    moveTo(untilMs);
    return fired;
}

int FakeTimerHost::runUntilIdle(qint64 limitMs)
{
    int fired = 0;
    // Unlike runUntil, this leaves the clock at the last callback's end instead of moving it on to
    // limitMs.
    while (Entry *e = nextDue(limitMs)) {
        fire(*e);
        ++fired;
    }
    return fired;
}

int FakeTimerHost::activeCount() const
{
    int n = 0;
    for (const Entry *e : m_entries)
        n += e->active ? 1 : 0;
    return n;
}
