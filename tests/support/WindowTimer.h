#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

// A timer of the window's thread (every 100 ms unless set), and the longest it went without
// firing: a window that held its events shows as a long gap.
class WindowTimer {
public:
    explicit WindowTimer(int everyMs = 100)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { fired(); });
        m_clock.start();
        m_timer.start(everyMs);
    }
    qint64 longestGapMs() const { return std::max(m_longest, m_clock.elapsed() - m_last); }

private:
    void fired()
    {
        m_longest = std::max(m_longest, m_clock.elapsed() - m_last);
        m_last = m_clock.elapsed();
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};
