// The virtual clock the engine's tests run on: it moves on only once each call that one of its
// threads handed to a thread outside it (a stream's open) has answered, however late that thread
// runs, unless the call itself waits on the clock.
#include "platform/queue/VirtualClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;

TEST(VirtualClock, MovesOnOnlyOnceACallHandedToAnotherThreadHasAnswered)
{
    VirtualClock clock;
    std::unique_ptr<HandedOverCall> call = clock.handOver();
    std::atomic<bool> answered{false};
    // The thread takes the call late and answers late, as on a busy machine.
    std::thread taker([&] {
        std::this_thread::sleep_for(50ms);
        call->begin();
        std::this_thread::sleep_for(50ms);
        answered = true;
        call.reset();
    });
    clock.advanceTo(1'000'000);
    EXPECT_TRUE(answered);
    taker.join();
}

// A server that answers the open at clock time 2 s: the clock moves on to then, and the open
// answers at that time.
TEST(VirtualClock, ACallThatWaitsOnTheClockLetsItMoveOnToItsTime)
{
    VirtualClock clock;
    std::unique_ptr<HandedOverCall> call = clock.handOver();
    std::atomic<ClockMicros> answeredAt{NoDeadline};
    std::thread taker([&] {
        call->begin();
        std::mutex mutex;
        std::condition_variable wake;
        clock.attach(wake);
        {
            std::unique_lock lock(mutex);
            while (clock.now() < 2'000'000)
                clock.sleepUntil(lock, wake, 2'000'000);
        }
        clock.detach(wake);
        std::this_thread::sleep_for(50ms);
        answeredAt = clock.now();
        call.reset();
    });
    clock.advanceTo(1'000'000);
    EXPECT_EQ(answeredAt, NoDeadline);
    clock.advanceTo(2'000'000);
    EXPECT_EQ(answeredAt, 2'000'000);
    taker.join();
}
