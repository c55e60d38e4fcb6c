#include "playback/builder/TempoScaledDeadline.h"

#include <gtest/gtest.h>

TEST(TempoScaledDeadline, ScalesTheDelayByTheTempoChange)
{
    const qint64 now = 86'399'000; // the clock runs on across midnight: no wrap
    EXPECT_EQ(TempoScaledDeadline(1000, 50, now), now + 750);
    EXPECT_EQ(TempoScaledDeadline(1000, -50, now), now + 1500);
    EXPECT_EQ(TempoScaledDeadline(1000, 0, now), now + 1000);
    EXPECT_EQ(TempoScaledDeadline(1000, 100, now), now + 500);
}
