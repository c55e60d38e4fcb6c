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
    int QueueCount = 0;    // rows of the booking queue, 0..99
    QString CurrentFolder; // folder shown by the file list
    QString PersonalFolder; // the program's own Audio-Video folder: it lists every file
    QString DatabaseName;  // the open song database, empty when none
    QString CurrentSQL;    // the song grid's record source, empty when no database is open
    QString SortOrder;     // "[name]" or "[name] desc" in force on the grid, "" when unsorted
    bool RecordsDeleted = false; // the program itself is deleting rows: ask no question
};

// The instrument of a mixer channel: bank select MSB and LSB, and the program (-1 none yet).
struct ChannelPatch {
    int BankMsb = 0;
    int BankLsb = 0;
    int Program = -1;
};

// Mixer, instruments and chords. Tempo, key, mutes, locks and solo belong to the mixer's
// channels (ChannelMixerServices).
struct MixerState {
    bool ChordsShown = false; // the chords window is shown
    int SelectedChannel = 0;  // channel whose instrument label opened a popup
    // An instrument picked for a dialog: program + 256 x bank LSB + 65536 x bank MSB; -1
    // while a pick is awaited, or when the bank dialog was cancelled.
    int PickedInstrument = 0;
    bool MixerLoading = false;     // code fills the mixer's sliders: they store and send nothing
    QList<long> ControllerNumbers; // master controllers; the arrangement reads the upper bound
    QList<int> ControllerScale;    // per controller entry: the master value (ScaleValue's pct)
    QList<int> ControllerMin;      // per controller entry: the scaling mode (ScaleValue's mode)
    std::array<ChannelPatch, 16> ChannelPatches{};
    // The song book is collecting the song's chords and syllables; its key is PrintTranspose
    // semitones away, as the player's print button read it from the mixer.
    bool ChordPrinting = false;
    int PrintTranspose = 0;
    // Where the melody starts while the song book collects: 300 ms before the melody
    // channel's first note-on of velocity 16 or more; 0 until then.
    qint32 ChordTime = 0;
    // The chord engine: the channel the chord window analyses (-1 automatic choice), how
    // often the player asks for recognition (-1 every note-on, 0 first beats, 1 odd beats),
    // the channel analysed last (-1 all channels or none), the pitch-class key looked up last
    // and the chord last moved into the history. A new song resets the last three.
    int ChordChannel = -1;
    int ChordScanMode = -1;
    int LastChordChannel = -1;
    QString LastChordKey;
    QString LastChordText;

    int controllerUpperBound() const { return int(ControllerNumbers.size()) - 1; }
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
    MixerState mixer;
    DbToolsState dbtools;
};

// The program's one instance.
SharedState &sharedState();
