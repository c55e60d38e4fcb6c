#include "playback/media/MediaSong.h"

#include "core/MessageNumbers.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "core/ZelvioMod.h"
#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/CoreServices.h"
#include "core/neighbours/MixerServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "platform/queue/Clock.h"
#include "platform/ui/Beeper.h"
#include "playback/SongState.h"
#include "playback/builder/LyricLineBuilder.h"
#include "playback/builder/LyricsDisplay.h"
#include "playback/lyricprint/LyricPrinter.h"
#include "playback/media/LrcLyrics.h"
#include "playback/media/MediaDevice.h"
#include "playback/media/Mp3Tags.h"
#include "playback/player/PlayState.h"
#include "playback/player/PlayerContext.h"
#include "playback/player/PlayerControls.h"
#include "playback/player/PlayerTimers.h"
#include "playback/timers/TimerHost.h"
#include "playback/transport/MediaPlayback.h"

#include <QCursor>
#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>

namespace {

qint64 nowMs(const Clock &clock)
{
    return clock.now() / 1000;
}

} // namespace

MediaSong::MediaSong(PlayerContext &context, Links links, TimerHost &host)
    : m_context(context), m_links(std::move(links)),
      m_timeout(host.createTimer(true, [this] { openTimerFired(); })),
      m_nextAfterFailure(host.createTimer(true, [this] { nextAfterFailure(); })),
      m_pictures(m_links.lyrics)
{
}

MediaSong::~MediaSong()
{
    restoreCursor();
}

bool MediaSong::LoadMp3Song()
{
    SongState &song = m_context.song;
    m_look.cancel();
    m_pictures.cancel();
    m_nextAfterFailure->stop();
    m_links.device.MPEGClose();
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_cursorSet = true;

    m_links.controls.setPicBar(1, QString());
    m_links.controls.setPicBar(2, QString());
    m_links.lyrics.setPicBar(1, QString());
    applySongVolume();
    song.ScanStopTime = m_context.settings.player.ScanTime;
    song.LyricTrack = -1; // the syllables carry their own text: no melody-note advance

    m_stillPosition = -1;
    m_movedOn = false;
    m_startTicks = 0;
    m_renewals = 0;
    m_soundLost = false;

    m_opening = true;
    m_inLoad = true;
    m_refusedInLoad = false;
    // The song's files are read where a server that stops answering cannot hold the window.
    m_look.start(m_context.play.Song.file, [this](const MediaSongFiles &files) { looked(files); });
    m_inLoad = false;
    if (m_refusedInLoad)
        return false;
    // A song still opening can be stopped.
    if (m_opening)
        m_links.controls.setEnabled(PlayerControls::cmdStop, true);
    return true;
}

void MediaSong::looked(const MediaSongFiles &files)
{
    if (!m_opening)
        return;
    switch (files.song) {
    case MediaSongFiles::Song::File:
        break;
    case MediaSongFiles::Song::Missing:
        refuse(GetMessageText(MediaDevice::MsgFileNotFound));
        return;
    case MediaSongFiles::Song::NameNotUtf8:
        refuse(GetMessageText(MessageNumber::FileNameNotUtf8)
                   .arg(FileNameOfPath(m_context.play.Song.file)));
        return;
    case MediaSongFiles::Song::Unanswered:
        refuse(MediaDevice::didNotAnswerText(m_context.play.Song.file, files.unansweredFile));
        return;
    default:
        refuse(MediaDevice::cannotPlayText(m_context.play.Song.file));
        return;
    }
    SongState &song = m_context.song;
    loadLyrics(files);
    song.Mp3PassedTime = -1;
    song.Mp3NextEvent = 1;
    const QString error = m_links.device.MPEGOpen(
        m_context.play.Song.file, [this](const QString &answer) { opened(answer); });
    if (!error.isEmpty()) {
        refuse(error);
        return;
    }
    if (!m_opening) // answered at once
        return;
    if (m_links.device.MPEGStarting()) {
        m_waitingForStart = true;
        showStartNotice();
        m_timeout->start(StartCheckMs);
    } else {
        m_timeout->start(OpenTimeoutMs);
    }
}

void MediaSong::refuse(const QString &error)
{
    m_opening = false;
    m_timeout->stop();
    endStartWait();
    finishOpen(error);
    if (m_inLoad)
        m_refusedInLoad = true; // the loading hears it from LoadMp3Song
    else if (m_links.finishLoad)
        m_links.finishLoad(false);
}

void MediaSong::openTimerFired()
{
    if (!m_waitingForStart) {
        opened(GetMessageText(MessageNumber::MediaOpenTimedOut));
        return;
    }
    if (m_links.device.MPEGStarting()) {
        m_timeout->start(StartCheckMs);
        return;
    }
    // The framework has started: the open itself has its time from now.
    m_waitingForStart = false;
    m_timeout->start(OpenTimeoutMs);
}

void MediaSong::showStartNotice()
{
    m_startNotice = GetMessageText(MessageNumber::MediaPlayerStarting)
                        .arg(FileNameOfPath(m_context.play.Song.file));
    m_context.core.setPanelText(2, m_startNotice);
}

