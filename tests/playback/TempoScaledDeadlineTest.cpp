/*
 * Checks that TempoScaledDeadline adds a tempo-scaled delay to the present in milliseconds, with
 * the present given directly or read from a virtual clock.
 */
#include "playback/builder/TempoScaledDeadline.h"
#include "platform/queue/VirtualClock.h"

#include <gtest/gtest.h>

TEST(TempoScaledDeadline, ScalesTheDelayByTheTempoChange)
{
    const qint64 now = 86'399'000; // the clock runs on across midnight: no wrap
    // A change of +50 shortens 1000 ms to 750, +100 shortens it to 500, and -50 lengthens it to
    // 1500.
    EXPECT_EQ(TempoScaledDeadline(1000, 50, now), now + 750);
    EXPECT_EQ(TempoScaledDeadline(1000, -50, now), now + 1500);
    EXPECT_EQ(TempoScaledDeadline(1000, 0, now), now + 1000);
    EXPECT_EQ(TempoScaledDeadline(1000, 100, now), now + 500);
}

TEST(TempoScaledDeadline, CountsFromTheClocksPresentInMilliseconds)
{
    VirtualClock clock;
    clock.advanceToMs(123'456);
    EXPECT_EQ(TempoScaledDeadline(1000, 50, clock), 123'456 + 750);
    EXPECT_EQ(TempoScaledDeadline(1000, -50, clock), 123'456 + 1500);
    EXPECT_EQ(TempoScaledDeadline(1000, 0, clock), 123'456 + 1000);
}
