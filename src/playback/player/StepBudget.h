#pragma once

#include <QElapsedTimer>

// How much work a resumable step does before it yields to the event loop: at most `records`
// records and about a millisecond, so the window stays responsive (no nested event loops).
class StepBudget {
public:
    static constexpr int DefaultRecords = 256;
    static constexpr qint64 DefaultNanoseconds = 1'000'000;

    explicit StepBudget(int records = DefaultRecords) : m_records(records) {}

    void setRecords(int records) { m_records = records > 0 ? records : 1; }

    void begin()
    {
        m_done = 0;
        m_timer.start();
    }
    // Counts one record; true when the step should yield before the next one.
    bool spent()
    {
        ++m_done;
        return m_done >= m_records || m_timer.nsecsElapsed() >= DefaultNanoseconds;
    }

private:
    int m_records;
    int m_done = 0;
    QElapsedTimer m_timer;
};
