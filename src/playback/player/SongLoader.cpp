#include "playback/player/SongLoader.h"

#include "core/AppTitle.h"
#include "core/MessageNumbers.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "core/ZelvioMod.h"
#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/ChordServices.h"
#include "core/neighbours/CoreServices.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/MixerServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/PlayerServices.h"
#include "core/neighbours/RecorderServices.h"
#include "core/neighbours/SharedState.h"
#include "platform/engine/MidiOutApi.h"
#include "platform/guarded/SongFileStatus.h"
#include "platform/midifile/MidiFileApi.h"
#include "platform/midifile/MidiFileCodes.h"
#include "platform/queue/Clock.h"
#include "platform/queue/MidiCodes.h"
#include "platform/ui/Beeper.h"
#include "platform/ui/MessageBoxes.h"
#include "playback/MidiFile.h"
#include "playback/MidiOutput.h"
#include "playback/SongState.h"
#include "playback/builder/BuildSettings.h"
#include "playback/builder/LyricLineBuilder.h"
#include "playback/builder/LyricsDisplay.h"
#include "playback/builder/MarkerSink.h"
#include "playback/builder/SongTableBuilder.h"
#include "playback/player/ChannelMessages.h"
#include "playback/player/PlayState.h"
#include "playback/player/PlayerContext.h"
#include "playback/player/PlayerControls.h"
#include "playback/player/PlayerTimers.h"
#include "playback/player/SongStopper.h"
#include "playback/timers/TimerHost.h"

#include <QLoggingCategory>

#include <cstring>
#include <utility>

namespace {
Q_LOGGING_CATEGORY(lcLoading, "zelvio.playback.loading")

const QString SongBackgroundMark = QStringLiteral("[[[[]]]]");
const QString CrLf = QStringLiteral("\r\n");
constexpr qint32 DefaultTempo = 500000; // microseconds per quarter note: 120 beats a minute
constexpr int PresentationStopKey = 2;

MixerServices *mixer()
{
    return neighbours().mixer;
}
} // namespace

SongLoader::SongLoader(PlayerContext &context, TimerHost &timers, Links links)
    : m_context(context), m_links(std::move(links)),
      m_nextAfterUnplayable(timers.createTimer(true, [this] { m_context.core.ExecuteShortcut(2); }))
{
}

SongLoader::~SongLoader() = default;

void SongLoader::timerStartPlay_Timer()
{
    m_context.timers.timerStartPlay->stop();
    PlaySong();
}

bool SongLoader::refuseOtherTypes(int group)
{
    if (group != 0)
        return false;
    const QString &file = m_context.play.Song.file;
    // Archives go to the desktop's program for them; nothing else is handed out.
    if (GetFileType(file, false) == ZipFileType) {
        m_context.core.OpenDocument(file);
        m_links.stopper.clearSongTitle();
        return true;
    }
    m_context.core.setPanelText(2, GetMessageText(MessageNumber::UnsupportedFileType) +
                                       FileNameOfPath(file));
    m_links.stopper.clearSongTitle();
    // A song that cannot be played: with All the next one comes.
    goOnWithAll();
    return true;
}

// True when the player is still busy with the previous song: the request interrupts that
// work and comes back 5 ms later. After a second of retries the flags are taken as stale.
bool SongLoader::waitForBusyPlayer()
{
    PlayState &play = m_context.play;
    SongState &song = m_context.song;
    if (!(play.SongLoading || song.LoadingControls || play.QueueingEvents || play.PumpBusy)) {
        m_retryingSince = -1;
        return false;
    }
    const qint64 now = m_context.clock.now() / 1000;
    if (m_retryingSince < 0)
        m_retryingSince = now;
    // A file still being read is never stale: its reader thread owns the open file.
    if (now - m_retryingSince >= MaxRetryMs && !m_opening.inProgress()) {
        qCWarning(lcLoading) << "The player stayed busy for a second of retries; going on with"
                             << m_context.play.Song.file << "(loading" << play.SongLoading
                             << "building" << song.LoadingControls << "queueing"
                             << play.QueueingEvents << "pump" << play.PumpBusy << ")";
        m_links.stopper.cancelSteps();
        play.SongLoading = false;
        song.LoadingControls = false;
        play.QueueingEvents = false;
        play.PumpBusy = false;
        m_retryingSince = -1;
        return false;
    }
    song.InterruptAll = true;
    m_context.timers.timerStartPlay->start(PlayerTimers::StartPlayInterval);
    return true;
}

void SongLoader::PlaySong(const SongRequest &request)
{
    dropNextSong(); // a song asked for while All waits to pass an unplayable one plays instead
    m_context.play.Song = request;
    PlaySong();
}

