#pragma once

#include "playback/dispatch/SongEventDispatcher.h"
#include "playback/lyricprint/LyricPrinter.h"
#include "playback/player/PlayerControls.h"

#include <functional>

class SongChordSource;
struct MidiFileHeader;

// The player's event handler in the running program: each due record goes to the event
// dispatch, which prints the lyrics through the lyric printer kept here.
class PlayerEventHandler : public SongEventHandler {
public:
    // What the dispatch takes from the song being read: the word boxes and the lyrics track
    // of the file header, and the beats of a bar found so far.
    struct SongFacts {
        int WordBoxCount = 0;
        int LyricTrackValue = 0;
        int MaxBeat = 4;
    };

    PlayerEventHandler(SongState &song, LyricsDisplay &display, DispatchHost &host,
                       const SongChordSource &chords, const Settings &settings, const Clock &clock);

    // The facts of a song from its file header and the beats found so far.
    static SongFacts factsOf(const MidiFileHeader &header, int maxBeat);

    std::function<SongFacts()> songFacts;

    LyricPrinter &printer() { return m_printer; }
    SongEventDispatcher &dispatcher() { return m_dispatcher; }

    void ProcessSongEvents(qint32 index) override;
    void ResetForNewSong() override;
    // After the number of rows changed: while a MIDI song plays, the rows as they stand at
    // the time of the lyric record last dispatched.
    void RelocateToCurrentLyric();

private:
    SongState &m_song;
    LyricPrinter m_printer;
    SongEventDispatcher m_dispatcher;
};
