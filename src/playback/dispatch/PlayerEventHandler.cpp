/*
 * Links the player to the event dispatch. It owns the lyric printer and the dispatcher built on
 * it. Before each due record is passed on, it copies the song facts and the chord switches into
 * the dispatch state. It also clears that state between songs and moves the lyric rows back to the
 * last dispatched lyric when the row count changes.
 */
#include "playback/dispatch/PlayerEventHandler.h"

#include "core/neighbours/ChordServices.h"
#include "core/neighbours/SharedState.h"
#include "core/neighbours/SongBookServices.h"
#include "platform/midifile/MidiFileApi.h"
#include "playback/SongState.h"

namespace {
constexpr qint32 AdvanceTimeAtStart = -200; // ms: the first melody note may always advance
}

// Members are built in their declared order, so m_printer exists before m_dispatcher takes a
// reference to it. Swapping the two declarations would hand the dispatcher an unbuilt printer.
PlayerEventHandler::PlayerEventHandler(SongState &song, LyricsDisplay &display, DispatchHost &host,
                                       const SongChordSource &chords, const Settings &settings,
                                       const Clock &clock)
    : m_song(song), m_printer(display, song, settings, chords, clock),
      m_dispatcher(song, m_printer, display, host, settings, clock)
{
}

PlayerEventHandler::SongFacts PlayerEventHandler::factsOf(const MidiFileHeader &header, int maxBeat)
{
    SongFacts facts;
    facts.WordBoxCount = header.wordBoxCount;
    const int track = header.lyricsTrack;
    // A lyrics track outside 1..TableTracks leaves the value at 0. Otherwise it is the sum of
    // lyric and text events, e.g. 12 lyric and 3 text events give 15.
    if (track >= 1 && track <= MidiFileHeader::TableTracks)
        facts.LyricTrackValue = header.table(MidiFileHeader::TrackLyricCount, track) +
                                header.table(MidiFileHeader::TrackTextCount, track);
    facts.MaxBeat = maxBeat;
    return facts;
}

void PlayerEventHandler::ProcessSongEvents(qint32 index)
{
    DispatchSongState &state = m_dispatcher.state;
    // Without a songFacts callback, the values from the last call or from the reset stay in force.
    if (songFacts) {
        const SongFacts facts = songFacts();
        state.WordBoxCount = facts.WordBoxCount;
        state.LyricTrackValue = facts.LyricTrackValue;
        state.MaxBeat = facts.MaxBeat;
    }
    state.ChordsShown = chordsShown();
    state.ChordPrinting = songBookCollecting();
    m_dispatcher.ProcessSongEvents(index);
}

void PlayerEventHandler::ResetForNewSong()
{
    DispatchSongState &state = m_dispatcher.state;
    state = DispatchSongState{};
    // Starting at -200 lets a first melody note at time 0 pass the dispatcher's 80 ms gap test (0
    // - (-200) = 200), so it can advance a syllable.
    state.LastLyricAdvanceTime = AdvanceTimeAtStart;
    state.LastWordBoxAdvanceTime = AdvanceTimeAtStart;
}

void PlayerEventHandler::RelocateToCurrentLyric()
{
    const qint32 i = m_song.CurrentLyricIndex;
    // Acts only while the current file type is 1 and the last lyric index lies inside the table.
    if (sharedState().player.CurrentFileType != 1 || i < 1 || i > m_song.Table.MsgCount)
        return;
    m_printer.RelocateLyrics(m_song.Table.at(i).Time);
}