void SongLoader::PlaySong()
{
    PlayerState &player = m_context.player;
    PlayState &play = m_context.play;
    SongState &song = m_context.song;
    Settings &settings = m_context.settings;

    const int group = GetFileType(m_context.play.Song.file, true);
    if (refuseOtherTypes(group))
        return;
    // A fade-out of the song before would stop this one when it ends.
    if (ChannelMixerServices *channels = neighbours().channels)
        channels->CancelFadeOut();
    if (settings.display.KaraokeBackPicture.startsWith(SongBackgroundMark)) {
        settings.display.KaraokeBackPicture =
            settings.display.KaraokeBackPicture.mid(SongBackgroundMark.size());
        m_links.lyrics.LoadBackground(QString());
    }
    // A song queued but not started yet is stopped too: its next queueing tick or its
    // start would play it. (A tick that runs makes the request wait, below.)
    const bool startPending = m_context.timers.TimerGoPlay->isActive() || play.QueuePending;
    if (player.CurrentFileType == 1 && (player.Playing || startPending))
        m_links.stopper.InterrompiTutto();
    else if (player.CurrentFileType == 2 && m_links.MPEGClose)
        m_links.MPEGClose();
    if (waitForBusyPlayer())
        return;

    if (RecorderServices *recorder = neighbours().recorder)
        recorder->SyncRecordStart();
    play.SongLoading = true;
    song.InterruptAll = false;
    m_links.controls.setEnabled(PlayerControls::sliOut, false);
    play.Timer2Interval = PlayerTimers::Timer2LoadInterval;
    m_links.lyrics.setCmdVideo2Enabled(true);
    // The song before may have set the master to its own stored volume; the host's level is
    // back before this song's controllers are reset, so they go out at it.
    if (ChannelMixerServices *channels = neighbours().channels)
        channels->RestoreMasterVolume();
    resetForNewSong();

    player.CurrentFileType = group;
    if (group == 1 && !openMidiSong())
        return;
    if (group == 2) {
        // The media device answers the open later (finishMediaSong).
        if (!(m_links.LoadMp3Song && m_links.LoadMp3Song()))
            endRefusedLoad();
        return;
    }
    finishLoading(group);
}

void SongLoader::finishMediaSong(bool plays)
{
    if (!plays) {
        endRefusedLoad();
        return;
    }
    finishLoading(2);
}

void SongLoader::finishLoading(int group)
{
    PlayState &play = m_context.play;
    SongState &song = m_context.song;
    setTransport();
    m_links.lyrics.setLblTitolo(QString());
    song.TableComplete = false;
    m_context.core.setPanelText(2, QString());
    if (ChannelMixerServices *channels = neighbours().channels) {
        for (int c = 0; c <= Midi::ChannelMask; ++c) {
            channels->setChannelOn(c, false);
            channels->setChannelUsed(c, false);
        }
    }
    if (MixerServices *m = mixer())
        m->ResetChannelIndicators();
    m_links.markers.ShowMarkers();
    song.InterruptAll = false;
    m_links.lyrics.ResetSongLyrics();
    if (group == 1)
        PrepareSong();
    play.SongLoading = false;
    m_refusedInARow = 0;
    m_carriedFailure.clear();
}

// While All is on a song that cannot be played gives way to the next one (code 2). After a
// full queue of refusals in a row the chain stops there, so a list whose files are all gone
// cannot cycle for ever.
bool SongLoader::giveWay()
{
    return m_context.player.KAllMode && ++m_refusedInARow < MaxRefusalsInARow;
}

void SongLoader::endRefusedLoad()
{
    m_links.stopper.clearSongTitle(); // no song plays now
    m_context.play.SongLoading = false;
    goOnWithAll();
}

void SongLoader::songUnavailable()
{
    leadWithCarriedFailure();
    goOnWithAll();
}

void SongLoader::leadWithCarriedFailure()
{
    const QString carried = std::exchange(m_carriedFailure, QString());
    if (!carried.isEmpty())
        m_context.core.setPanelText(
            2, carried + QStringLiteral(" - ") + m_context.core.panelText(2));
}

// Not nested in this song's call: the look at the next song (a server that stalls holds it up
// to the read time limit) then waits for the window to take its events, and the status bar
// shows why this song was not played in the meantime.
void SongLoader::goOnWithAll()
{
    if (giveWay())
        m_nextAfterUnplayable->start(0);
}

void SongLoader::carryFailure(const QString &notice)
{
    m_carriedFailure = notice;
}

void SongLoader::dropNextSong()
{
    m_nextAfterUnplayable->stop();
}

