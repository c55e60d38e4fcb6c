#include "lyrics/window/LyricRowsLayout.h"

#include <algorithm>

LyricRowsLayout LyricRowsLayout::place(const Input &in)
{
    LyricRowsLayout out;
    const int w = std::max(1, in.width - 8);
    int y = in.top;
    if (in.wordBoxShown) {
        const int h =
            in.maximized && !in.lyricShown ? std::max(1, in.height - in.top) : in.rowHeight * 4 + 4;
        out.sysex = {!(in.maximized && in.lyricShown), 4, y, w, h};
        if (out.sysex.shown)
            y += h;
    }
    if (in.lyricShown) {
        const int h = in.maximized ? std::max(1, in.height - y)
                                   : in.rowHeight * std::clamp(in.rows, 2, 4) + 4;
        out.lyr = {true, 4, y, w, h};
        y += h;
    }
    out.bottom = y;
    return out;
}
