#pragma once

#include <functional>

// Where the word-box and lyric pictures of a karaoke window stand below its top band, in
// pixels. Normal windows give the word boxes four rows and the lyrics `rows` rows; a window
// whose rows fill it (maximised, or enlarged inside the frame) gives the lyrics (or the word
// boxes, for a song without lyrics) the rest of its height.
struct LyricRowsLayout {
    struct Input {
        int top = 0;
        int width = 0;     // the window's inner width
        int height = 0;    // the window's inner height (used when the rows fill it)
        int rowHeight = 0; // LyricRowHeight
        int rows = 2;      // KaraokeRows
        bool fillWindow = false;
        bool lyricShown = true;
        bool wordBoxShown = false;
    };
    struct Box {
        bool shown = false;
        int x = 0, y = 0, w = 0, h = 0;
    };
    Box sysex;
    Box lyr;
    int bottom = 0; // below the last shown picture

    static LyricRowsLayout place(const Input &in);

    // The largest font size from `largest` down to `smallest` whose `rows` rows, each
    // `rowHeight(size)` pixels high, fit in `room` pixels; `smallest` when none fits.
    static int fittedFontSize(int smallest, int largest, int rows, int room,
                              const std::function<int(int)> &rowHeight);
};
