/*
 * Checks ChannelMasters::ScaleValue on the range 0 to 127 against fixed cases; in mode 0 each
 * expected value equals v*pct/127 rounded down, so 100 at 100 gives 78.
 */
#include "platform/engine/ChannelMasters.h"

#include <gtest/gtest.h>

TEST(ChannelMasters, ScaleValueFollowsTheMixersRule)
{
    struct Case {
        int v, pct, mode, expected;
    };
    for (Case c : {Case{100, 100, 0, 78}, Case{127, 127, 0, 127}, Case{100, 0, 0, 0},
                   Case{64, 50, -100, 95}, Case{64, -50, -100, 32}, Case{64, 0, -100, 64},
                   Case{0, 0, -100, 0}, Case{127, 100, -100, 127}, Case{127, -100, -100, 0}}) {
        EXPECT_EQ(ChannelMasters::ScaleValue(c.v, 0, 127, c.pct, c.mode), c.expected)
            << c.v << " " << c.pct << " " << c.mode;
    }
}
