#include "platform/queue/ControllerScale.h"

#include <gtest/gtest.h>

TEST(ScaleValue, CombinesAChannelValueWithItsMasterAsTheMixerDoes)
{
    struct Case {
        int v, hi, pct, mode, expected;
    };
    for (Case c :
         {Case{100, 127, 100, 0, 78}, Case{127, 127, 127, 0, 127}, Case{127, 127, 100, 0, 100},
          Case{100, 127, 0, 0, 0}, Case{64, 127, 50, -100, 95}, Case{64, 127, -50, -100, 32},
          Case{64, 127, 0, -100, 64}, Case{0, 127, 0, -100, 0}, Case{127, 127, 100, -100, 127},
          Case{127, 127, -100, -100, 0},
          // Wide master ranges of [CONTROLLERS] do not wrap around 16 bits.
          Case{127, 127, 300, 0, 300}, Case{127, 127, 30000, 0, 30000},
          Case{64, 127, 1000, -1000, 694},
          // A range whose top is 0 scales to nothing instead of dividing by it.
          Case{100, 0, 100, 0, 0}, Case{100, 0, 50, -100, 50}}) {
        EXPECT_EQ(ScaleValue(c.v, 0, c.hi, c.pct, c.mode), c.expected)
            << c.v << " " << c.hi << " " << c.pct << " " << c.mode;
    }
}
