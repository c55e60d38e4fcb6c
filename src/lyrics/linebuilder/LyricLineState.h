#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The lyric lines of the song now loaded and the values the line builder keeps between
// syllables. Song preparation resets it for each song.
struct LyricLineState {
    QStringList LyricLines{QString()}; // entry 0 stays empty; 1..LyricLineCount are the lines
    int LyricLineCount = 0;
    int SyllableLine = 0;      // line of the syllable last placed; 0 when nothing was placed
    int SyllableColumn = 0;    // its 1-based character position in that line
    qint32 LastLyricIndex = 0; // table index of the last syllable placed; 0 none
    qint32 SyllableGapCount = 0;
    qint32 SyllableGapSum = 0;        // ms
    bool SyllablesHaveBlanks = false; // the song's syllables carry their own blanks

    void reset() { *this = LyricLineState{}; }
};
