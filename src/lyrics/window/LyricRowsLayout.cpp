/*
 * Places the word-box and lyric boxes from the top down, each shown box starting where the one
 * above it ends. It also picks a font size by stepping down from the largest size until the rows
 * fit.
 */
#include "lyrics/window/LyricRowsLayout.h"

#include <algorithm>

LyricRowsLayout LyricRowsLayout::place(const Input &in)
{
    LyricRowsLayout out;
    const int w = std::max(1, in.width - 8);
    int y = in.top;
    if (in.wordBoxShown) {
        // A normal word box is four rows plus 4 pixels: with rowHeight 20 it is 84 pixels high. A
        // filled window without lyrics gives the word box everything below `top`.
        const int h = in.fillWindow && !in.lyricShown ? std::max(1, in.height - in.top)
                                                      : in.rowHeight * 4 + 4;
        // When the window is filled and lyrics are shown, the word box is hidden and y stays put,
        // so the lyrics take all the remaining height.
        out.sysex = {!(in.fillWindow && in.lyricShown), 4, y, w, h};
        if (out.sysex.shown)
            y += h;
    }
    if (in.lyricShown) {
        const int h = in.fillWindow ? std::max(1, in.height - y)
                                    : in.rowHeight * std::clamp(in.rows, 2, 4) + 4;
        out.lyr = {true, 4, y, w, h};
        y += h;
    }
    out.bottom = y;
    return out;
}

int LyricRowsLayout::fittedFontSize(int smallest, int largest, int rows, int room,
                                    const std::function<int(int)> &rowHeight)
{
    // Sizes are counted down from `largest`, and `smallest` itself is never measured: it is the
    // fallback when no larger size fits.
    for (int size = largest; size > smallest; --size) {
        if (rows * rowHeight(size) <= room)
            return size;
    }
    return smallest;
}
