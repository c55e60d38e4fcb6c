#pragma once

#include "playback/builder/BuildSettings.h"
#include "playback/builder/BuildState.h"
#include "playback/builder/SongTextRules.h"
#include "playback/builder/TrackTables.h"

#include <memory>

class MixerServices;
class Clock;
class HostTimer;
class LyricLineBuilder;
class LyricsDisplay;
class MarkerSink;
class MidiFile;
class PlayerView;
class SongOutput;
class TimerHost;
struct MidiFileHeader;
struct SongMessage;
struct SongState;

// Reads the messages of the open song file into the song event table, and on the way into
// the lyric lines, chords, markers, word boxes, title and song information. It reads in
// chunks of growing play time (5 s, then 10 s, 20 s ...) and hands each chunk to the output,
// so the song starts to sound after its first seconds are read.
//
// The work runs in steps on the GUI thread: a step ends wherever the window is to stay
// responsive (the start, every tenth message, each chunk end) and the next one follows as a
// 0 ms timer, so the output queue, the pump and the user's clicks run in between.
// InterruptAll ends the build at its next test.
class SongTableBuilder {
public:
    struct Links {
        SongOutput &output;
        PlayerView &player;
        LyricsDisplay &lyrics;
        MarkerSink &markers;
        LyricLineBuilder &lines;
        MixerServices &mixer;
    };

    static constexpr int TimerQueueInterval = 0;        // ms: the next turn of the event loop
    static constexpr qint32 FirstChunkLimit = 5000;     // ms
    static constexpr qint32 MaxMessageTime = 9'999'999; // ms
    static constexpr qint32 SkippedGap = 30'000;        // ms of silence that ends the reading
    static constexpr int YieldEvery = 10;               // messages
    static constexpr int SpareRecords = 400;
    static constexpr int MsgLyricSource = 691;
    static constexpr int MsgLyricSourceType = 692;
    static constexpr int MsgWholeLines = 694;
    static constexpr int MsgLyricsFound = 695;
    static constexpr int MsgWordBoxes = 696;
    static constexpr int MsgMarkerList = 703;

    // `header` is the program-wide copy of the open file's header; `clock` the clock of what is
    // heard (HeardClock), on which the countdown deadlines run.
    SongTableBuilder(SongState &song, MidiFile &reader, const MidiFileHeader &header,
                     TimerHost &timers, const Clock &clock, Links links);
    ~SongTableBuilder();

    // The settings the next build takes at its start.
    void useSettings(const BuildSettings &settings) { m_nextSettings = settings; }

    // The one-shot timer song preparation arms to start the build (TimerQueueInterval).
    HostTimer &TimerQueue() { return *m_timerQueue; }
    void TimerQueue_Timer();
    // Starts a build of the reader's open file; its later steps follow on their own.
    void BuildSongEventTable();
    // A build has started and not ended.
    bool isBuilding() const { return m_phase != Phase::Idle; }
    // Ends a build waiting for its next step (or for TimerQueue) at once, as its next
    // InterruptAll test would: LoadingControls clears.
    void cancel();

private:
    enum class Phase { Idle, Prepare, ReadChunk, NextChunk };

    void runStep();
    void yieldTo(Phase next);
    void abort();
    void prepare();
    void chooseLyricSource();
    void chooseDisplayMode();
    void readChunk();
    SongMessage readMessage() const;
    void noteMelody(qint32 index, const SongMessage &m);
    void chunkEnd();
    void startOutput();
    void endBuild();
    qint64 deadline(qint64 delayMs) const;

    SongState &m_song;
    MidiFile &m_reader;
    const MidiFileHeader &m_header;
    const Clock &m_clock;
    Links m_links;
    BuildSettings m_nextSettings;
    BuildSettings m_settings;
    BuildState m_build;
    TrackTables m_tracks;
    SongTextRules m_rules;
    Phase m_phase = Phase::Idle;
    std::unique_ptr<HostTimer> m_timerQueue;
    std::unique_ptr<HostTimer> m_stepTimer;
};
