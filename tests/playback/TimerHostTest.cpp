/*
 * Checks the Qt timer host against a real event loop, and the fake host against a virtual clock
 * where each callback costs a set time and timers fire in order of due time.
 */
#include "playback/timers/QtTimerHost.h"
#include "support/FakeTimerHost.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

TEST(QtTimerHost, OneShotAndRepeatingTimersFireOnTheEventLoop)
{
    QtTimerHost host;
    int once = 0;
    int repeats = 0;
    auto oneShot = host.createTimer(true, [&] { ++once; });
    std::unique_ptr<HostTimer> repeating;
    // Stops itself from inside its third call, which ends the wait loop below.
    repeating = host.createTimer(false, [&] {
        if (++repeats == 3)
            repeating->stop();
    });
    oneShot->start(0);
    repeating->start(1);
    EXPECT_TRUE(oneShot->isActive());
    QElapsedTimer waited;
    waited.start();
    // Events are pumped until both timers are done, for at most 10 s.
    while ((once == 0 || repeating->isActive()) && waited.elapsed() < 10'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeats, 3);
    EXPECT_FALSE(oneShot->isActive());
}

TEST(FakeTimerHost, FiresByDueTimeAndCountsWhatACallbackArmsFromItsEnd)
{
    VirtualClock clock;
    FakeTimerHost host(clock);
    host.setCallbackCostMs(1);
    QList<qint64> ticks;
    QList<qint64> steps;
    auto tick = host.createTimer(false, [&] { ticks << host.nowMs(); });
    std::unique_ptr<HostTimer> step;
    step = host.createTimer(true, [&] {
        steps << host.nowMs();
        if (steps.size() < 25)
            step->start(0);
    });
    tick->start(10);
    step->start(0);
    host.runUntil(30);
    EXPECT_EQ(ticks, QList<qint64>({10, 20, 30}));
    EXPECT_EQ(steps.size(), 25);
    // Steps run back to back, each 1 ms long, making way for the ticks when they are due.
    EXPECT_EQ(steps.mid(0, 11), QList<qint64>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11}));
    // now() counts 1000 per millisecond here: 31 ms reads as 31'000.
    EXPECT_EQ(clock.now(), 31'000); // the clock moved with the timers (the last tick took 1 ms)
}
