#pragma once

#include <QString>

#include <array>

// The texts of the lyric and word-box rows on the karaoke window and the last sung painting,
// so that any repaint restores the picture. Owned by the lyrics display.
struct LyricRowStore {
    std::array<QString, 5> LyricRows;   // rows 1..4 of picLyr; [0] unused
    std::array<QString, 5> WordBoxRows; // rows 1..4 of the word box on picSysex; [0] unused
    int WordBoxRow = 1;                 // one more than the word-box row being sung, 1..5
    int WordBoxSyllable = 1;            // first unsung character (1-based) of the row being sung
    int HighlightRow = 0;               // lyric row last painted sung; 0 after ClearLyrics
    int SungFirst = 0;
    int SungCount = 0;
    long LyricRowHeight = 0; // twips
    long LyricTopMargin = 0; // twips
};