void SongLoader::resetForNewSong()
{
    PlayerState &player = m_context.player;
    SongState &song = m_context.song;
    m_links.messages.ResetControllers();
    m_links.lyrics.ResetLyricWindows();
    if (MixerServices *m = mixer()) {
        m->ResetMixerControls();
        m->SetChannelLabels();
    }
    if (ChannelMixerServices *channels = neighbours().channels)
        channels->resetControllerValues();
    song.Table.ClearChaseSlots();
    song.Mp3TagInfo.clear();
    m_links.handler.ResetForNewSong();
    if (chordsShown() && mixer())
        mixer()->clearPrevChords();

    showSongTitle();

    song.CurrentLyricIndex = 0;
    player.Paused = m_context.settings.player.AutoStart;
    m_links.controls.setSliOutValue(0);
}

void SongLoader::showSongTitle()
{
    QString title;
    if (m_links.PresentationMode && m_links.PresentationMode()) {
        const QString key = neighbours().library
                                ? neighbours().library->ShortcutKey(PresentationStopKey)
                                : QString();
        title = GetMessageText(MsgPresentation) + key + GetMessageText(MsgPresentationEnd);
    } else {
        title = GetMessageText(MsgNowPlaying) + m_context.play.Song.title;
    }
    // Without a sound device the song plays on silently: the status bar says so meanwhile.
    const bool mediaSilent = m_context.player.CurrentFileType == 2 &&
                             m_links.MediaSoundLost && m_links.MediaSoundLost();
    if (m_context.output.Silent() || mediaSilent)
        title += QStringLiteral(" - ") + GetMessageText(MessageNumber::SoundGoneWhilePlaying);
    m_context.core.setPanelText(1, title);
}

void SongLoader::followSilence()
{
    if (m_context.player.CurrentFileType != 0)
        showSongTitle();
    else
        m_links.stopper.clearSongTitle();
}

void SongLoader::failOpen(int message, bool closeParenthesis, bool forgetFile)
{
    const QString code = QString::number(m_context.reader.Errore());
    failOpen(GetMessageText(message) + code + (closeParenthesis ? QStringLiteral(")") : QString()),
             forgetFile);
}

void SongLoader::failOpen(const QString &statusText, bool forgetFile)
{
    Beeper::instance().beep();
    m_context.core.setPanelText(2, statusText);
    leadWithCarriedFailure();
    m_links.stopper.clearSongTitle();
    m_links.controls.setLblErrore(QStringLiteral("!"));
    if (forgetFile)
        m_context.play.Song.file.clear();
}

// The status text of a song the reader refused: the cause in words where the reader named
// one, with the code the player reports.
QString SongLoader::refusalText(int readerResult, int code)
{
    static const std::pair<int, int> causes[] = {
        {MidiFileCode::NotMidi, MessageNumber::SongNotASongFile},
        {MidiFileCode::TooLarge, MessageNumber::SongTooLarge},
        {MidiFileCode::TooManyMessages, MessageNumber::SongTooManyMessages},
        {MidiFileCode::ReadTooSlow, MessageNumber::SongReadTooSlow},
    };
    for (const auto &[result, message] : causes) {
        if (result == readerResult)
            return GetMessageText(message).arg(code);
    }
    return GetMessageText(MsgCannotPlay) + QString::number(code) + QStringLiteral(")");
}

bool SongLoader::openMidiSong()
{
    PlayerState &player = m_context.player;
    MidiFile &reader = m_context.reader;
    SongState &song = m_context.song;
    const Settings &settings = m_context.settings;

    reader.setVolumeExpand(settings.mixer.VolumeExpand);
    reader.setVocalistChannel(settings.player.VocalistChannel);
    reader.setFileName(m_context.play.Song.file);
    m_opening.open(reader);
    if (song.InterruptAll && m_context.timers.timerStartPlay->isActive()) {
        // A newer request came while the file was read: it plays from its retry.
        reader.setAction(2);
        m_context.play.SongLoading = false;
        return false;
    }
    const int errore = reader.Errore();

    if (errore == MidiFileCode::CannotOpen) {
        // The path cannot be opened: there is no work copy to fall back on.
        reader.setAction(2);
        const SongFileStatus file = SongFileStatus::of(m_context.play.Song.file);
        if (file.nameNotUtf8) {
            failOpen(GetMessageText(MessageNumber::FileNameNotUtf8)
                         .arg(FileNameOfPath(m_context.play.Song.file)),
                     true);
        } else if (file.kind != SongFileStatus::Kind::Missing) {
            failOpen(GetMessageText(MessageNumber::SongCannotOpen)
                         .arg(QString::fromLocal8Bit(std::strerror(midiFileOpenErrno())))
                         .arg(errore),
                     true);
        } else {
            failOpen(MsgFileMissing, true, true);
        }
        m_context.core.FocusSongList();
        endRefusedLoad();
        return false;
    }
    if (reader.MessageCount() == 0) {
        failOpen(refusalText(reader.openResult(), errore), false);
        reader.setAction(2);
        endRefusedLoad();
        return false;
    }
    if (errore <= 0) {
        m_links.controls.setLblErrore(QString());
    } else {
        m_links.controls.setLblErrore(QStringLiteral("!"));
        const QString code = QString::number(errore);
        if (!MidiFileCode::isFailure(errore)) {
            song.Mp3TagInfo = GetMessageText(MsgFileFaulty) + code + ")" + CrLf;
        } else {
            Beeper::instance().beep();
            // The status bar says why, also when All goes on to the next song.
            if (player.KAllMode)
                song.Mp3TagInfo = GetMessageText(MsgCannotPlay) + code + CrLf;
            m_context.core.setPanelText(2, GetMessageText(MsgCannotPlay) + code);
            endRefusedLoad();
            return false;
        }
    }
    if (MixerServices *m = mixer())
        m->ApplySongParams(m_context.play.Song, reader.Vocalist());
    if (reader.Vocalist()) {
        if (MixerServices *m = mixer()) {
            m->setLblProgram(settings.player.VocalistChannel, GetMessageText(MsgVocalist));
            m->setImgVocVisible(true);
        }
    }
    return true;
}