void MediaSong::endStartWait()
{
    m_waitingForStart = false;
    if (m_startNotice.isEmpty())
        return;
    if (m_context.core.panelText(2) == m_startNotice)
        m_context.core.setPanelText(2, QString());
    m_startNotice.clear();
}

void MediaSong::applySongVolume()
{
    ChannelMixerServices *channels = neighbours().channels;
    // The level a song before saved is the host's: it comes back before this song saves it.
    if (channels)
        channels->RestoreMasterVolume();
    const int change = m_context.play.Song.volume;
    if (change == 0 || !channels)
        return;
    const int level = channels->masterLevel();
    channels->setSavedMasterLevel(level);
    channels->setMasterLevel(std::clamp(level + level * change / 100, 0, 127));
}

void MediaSong::loadLyrics(const MediaSongFiles &files)
{
    SongState &song = m_context.song;
    const Mp3Tags &tags = files.tags;
    song.Mp3HasLyrics = tags.hasLyrics;
    song.Mp3TimedLyrics = tags.timedLyrics;
    if (tags.hasId3)
        song.Mp3TagInfo = tags.infoText();

    LrcLyrics reader(m_links.lines, song.Table);
    if (song.Mp3HasLyrics) {
        // The tag's lyrics stay in memory.
        song.Mp3TimedLyrics |= reader.LoadLrcLyrics(tags.lyrics, tags.pictures);
    } else if (!files.lyricPath.isEmpty()) {
        // A read error keeps what was read; the pictures not reached stay out.
        song.Mp3HasLyrics = true;
        song.Mp3TimedLyrics |=
            reader.LoadLrcLyrics(files.lyricBytes, tags.pictures, files.lyricComplete);
    }
    if (!song.Mp3HasLyrics) {
        m_links.lines.ResetLines();
        song.Table.ClearMsgTable(0);
        return;
    }
    if (m_links.lines.LyricLineCount() > 0)
        m_links.lyrics.StartLyric(1);
}

void MediaSong::opened(const QString &error)
{
    if (!m_opening)
        return;
    m_opening = false;
    m_timeout->stop();
    endStartWait();
    const bool plays = finishOpen(error);
    if (m_links.finishLoad)
        m_links.finishLoad(plays);
}

bool MediaSong::finishOpen(const QString &error)
{
    SongState &song = m_context.song;
    restoreCursor();
    if (!error.isEmpty()) {
        showError(error);
        m_links.device.MPEGClose();
        return false;
    }
    if (song.Mp3HasLyrics) {
        song.SongTime = nowMs(m_context.heardClock) + song.Table.at(0).Duration;
        m_context.timers.Timer1->start(PlayerTimers::Timer1Interval);
    }
    showLength(m_links.device.MPEGGetLength());
    if (!song.Mp3HasLyrics)
        m_links.lyrics.ShowCredits();
    m_links.controls.setEnabled(PlayerControls::sliOut, true);
    m_context.play.Timer2Interval = UpdateInterval;
    m_context.timers.Timer2->start(UpdateInterval);
    return true;
}

void MediaSong::showLength(qint64 length)
{
    PlayerState &player = m_context.player;
    player.Mp3Length = length;
    m_links.controls.setPicTime(2, FormatTime(float(player.Mp3Length / 1000)).left(5));
}

void MediaSong::MPEGClose()
{
    m_context.timers.Timer2->stop();
    m_nextAfterFailure->stop();
    m_look.cancel();
    m_pictures.cancel();
    const bool wasOpening = m_opening;
    m_opening = false;
    m_timeout->stop();
    endStartWait();
    m_links.device.MPEGClose();
    if (wasOpening) {
        restoreCursor();
        if (m_links.finishLoad)
            m_links.finishLoad(false);
    }
}

void MediaSong::restoreCursor()
{
    if (!m_cursorSet)
        return;
    m_cursorSet = false;
    QGuiApplication::restoreOverrideCursor();
}

void MediaSong::runShortcut(int position)
{
    const QString key = m_links.ShortcutKey ? m_links.ShortcutKey(position) : QString();
    if (!key.isEmpty())
        m_context.core.ExecuteShortcut(key.at(0).unicode());
}

