/*
 * Carries out the transport buttons against PlayerContext. Play and pause swap each other's
 * enabled state through resume and pause, which drive the MIDI engine or the media player by
 * CurrentFileType, together with Timer1 and Timer2. The slider buttons only set sliOut's value,
 * and its change handler does the seek. Next and fade-out run a command from the shortcut table.
 * Every click ends by handing focus back to the song list unless the lyrics fill the screen.
 */
#include "playback/transport/Transport.h"

#include "core/Settings.h"
#include "core/neighbours/CoreServices.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/MixerServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "playback/MidiOutput.h"
#include "playback/player/PlayState.h"
#include "playback/player/PlayerContext.h"
#include "playback/player/PlayerControls.h"
#include "playback/player/PlayerTimers.h"
#include "playback/transport/MediaPlayback.h"

namespace {
constexpr int MidiSong = 1;
constexpr int MediaSong = 2;
constexpr int EnginePaused = 4; // MidiOutput::State
constexpr int SliderStep = 10;  // percent
} // namespace

Transport::Transport(PlayerContext &context, Links links)
    : m_context(context), m_links(std::move(links))
{
}

void Transport::cmdPlay_Click()
{
    // A paused song resumes; otherwise play starts only when a song file is set.
    if (m_context.player.Paused)
        resume();
    else if (!m_context.play.Song.file.isEmpty() && m_links.PlaySong)
        m_links.PlaySong();
    focusSongList();
}

void Transport::cmdPause_Click()
{
    if (m_context.player.Paused)
        resume();
    else
        pause();
    focusSongList();
}

void Transport::resume()
{
    PlayerState &player = m_context.player;
    PlayerTimers &timers = m_context.timers;
    player.Paused = false;
    m_links.controls.setEnabled(PlayerControls::cmdPlay, false);
    if (player.CurrentFileType == MidiSong) {
        // The engine's pause command resumes a paused engine; a stopped one (after a seek)
        // starts again from the output start time.
        m_context.output.setAction(m_context.output.State() == EnginePaused
                                       ? MidiOutput::ActionPause
                                       : MidiOutput::ActionStart);
        timers.Timer1->start(PlayerTimers::Timer1Interval);
        // For MIDI, Timer2 starts at its start interval; for media, it starts at the song's own
        // interval.
        timers.Timer2->start(PlayerTimers::Timer2StartInterval);
    } else if (player.CurrentFileType == MediaSong) {
        m_links.media.MPEGPlayFrom();
        timers.Timer2->start(m_context.play.Timer2Interval);
    }
    // For a song of neither type, only the paused flag and the buttons change.
    m_links.controls.setEnabled(PlayerControls::cmdPause, true);
    m_links.controls.setEnabled(PlayerControls::cmdPlay, false);
}

void Transport::pause()
{
    PlayerState &player = m_context.player;
    // The timers go off before the engine pauses, so no pump tick runs against it.
    m_context.timers.Timer1->stop();
    m_context.timers.Timer2->stop();
    if (player.CurrentFileType == MidiSong) {
        m_context.output.setAction(MidiOutput::ActionPause);
        // After the engine pauses, MidiPanic runs and all 16 channel meters are set to 0.
        if (m_links.MidiPanic)
            m_links.MidiPanic();
        if (MixerServices *mixer = neighbours().mixer) {
            for (int channel = 0; channel < 16; ++channel)
                mixer->setPgrMidi(channel, 0);
        }
    } else if (player.CurrentFileType == MediaSong) {
        m_links.media.MPEGPause();
    }
    player.Paused = true;
    m_links.controls.setEnabled(PlayerControls::cmdPause, false);
    m_links.controls.setEnabled(PlayerControls::cmdPlay, true);
}

void Transport::cmdStop_Click()
{
    const Settings &settings = m_context.settings;
    // Paused takes AutoStart unless ExternalMCI is on, in which case it is false; this is set
    // before StopSong runs.
    m_context.player.Paused = settings.player.ExternalMCI ? false : settings.player.AutoStart;
    if (m_context.player.ScanMode && m_links.leaveScanMode)
        m_links.leaveScanMode();
    if (m_links.StopSong)
        m_links.StopSong();
    focusSongList();
}

void Transport::cmdInizio_Click()
{
    m_links.moveSlider(0);
    focusSongList();
}

void Transport::cmdRewind_Click()
{
    const PlayerControls &controls = m_links.controls;
    // Steps back 10 points only from 10 upwards: 35 goes to 25, while 5 stays at 5 rather than
    // going to 0.
    if (controls.isEnabled(PlayerControls::sliOut) && controls.sliOutValue() >= SliderStep)
        m_links.moveSlider(controls.sliOutValue() - SliderStep);
    focusSongList();
}

void Transport::cmdForward_Click()
{
    const PlayerControls &controls = m_links.controls;
    // Steps on only below 90: 85 goes to 95, while 90 or more stays where it is.
    if (controls.isEnabled(PlayerControls::sliOut) && controls.sliOutValue() < 100 - SliderStep)
        m_links.moveSlider(controls.sliOutValue() + SliderStep);
    focusSongList();
}

void Transport::cmdNext_Click()
{
    runShortcutAt(NextSongPosition);
    focusSongList();
}

void Transport::cmdFadeOut_Click()
{
    runShortcutAt(FadeOutPosition);
    focusSongList();
}

// Runs the command as if its key of the shortcut table had been pressed.
void Transport::runShortcutAt(int position)
{
    const LibraryServices *library = neighbours().library;
    // Only the key's first character is dispatched; with no library or an empty key, nothing
    // happens.
    const QString key = library ? library->ShortcutKey(position) : QString();
    if (!key.isEmpty())
        m_context.core.ExecuteShortcut(key.at(0).unicode());
}

void Transport::focusSongList()
{
    if (!sharedState().lyrics.LyricFullScreen)
        m_context.core.FocusSongList();
}