void SongLoader::setTransport()
{
    PlayerControls &controls = m_links.controls;
    for (auto control : {PlayerControls::cmdForward, PlayerControls::cmdRewind,
                         PlayerControls::cmdInizio, PlayerControls::cmdStop})
        controls.setEnabled(control, true);
    const bool paused = m_context.player.Paused;
    controls.setEnabled(PlayerControls::cmdPause, !paused);
    controls.setEnabled(PlayerControls::cmdPlay, paused);
}

void SongLoader::PrepareSong()
{
    SongState &song = m_context.song;
    MidiFile &reader = m_context.reader;
    const Settings &settings = m_context.settings;

    m_links.lines.ResetLines();
    m_links.lyrics.setLblNLyr(GetMessageText(MsgNoLyricsYet));
    if (MixerServices *m = mixer())
        m->ResetSongChords();
    song.ScanStopTime = PlayerServices::NoEarlyEnd;
    song.WordBoxLines.clear();
    song.LastMelodyIndex = 0;
    song.MelodyNotesSeen = false;
    song.SongTime = -1;
    song.SongTimeA = 0;
    m_links.MaxBeat = 0;

    if (ChannelMixerServices *channels = neighbours().channels) {
        channels->setSoloChannel(-1);
        channels->resetChannelPatches();
    }

    if (reader.MessageCount() == 0) {
        MessageBoxes::instance().show(GetMessageText(MsgEmptySong), QString::fromUtf8(AppTitle),
                                      MessageBoxes::Exclamation, MessageBoxes::Ok, true);
        reader.setAction(2);
        m_links.stopper.StopSong();
        return;
    }
    showSongLength();
    showSongFacts();

    if (ChordServices *chords = neighbours().chords)
        chords->forgetLastChord();
    if (chordsShown() && mixer()) {
        mixer()->ResetNoteStates();
        mixer()->ClearKeyboard();
        mixer()->resetChordChannelButtons();
    }
    reader.setTrackNumber(1);
    if (MixerServices *m = mixer()) {
        m->setLblKey(settings.display.ItalianNotation ? QStringLiteral("Do+")
                                                      : QStringLiteral("C+"));
        m->setLblTempo(QString());
        if (reader.Tempo() == 0)
            reader.setTempo(DefaultTempo);
        m->setLblTempo(QString::number(60000000 / reader.Tempo()));
    } else if (reader.Tempo() == 0) {
        reader.setTempo(DefaultTempo);
    }

    m_links.builder.useSettings(BuildSettings::current(settings));

    song.InterruptAll = false;
    m_links.builder.TimerQueue().start(SongTableBuilder::TimerQueueInterval);
}

void SongLoader::showSongLength()
{
    MidiFile &reader = m_context.reader;
    reader.setMessageNumber(reader.MessageCount());
    const QString length = FormatTime(float(reader.Time()) / 1000.0f).left(5);
    m_links.controls.setPicTime(2, length);
    m_links.lyrics.setPicTime(2, length);
    m_links.controls.setPicBar(
        2, QStringLiteral("%1-%2").arg(reader.Bar(), 3, 10, QChar('0')).arg(reader.Beat()));
}

void SongLoader::showSongFacts()
{
    const MidiFile &reader = m_context.reader;
    m_context.core.setPanelText(2, QStringLiteral("F:") + QString::number(reader.Formato()) +
                                       GetMessageText(MsgTracks) +
                                       QString::number(reader.NumberOfTracks()) + " ");
}
