/*
 * Draws a countdown bar as a coloured box of half the value's length with the rest of the width in
 * the background colour, or clears the picture.
 */
#include "lyrics/surface/CountdownBar.h"

#include "lyrics/surface/LyricPicture.h"

namespace {
constexpr int BarHeightTwips = 105;
}

void DrawCountdownBar(LyricPicture &bar, int value, long colour)
{
    if (value <= 0) {
        bar.Cls();
        return;
    }
    bar.setCurrentX(0);
    bar.setCurrentY(0);
    // Integer division: a value of 301 gives a box 150 units long, and a value of 1 gives an empty
    // box.
    const long length = value / 2;
    bar.FillBox(0, 0, length, BarHeightTwips, colour);
    bar.FillBox(length, 0, bar.Width(), BarHeightTwips, bar.BackColor());
    bar.Refresh();
}
