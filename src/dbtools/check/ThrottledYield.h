#pragma once

#include <QElapsedTimer>

// Lets pending events run, user input included, when at least IntervalMs have passed since it
// last did. A walk calls it at every row; polling an empty queue at every row would cost more
// than the row's own work, and a BREAK click still gets through within the interval.
class ThrottledYield {
public:
    static constexpr int IntervalMs = 10;
    void operator()();

private:
    QElapsedTimer m_since;
};
