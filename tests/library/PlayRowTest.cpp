/*
 * Checks that songParameterValue reads the leading number of a text, rounds halves to even and
 * clamps the result into a signed 16-bit range.
 */
#include "library/PlayRow.h"

#include <gtest/gtest.h>

TEST(SongParameterValue, LeadingNumberRoundedHalfToEvenWithinSixteenBits)
{
    struct Case {
        const char *text;
        int expected;
    };
    // 2.5 and -2.5 round to 2 and -2, but 3.5 rounds to 4. 99999 clamps to 32767. A text with no
    // leading number gives 0.
    const Case cases[] = {
        {"", 0},      {"x9", 0},    {"-", 0},     {"12", 12},       {" -3", -3},
        {"+4", 4},    {"10 %", 10}, {"7abc", 7},  {"2.5", 2},       {"3.5", 4},
        {"-2.5", -2}, {".6", 1},    {"1e2", 100}, {"99999", 32767}, {"-99999", -32768},
    };
    for (const Case &c : cases)
        EXPECT_EQ(songParameterValue(QString::fromLatin1(c.text)), c.expected) << c.text;
}
