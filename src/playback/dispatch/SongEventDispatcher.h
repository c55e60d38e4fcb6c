#pragma once

#include <QtGlobal>

#include <array>

class Clock;
class DispatchHost;
class LyricPrinter;
class LyricsDisplay;
struct Settings;
struct SongEvent;
struct SongState;

// Per-song values of the dispatch, reset by song loading and preparation.
struct DispatchSongState {
    bool LyricStarted = false;
    bool NoLyricsNoticeShown = false;
    bool NextSongPreloaded = false;
    bool LyricShown = true;
    bool WordBoxShown = false;
    bool ChordPrinting = false; // the song book printer runs the song through the dispatch
    bool ChordsShown = false;   // the chord window is shown
    int LyricTrackValue = 0;
    int WordBoxCount = 0; // word-box records the file header gives
    int MaxBeat = 4;
    qint32 LastLyricAdvanceTime = -1000;
    qint32 LastWordBoxAdvanceTime = -1000;
    std::array<bool, 16> ChannelProgramSeen{};
};

// The player's event handler: shows each due record of the song event table on the screen
// (position, lyrics, word boxes, chords, mixer lights and labels) and notices the song's end.
class SongEventDispatcher {
public:
    SongEventDispatcher(SongState &song, LyricPrinter &printer, LyricsDisplay &display,
                        DispatchHost &host, const Settings &settings, const Clock &clock);

    DispatchSongState state;

    void ProcessSongEvents(qint32 i);

    // "012-3" and the colour of a bar-and-beat display.
    static QString barText(int bar, int beat);
    static long beatColour(int beat, int maxBeat);

private:
    void showPosition(const SongEvent &e);
    void moveSlider(const SongEvent &e);
    void wordBoxRecord(qint32 i, const SongEvent &e);
    void lyricRecord(qint32 i, const SongEvent &e);
    void channelStep(qint32 i, SongEvent &e);
    void melodyNote(qint32 i, SongEvent &e);
    void controlChange(int c, const SongEvent &e);
    void programChange(int c, const SongEvent &e);
    qint64 deadlineOrNone(qint64 delayMs) const;

    SongState &m_song;
    LyricPrinter &m_printer;
    LyricsDisplay &m_display;
    DispatchHost &m_host;
    const Settings &m_settings;
    const Clock &m_clock;
};