void MediaSong::MP3_Update()
{
    SongState &song = m_context.song;
    const PlayerState &player = m_context.player;
    const qint32 position = m_links.device.MPEGGetPosition();
    // The framework corrects the length as it reads on (an MP3 without a VBR header): the time
    // strip and the slider follow it, and a song played past the length it was given is at
    // least as long as it has played.
    if (const qint64 length = std::max<qint64>(m_links.device.MPEGGetLength(), position);
        length != player.Mp3Length)
        showLength(length);
    // The song ends when the framework says it has, never at a length read earlier.
    if (position < 0) {
        // A file that stopped answering, or a framework that failed mid-song, says so.
        if (m_links.device.MPEGFailed())
            endFailedSong();
        else
            endSong();
        return;
    }
    followSound();
    keepSoundGoing(position);
    if (neverStarted()) {
        // No sound, no picture and a clock at 00:00 would otherwise stand there for good.
        endFailedSong();
        return;
    }
    const qint64 length = player.Mp3Length;
    const qint32 seconds = position / 1000;
    if (player.ScanMode && seconds >= song.ScanStopTime) {
        // One fade-out at a time: the ticks that follow do not restart it.
        const ChannelMixerServices *channels = neighbours().channels;
        if (!(channels && channels->fadingOut()))
            runShortcut(FadeOutShortcut);
        return;
    }
    if (seconds > 0) {
        m_links.controls.setPicTime(1, FormatTime(float(seconds)).left(5));
        // Under a second of length there is no percentage to show.
        if (const qint64 lengthSeconds = length / 1000; lengthSeconds > 0) {
            song.Seeking = true;
            m_links.controls.setSliOutValue(int(qint64(seconds) * 100 / lengthSeconds));
            song.Seeking = false;
        }
    }
    if (song.Mp3HasLyrics && song.Mp3TimedLyrics && position >= song.Mp3PassedTime)
        MP3_SparaEvent(position);
}

void MediaSong::followSound()
{
    const bool lost = m_links.device.MPEGSoundLost();
    if (lost == m_soundLost)
        return;
    m_soundLost = lost;
    if (m_links.soundChanged)
        m_links.soundChanged();
}

void MediaSong::endSong()
{
    if (m_context.player.KAllMode)
        runShortcut(NextSongShortcut);
    else if (m_links.StopSong)
        m_links.StopSong();
}

void MediaSong::endFailedSong()
{
    const QString error = MediaDevice::cannotPlayText(m_context.play.Song.file);
    // Stopped and closed first, so that whatever comes after it (the next booking, or a booking
    // that cannot be played either) finds the player idle; the status bar then says why.
    m_context.timers.Timer2->stop();
    if (m_links.StopSong)
        m_links.StopSong();
    showError(error);
    if (!m_context.player.KAllMode)
        return;
    m_failureNotice = m_context.core.panelText(2);
    // The next song comes once the window has taken its events, so that the status bar shows
    // meanwhile why this one ended.
    m_nextAfterFailure->start(0);
}

void MediaSong::nextAfterFailure()
{
    // A next song that cannot be played either says so beside this one's notice.
    if (m_links.carryFailure)
        m_links.carryFailure(m_failureNotice);
    endSong();
    // Nothing was asked for (no booking left): the notice is the status bar's alone.
    if (m_links.carryFailure && !m_context.play.SongLoading)
        m_links.carryFailure(QString());
}

void MediaSong::showError(const QString &error)
{
    Beeper::instance().beep();
    m_context.core.setPanelText(2, GetMessageText(MessageNumber::MediaSongError).arg(error));
}

void MediaSong::keepSoundGoing(qint32 position)
{
    if (m_renewals > 0 && std::abs(position - m_renewedAt) >= PlayedOnMs)
        m_renewals = 0; // played on (or was sought) since its last new output
    if (position != m_stillPosition || !m_links.device.MPEGIsPlaying()) {
        // Until its position has once moved on, the song may still be starting.
        m_movedOn = m_movedOn || (m_stillPosition >= 0 && position != m_stillPosition);
        m_stillPosition = position;
        m_stillTicks = 0;
        return;
    }
    const int wait = StillTicks << std::min(m_renewals, MaxRenewalDoublings);
    if (!m_movedOn || ++m_stillTicks < wait)
        return;
    // On a busy machine the media framework's sound output can stop for good after a seek or a
    // pause, while the song reads as playing; a new output plays it on from where it stands.
    m_links.device.MPEGRenewOutput();
    m_stillTicks = 0;
    ++m_renewals;
    m_renewedAt = position;
}

bool MediaSong::neverStarted()
{
    // Paused or while the bar is dragged there is no tick: only playing time counts. Said once:
    // a next song that does not come leaves no beep every tick.
    return !m_movedOn && ++m_startTicks == NeverStartedTicks;
}

void MediaSong::MP3_SparaEvent(qint32 position)
{
    SongState &song = m_context.song;
    SongTable &table = song.Table;
    while (song.Mp3NextEvent >= 1 && song.Mp3NextEvent <= table.MsgCount) {
        const SongEvent &r = table.at(song.Mp3NextEvent);
        if (r.Time > position)
            return;
        const int record = song.Mp3NextEvent++;
        if (r.Status == LrcLyrics::SyllableStatus) {
            if (m_links.printer)
                m_links.printer->PrintLyric(r.Line, r.CharPos, r.Text);
            song.SongTime = 0;
            if (record < table.MsgCount && r.Duration >= MinCountdownMs)
                song.SongTime = nowMs(m_context.heardClock) + r.Duration;
        } else if (r.Status == SongEvent::Picture) {
            // Shown once read, unless the song was sought back before the record meanwhile.
            m_pictures.show(r.Text, [&song, record] { return song.Mp3NextEvent > record; });
        }
    }
}
