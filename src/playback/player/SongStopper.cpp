#include "playback/player/SongStopper.h"

#include "core/MessageNumbers.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/ChordServices.h"
#include "core/neighbours/CoreServices.h"
#include "core/neighbours/MixerServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "platform/queue/Clock.h"
#include "playback/MidiFile.h"
#include "playback/MidiOutput.h"
#include "playback/SongState.h"
#include "playback/builder/LyricLineBuilder.h"
#include "playback/builder/LyricsDisplay.h"
#include "playback/builder/MarkerSink.h"
#include "playback/builder/SongTableBuilder.h"
#include "playback/player/ChannelMessages.h"
#include "playback/player/EventPump.h"
#include "playback/player/OutputQueue.h"
#include "playback/player/PlayState.h"
#include "playback/player/PlayerContext.h"
#include "playback/player/PlayerControls.h"
#include "playback/player/PlayerTimers.h"

#include <QThread>

namespace {
// The mark that KaraokeBackPicture carries while a song shows its own background.
const QString SongBackgroundMark = QStringLiteral("[[[[]]]]");
} // namespace

SongStopper::SongStopper(PlayerContext &context, Links links)
    : m_context(context), m_links(std::move(links))
{
}

void SongStopper::stopSongTimers()
{
    PlayerTimers &timers = m_context.timers;
    timers.Timer1->stop();
    timers.Timer2->stop();
    timers.TimerOut->stop();
    // A start still waiting would start the engine on this song's queue.
    timers.TimerGoPlay->stop();
    m_context.play.QueuePending = false;
}

void SongStopper::cancelSteps()
{
    ++m_context.play.Generation;
    m_links.queue.cancel();
    m_links.pump.cancel();
    m_links.builder.cancel();
}

void SongStopper::InterrompiTutto()
{
    PlayState &play = m_context.play;
    SongState &song = m_context.song;
    m_context.player.Playing = false;
    stopSongTimers();
    // Every loop ends at its next test; one that waits for its next step ends now.
    song.InterruptAll = true;
    cancelSteps();
    song.PumpIndex = 1;
    m_context.output.setAction(MidiOutput::ActionStop);
    m_links.messages.MidiPanic();

    // Cancelled steps gave up their flags, so this normally ends at once; the bound is on
    // the monotonic clock.
    const ClockMicros deadline = m_context.clock.now() + FlagWaitMs * 1000;
    while ((song.CompactingTable || play.QueueingEvents) && m_context.clock.now() < deadline) {
        song.InterruptAll = true;
        stopSongTimers();
        cancelSteps();
        QThread::yieldCurrentThread();
    }
    stopSongTimers();
}

void SongStopper::StopSong()
{
    PlayerState &player = m_context.player;
    Settings &settings = m_context.settings;
    PlayerControls &controls = m_links.controls;
    LyricsDisplay &lyrics = m_links.lyrics;

    // A fade-out ends with the song, before the master level the song saved comes back.
    ChannelMixerServices *channels = neighbours().channels;
    if (channels)
        channels->CancelFadeOut();
    if (settings.display.KaraokeBackPicture.startsWith(SongBackgroundMark)) {
        settings.display.KaraokeBackPicture =
            settings.display.KaraokeBackPicture.mid(SongBackgroundMark.size());
        lyrics.LoadBackground(QString());
    }
    if (player.CurrentFileType == 1) {
        // Also before the engine has started: the table's build, the queueing of its first
        // records and the armed start each go on to start the song after the Stop otherwise.
        InterrompiTutto();
    } else if (player.CurrentFileType == 2) {
        m_context.timers.Timer1->stop();
        m_context.timers.Timer2->stop();
        if (m_links.MPEGClose)
            m_links.MPEGClose();
    }
    player.CurrentFileType = 0;
    controls.setSliOutValue(0);

    if (MixerServices *mixer = neighbours().mixer) {
        mixer->ResetMixerControls();
        mixer->SetChannelLabels();
    }
    m_links.markers.ShowMarkers();
    lyrics.ResetLyricWindows();
    m_links.lines.ResetLines();

    for (int index : {1, 2}) {
        controls.setPicTime(index, QString());
        controls.setPicBar(index, QString());
        lyrics.setPicTime(index, QString());
    }
    lyrics.setPicBar(1, QString());
    if (channels)
        channels->RestoreMasterVolume();

    controls.setEnabled(PlayerControls::cmdPlay, true);
    controls.setEnabled(PlayerControls::cmdPause, false);
    if (settings.player.AutoStart && !settings.player.ExternalMCI) {
        player.Paused = true;
        m_context.song.InterruptAll = false;
    } else {
        for (auto control :
             {PlayerControls::cmdForward, PlayerControls::cmdRewind, PlayerControls::cmdInizio,
              PlayerControls::cmdStop, PlayerControls::sliOut})
            controls.setEnabled(control, false);
    }
    m_context.reader.setAction(2);
    if (chordsShown()) {
        neighbours().chords->forgetLastHistoryEntry();
        if (MixerServices *mixer = neighbours().mixer)
            mixer->ClearKeyboard();
    }
    clearSongTitle();
}

void SongStopper::clearSongTitle()
{
    m_context.core.setPanelText(1, m_context.output.Silent()
                                       ? GetMessageText(MessageNumber::SilentSynthesizer)
                                       : QString());
}
