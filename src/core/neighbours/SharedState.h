#pragma once

#include <QList>
#include <QString>

#include <array>
#include <cstdint>

// Program-wide values of the neighbouring subsystems that the core reads (and in a few
// places writes). Each struct is written by its owner; one instance of each lives in
// sharedState() for the whole run. Facts of the song in play (its table, where the pump
// stands, when it ends early) stay with the player: ask PlayerServices for them.

// Song playback.
struct PlayerState {
    int CurrentFileType = 0; // group of the song in the player: 1 engine, 2 media, 0 none
    bool KAllMode = false;   // automatic next song (play the whole list)
    bool RandomMode = false; // the next song is chosen at random
    bool ScanMode = false;   // each song plays only ScanTime seconds
    bool Paused = false;
    bool Playing = false;
    long PlayerFormHeight = 0; // twips: the player window's own height, noted when it loads
    long Mp3Length = 0;        // ms, length of the media file in the player
};

// Karaoke lyrics display.
struct LyricsState {
    bool LyricFullScreen = false; // the lyric window is full screen: nothing is arranged
    bool Video2Loaded = false;    // the alternate video lyrics window is loaded
};

// Song library and booking queue.
struct LibraryState {
    QString CurrentFolder; // folder shown by the file list
    QString PersonalFolder; // the program's own Audio-Video folder: it lists every file
    QString DatabaseName;  // the open song database, empty when none
    QString CurrentSQL;    // the song grid's record source, empty when no database is open
    QString SortOrder;     // "[name]" or "[name] desc" in force on the grid, "" when unsorted
    bool RecordsDeleted = false; // the program itself is deleting rows: ask no question
};

// Database tools.
struct DbToolsState {
    // Stops a running report print; the song book sets it too after its own printer error.
    bool PrintCancelled = false;
};

struct SharedState {
    PlayerState player;
    LyricsState lyrics;
    LibraryState library;
    DbToolsState dbtools;
};

// The program's one instance.
SharedState &sharedState();
