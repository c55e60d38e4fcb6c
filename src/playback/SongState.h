#pragma once

#include "playback/songtable/SongTable.h"

#include <QString>
#include <QStringList>

// The program-wide state of the song now loaded: its event table and the song-wide values
// that the builder fills and the player, the lyrics and the information window read.
// Song preparation resets it for each song.
struct SongState {
    SongTable Table;

    qint32 SongMessageCount = 0; // messages of the file being built
    qint32 LyricTrack = -1;      // track whose lyric or text events carry whole lines
    int LyricAmount = 0;         // amount of lyric material of the chosen source
    qint32 LastMelodyIndex = 0;  // last melody note-on given a duration; 0 none
    bool MelodyNotesSeen = false;
    qint32 CurrentLyricIndex = 0; // record being dispatched (the player writes it)

    // Count-down deadlines in ms on the engine's monotonic clock; 0 or less means none.
    qint64 SongTime = 0;  // next lyric line
    qint64 SongTimeA = 0; // next chord
    int TempoPercent = 0; // the mixer's tempo change (udTempo), scales the deadlines

    qint32 SongLength = 0;       // ms, time of the last record once the table is whole
    qint32 ScanStopTime = 99999; // s
    qint32 PumpIndex = 0;

    bool InterruptAll = false;    // a long loop ends at its next test
    bool LoadingControls = false; // the table is being built (play requests wait)
    bool CompactingTable = false; // the lead-in is being compacted (stopping waits)
    bool Seeking = false;         // slider changes do not seek
    bool SliderHeld = false;      // the slider is dragged or a marker jump runs: no position
                                  // display moves it
    bool TableComplete = false;   // the table is read whole
    int LastSliderPercent = 0;    // the position slider value the dispatch last showed

    // The media song's timed lyrics and where their scan stands (record index and time, ms).
    bool Mp3HasLyrics = false;
    bool Mp3TimedLyrics = false;
    qint32 Mp3NextEvent = 1;
    qint32 Mp3PassedTime = -1;

    QString Mp3TagInfo;       // song information text, lines joined with CR LF
    QStringList WordBoxLines; // word-box row texts of the song

    int WordBoxLineCount() const { return int(WordBoxLines.size()); }
};
