/*
 * Checks that leadingNumber reads the decimal number at the start of a text, after leading blanks,
 * and stops at the first character that cannot extend it. Also checks that leadingWholeNumber
 * rounds that value half to even and clamps it to the given limits.
 */
#include "platform/LeadingNumber.h"

#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(LeadingNumber, ReadsTheNumberATextBeginsWith)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char *text;
        double value;
    };
    // An exponent marker with no digits after it is left out ("1.5e+" reads 1.5), and a second
    // point or a comma ends the number. A lone sign or point reads 0, and values past double's
    // range read as infinity or 0.
    const Case cases[] = {
        {" 12abc", 12}, {"\t-3", -3},    {"+4", 4},      {"1e2", 100},     {"1E+2x", 100},
        {"25e-1", 2.5}, {"1.e1", 10},    {"1.5e", 1.5},  {"1.5e+", 1.5},   {"1.5e 2", 1.5},
        {".5", 0.5},    {"-.25", -0.25}, {"2.", 2},      {"1,5", 1},       {"1.2.3", 1.2},
        {"0x10", 0},    {"", 0},         {"abc", 0},     {"-", 0},         {".", 0},
        {"- 3", 0},     {"e5", 0},       {"1e400", inf}, {"-1e400", -inf}, {"1e-400", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(leadingNumber(QString::fromLatin1(c.text)), c.value) << c.text;
    // Four hundred nines overflow with no exponent at all.
    EXPECT_EQ(leadingNumber(QString(400, '9')), inf);
}

TEST(LeadingNumber, WholeNumberRoundsHalfToEvenWithinItsLimits)
{
    struct Case {
        const char *text;
        int value;
    };
    // "2.5" gives 2 but "3.5" gives 4 (half to even), "200" clamps to 127, and "1e400" reads
    // infinity before clamping to 127.
    const Case cases[] = {
        {"2.5", 2},     {"3.5", 4},       {"-2.5", -2},   {".6", 1},
        {"1.5e", 2},    {"1e2", 100},     {"200", 127},   {"-1e9", -128},
        {"1e400", 127}, {"-1e400", -128}, {"nothing", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(leadingWholeNumber(QString::fromLatin1(c.text), -128, 127), c.value) << c.text;
}
