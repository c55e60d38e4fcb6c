#include "playback/player/SongPlayer.h"

#include "core/Settings.h"
#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/CoreServices.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/LyricsServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "core/neighbours/SongBookServices.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/engine/MidiOutApi.h"
#include "platform/ui/Beeper.h"
#include "playback/SongState.h"
#include "playback/builder/LyricsDisplay.h"
#include "playback/builder/MarkerSink.h"
#include "playback/builder/SongTableBuilder.h"
#include "playback/markers/MarkerJump.h"
#include "playback/markers/MarkerList.h"
#include "playback/markers/MarkerPosition.h"
#include "playback/media/MediaSong.h"
#include "playback/media/Mp3Tags.h"
#include "playback/player/ChannelMessages.h"
#include "playback/player/EventPump.h"
#include "playback/player/OutputQueue.h"
#include "playback/player/PlainStandIns.h"
#include "playback/player/PlayerContext.h"
#include "playback/player/PlayerDevice.h"
#include "playback/player/PlayerTimers.h"
#include "playback/player/SongLoader.h"
#include "playback/player/SongStopper.h"
#include "playback/transport/Countdown.h"
#include "playback/transport/MediaPlayback.h"
#include "playback/transport/PlayModes.h"
#include "playback/transport/PositionSlider.h"
#include "playback/transport/SongDrop.h"
#include "playback/transport/Transport.h"

#include <algorithm>

// Fallback objects for links the host leaves null. The player owns them, so references bound to
// them stay valid for the player's lifetime.
struct SongPlayer::StandIns {
    NoSongEvents handler;
    PlainLyricsDisplay lyrics;
    NoMediaPlayback media;
};

SongPlayer::SongPlayer(Links links, QObject *parent)
    : QObject(parent), m_links(links), m_heardClock(links.clock),
      m_standIns(std::make_unique<StandIns>()),
      m_lyrics(links.lyrics ? *links.lyrics : m_standIns->lyrics),
      m_markerList(std::make_unique<MarkerList>()), m_markers(*m_markerList),
      m_handler(links.handler ? *links.handler : m_standIns->handler),
      m_media(links.media ? *links.media : m_standIns->media)
{
    setObjectName(QStringLiteral("SongPlayer"));
    // wireParts must come first: wireMarkers dereferences m_context, and wireParts is where it is
    // created.
    wireParts();
    wireMarkers();
    // Registered only after every part exists, because both callbacks reach m_pump or m_loader.
    registerMidiEngineCallback([this](std::int32_t value) { MidiEngineCallback(value); });
    registerSoundChangeReceiver([this] { soundChanged(); });
}

SongPlayer::~SongPlayer()
{
    // Unregistered first, so no engine or sound notice reaches a player that is being torn down.
    registerSoundChangeReceiver(nullptr);
    registerMidiEngineCallback(nullptr);
}

void SongPlayer::setView(SongPlayerView *view)
{
    // A null view falls back to the plain view, so m_view is never null.
    m_view = view ? view : &m_plainView;
}

void SongPlayer::wireParts()
{
    PlayerTimers::Handlers handlers;
    // Each lambda looks up its part only when the timer fires. That is why parts created later in
    // this method can be named here.
    handlers.timerStartPlay = [this] { step([this] { m_loader->timerStartPlay_Timer(); }); };
    handlers.TimerOut = [this] { step([this] { m_queue->TimerOut_Timer(); }); };
    handlers.TimerGoPlay = [this] { step([this] { m_queue->TimerGoPlay_Timer(); }); };
    handlers.Timer2 = [this] { step([this] { m_pump->Timer2_Timer(); }); };
    handlers.Timer3 = [this] { step([this] { m_pump->Timer3_Timer(); }); };
    handlers.TimerMarker = [this] { step([this] { m_markerJump->TimerMarker_Timer(); }); };
    handlers.Timer1 = [this] { step([this] { m_countdown->Timer1_Timer(); }); };
    m_timers = std::make_unique<PlayerTimers>(m_links.timers, handlers);

    // Created after m_timers because the context holds *m_timers, and before every part that takes
    // *m_context.
    m_context.reset(new PlayerContext{m_links.song, m_play, sharedState().player, m_links.settings,
                                      m_output, m_reader, *m_timers, m_links.core, m_links.clock,
                                      m_heardClock});
    m_messages = std::make_unique<ChannelMessages>(m_output, m_links.settings);
    m_device = std::make_unique<PlayerDevice>(m_output, m_links.core);
    m_queue = std::make_unique<OutputQueue>(*m_context, m_markers, *this, m_links.timers);
    // Yields an empty key when there is no library neighbour.
    const auto shortcutKey = [](int position) {
        LibraryServices *library = neighbours().library;
        return library ? library->ShortcutKey(position) : QString();
    };
    // The last link calls m_mediaSong, which is created further down; the pointer is read only
    // when the lambda runs.
    m_pump = std::make_unique<EventPump>(*m_context,
                                         EventPump::Links{m_handler, *this, [this] { StopSong(); },
                                                          shortcutKey,
                                                          [this] { m_mediaSong->MP3_Update(); }},
                                         m_links.timers);
    m_builder = std::make_unique<SongTableBuilder>(
        m_links.song, m_reader, m_header, m_links.timers, m_heardClock,
        SongTableBuilder::Links{*m_queue, *this, m_lyrics, m_markers, m_links.lines,
                                m_links.mixer});
    m_stopper = std::make_unique<SongStopper>(
        *m_context, SongStopper::Links{*this, *m_messages, *m_queue, *m_pump, *m_builder, m_lyrics,
                                       m_links.lines, m_markers, [this] { MPEGClose(); }});
    // The loader writes the song's beat count through m_maxBeat, which MarkerPosition reads back
    // later. PresentationMode is passed as an empty function.
    m_loader = std::make_unique<SongLoader>(
        *m_context, m_links.timers,
        SongLoader::Links{*this,
                          *m_messages,
                          *m_stopper,
                          *m_builder,
                          m_lyrics,
                          m_links.lines,
                          m_markers,
                          m_handler,
                          m_maxBeat,
                          [this] { MPEGClose(); },
                          [this] { return m_mediaSong->LoadMp3Song(); },
                          {},
                          [this] { return m_media.MPEGSoundLost(); }});
    // The open result of a media song goes through step to the loader. A mid-song failure notice
    // goes straight to carryFailure, which only stores text.
    m_mediaSong = std::make_unique<MediaSong>(
        *m_context,
        MediaSong::Links{
            m_media, *this, m_lyrics, m_links.lines, m_links.printer, [this] { StopSong(); },
            [this](bool plays) { step([&] { m_loader->finishMediaSong(plays); }); }, shortcutKey,
            [this] { soundChanged(); },
            [this](const QString &notice) { m_loader->carryFailure(notice); }},
        m_links.timers);

    wireTransport();

    // Every output start reads these values at that moment: the start time, the pause flag and the
    // mixer's transpose (0 when there is no channel mixer).
    m_output.setStartArgsSource([this] {
        const ChannelMixerServices *channels = neighbours().channels;
        return MidiOutput::StartArgs{m_play.OutputStartTime, sharedState().player.Paused,
                                     qint16(channels ? channels->transpose() : 0)};
    });
    // Every start gives the vocalist channel its chorus instrument again when the emulator
    // plays the guide part.
    m_output.setBeforeStartHook([this] {
        const Settings &s = m_links.settings;
        if (s.player.ChorusOn && s.player.ChorusEmulator)
            m_messages->SendInstrument(s.player.ChorusMSB, s.player.ChorusLSB,
                                       s.player.ChorusProgram, s.player.VocalistChannel, 0);
    });
}

void SongPlayer::wireTransport()
{
    // The play link restarts the current song through the loader's no-argument PlaySong. Slider
    // moves and the scan untick go straight to the view.
    m_transport = std::make_unique<Transport>(
        *m_context,
        Transport::Links{*this, m_media, [this] { m_loader->PlaySong(); }, [this] { StopSong(); },
                         [this] { MidiPanic(); }, [this](int value) { m_view->moveSlider(value); },
                         [this] { m_view->setBoxTicked(PlayerServices::chkScan, false); }});
    PlayModes::View view;
    view.setChKAllValue = [this](int value) {
        // The box's own handler runs even when the value stays.
        m_view->setAllBoxQuietly(value == 1);
        m_modes->chKAll_Click(value);
    };
    view.setChKAllEnabled = [this](bool enabled) { m_view->setAllBoxEnabled(enabled); };
    view.setLamp = [this](PlayModes::Lamp lamp, int colour) { m_view->setLamp(lamp, colour); };
    m_modes = std::make_unique<PlayModes>(sharedState().player, m_links.song,
                                          m_links.settings.player, m_links.core, view);
    // The slider's last link turns marker looping off.
    m_slider = std::make_unique<PositionSlider>(
        *m_context, PositionSlider::Links{*m_transport, m_media, m_lyrics, *this,
                                          [this] { m_markerList->setLoop(false); }});
    m_countdown = std::make_unique<Countdown>(*m_context, m_lyrics);
    // A dropped song starts through PlaySong(request), the same stepped path as any other start.
    m_drop = std::make_unique<SongDrop>([this](const SongRequest &song) { PlaySong(song); });
}

void SongPlayer::wireMarkers()
{
    // Pause and play go through the click handlers, so a marker jump runs the same stepped
    // transport code as the buttons.
    m_markerJump = std::make_unique<MarkerJump>(MarkerJump::Links{
        *m_markerList, *m_context, [this] { cmdPause_Click(); }, [this] { cmdPlay_Click(); },
        [this] { m_pump->cancel(); }, [this](qint32 t) { m_lyrics.RelocateLyrics(t); },
        [this](int n) { m_markerPosition->ShowPosition(n); },
        [this] { m_links.core.FocusSongList(); }});
    // The beat count is read at each call, so it follows whichever song the loader prepared last.
    m_markerPosition = std::make_unique<MarkerPosition>(MarkerPosition::Links{
        *m_markerList, m_links.song, *this, m_lyrics,
        [this](const QString &text) { m_view->setPicTime(1, text); },
        [this](const QString &text, long colour) { showBar(text, colour); },
        [this] { return int(m_maxBeat); }, [] { return songBookCollecting(); }});
}

// Emits one signal per change of shown state, and positions only while playing.
void SongPlayer::reportState()
{
    const PlayerState &player = sharedState().player;
    const Shown now = !player.Playing ? Shown::Stopped
                      : player.Paused ? Shown::Paused
                                      : Shown::Playing;
    if (now != m_shown) {
        m_shown = now;
        // Cleared on every state change, so the first poll after playing resumes always reports a
        // position. For example, stopped to playing at position 0 emits playing(), then
        // positionChanged(0), because 0 differs from -1.
        m_shownPosition = -1;
        if (now == Shown::Playing)
            emit playing();
        else if (now == Shown::Paused)
            emit paused();
        else
            emit stopped();
    }
    if (now != Shown::Playing)
        return;
    const qint32 position = ::mMidiOutPosition();
    // Repeated positions and the engine's NoPosition are not emitted.
    if (position != m_shownPosition && position != MidiEngine::NoPosition) {
        m_shownPosition = position;
        emit positionChanged(position);
    }
}

void SongPlayer::MidiEngineCallback(long eventIndex)
{
    // The engine's long index is narrowed to qint32 for the pump.
    step([&] { m_pump->MidiEngineCallback(qint32(eventIndex)); });
}

void SongPlayer::soundChanged()
{
    step([&] { m_loader->followSilence(); });
}

void SongPlayer::GoToMarker(int n)
{
    step([&] { m_markerJump->GoToMarker(n); });
}

void SongPlayer::ShowPosition(int n)
{
    // While a loop marker is set (LoopMarker 1 or more), the position display is left as it is.
    if (m_markerList->LoopMarker >= 1)
        return;
    m_markerPosition->ShowPosition(n);
}

void SongPlayer::showBar(const QString &text, long colour)
{
    m_view->setPicBar(1, text);
    m_view->setPicBarColour(colour);
}

double SongPlayer::picMarkerHeight() const
{
    return m_view->markerStripHeight();
}

// ---- PlayerServices ----

void SongPlayer::frmPlay_Load()
{
    m_view->loadWindow();
    // The output device is chosen from the saved settings file, read at window load.
    const IniFile settingsFile(AppFolder::settingsFile());
    m_device->loadDevice(settingsFile);
}

void SongPlayer::InterrompiTutto()
{
    step([this] { m_stopper->InterrompiTutto(); });
}

void SongPlayer::MPEGClose()
{
    m_mediaSong->MPEGClose();
}

long SongPlayer::MPEGGetPosition()
{
    return m_media.MPEGGetPosition();
}

QString SongPlayer::ShowMP3Info(const QString &path)
{
    return Mp3Tags::read(path).infoBoxText();
}

void SongPlayer::MPEGSetVolume(int volume, int pan)
{
    m_media.MPEGSetVolume(volume, pan);
}

void SongPlayer::MidiReset(int kind)
{
    m_messages->MidiReset(kind);
}

void SongPlayer::CloseMidiOutput()
{
    m_device->CloseMidiOutput();
}

void SongPlayer::PlaySong(const SongRequest &request)
{
    step([&] { m_loader->PlaySong(request); });
}

void SongPlayer::songUnavailable()
{
    // Unlike PlaySong, this is not wrapped in step.
    m_loader->songUnavailable();
}

void SongPlayer::StopSong()
{
    step([this] { m_stopper->StopSong(); });
    // A song stopped while it opened ends its load as one not played, which in All mode gives
    // way to the next: nothing follows a stop.
    m_loader->dropNextSong();
}

void SongPlayer::InitResetSysex()
{
    // Rebuilds the reset sysex stored in the song table.
    m_links.song.Table.ResetSysex = ChannelMessages::InitResetSysex();
}

long SongPlayer::LoadSelectedSongFile()
{
    return long(m_messages->LoadSelectedSongFile());
}

bool SongPlayer::InterruptAll() const
{
    return m_links.song.InterruptAll;
}

long SongPlayer::remainingSongMs()
{
    const SongTable &table = m_links.song.Table;
    // Only file type 1 with at least one message has a remaining time; anything else gives 0.
    if (sharedState().player.CurrentFileType != 1 || table.MsgCount < 1)
        return 0;
    // The index is clamped into 0..MsgCount. With MsgCount 10, an index of 12 becomes 10 and gives
    // 0, while an index of -3 becomes 0 and gives the whole length.
    const qint32 current = std::clamp(m_links.song.CurrentLyricIndex, 0, table.MsgCount);
    // The remaining time is the last message's Time minus the current message's Time.
    return long(table.at(table.MsgCount).Time) - long(table.at(current).Time);
}

void SongPlayer::endSongAfter(long seconds)
{
    // Stored narrowed to qint32.
    m_links.song.ScanStopTime = qint32(seconds);
}

void SongPlayer::setTempoPercent(int percent)
{
    m_links.song.TempoPercent = percent;
}

void SongPlayer::MidiPanic()
{
    m_messages->MidiPanic();
}

void SongPlayer::SendInstrument(int msb, int lsb, int program, int channel, int noEffects)
{
    m_messages->SendInstrument(msb, lsb, program, channel, noEffects);
}

QString SongPlayer::InstrumentName(int msb, int lsb, int program)
{
    return m_messages->InstrumentName(msb, lsb, program);
}

bool SongPlayer::ChannelHasBank(int channel)
{
    return m_messages->ChannelHasBank(channel);
}

QString SongPlayer::ChannelInstrumentLabel(int msb, int lsb, int program)
{
    return m_messages->ChannelInstrumentLabel(msb, lsb, program);
}

qint32 SongPlayer::mMidiOutPosition()
{
    return ::mMidiOutPosition();
}

qint32 SongPlayer::FindMsgAtTime(qint32 startIndex, qint32 timeMs)
{
    return m_links.song.Table.FindMsgAtTime(startIndex, timeMs);
}

IndexMarkerHost::MsgRecord SongPlayer::MsgTableRecord(qint32 index)
{
    const SongTable &table = m_links.song.Table;
    // MsgCount itself is a valid index; anything outside 0..MsgCount yields a default record.
    if (index < 0 || index > table.MsgCount)
        return {};
    const SongEvent &r = table.at(index);
    return {r.Time, r.Bar, r.Beat};
}

void SongPlayer::AddMarker(const QString &caption, qint16 bar, qint16 beat, qint32 timeMs,
                           qint16 markerNumber, qint16 &returned)
{
    // The marker list's result is narrowed to qint16 and handed back through returned.
    returned = qint16(m_markerList->AddMarker(caption, bar, beat, timeMs, markerNumber));
}

QByteArray SongPlayer::MidiFileHeader() const
{
    // Copies the header struct's raw bytes, sizeof m_header of them.
    return QByteArray(reinterpret_cast<const char *>(&m_header), int(sizeof m_header));
}

bool SongPlayer::LoadingControls() const
{
    return m_links.song.LoadingControls;
}

QString SongPlayer::MidiOutput1ProductName() const
{
    return m_output.ProductName();
}

void SongPlayer::SetKarFont(const QString &name)
{
    m_view->setMarkerFont(name);
}

void SongPlayer::setTimer2Enabled(bool enabled)
{
    // Timer2 restarts with its own interval when that is positive, otherwise with
    // PlayerTimers::Timer2Interval.
    HostTimer &timer = *m_timers->Timer2;
    if (!enabled)
        timer.stop();
    else if (!timer.isActive())
        timer.start(timer.interval() > 0 ? timer.interval() : PlayerTimers::Timer2Interval);
}

int SongPlayer::MidiOutDevice() const
{
    return m_device->MidiOutDevice;
}

void SongPlayer::setMidiOutDevice(int device)
{
    m_device->MidiOutDevice = qint16(device);
}

void SongPlayer::OpenMidiOutDevice()
{
    m_device->OpenMidiOutDevice();
}

void SongPlayer::cmdPlay_Click()
{
    step([this] { m_transport->cmdPlay_Click(); });
}

void SongPlayer::cmdPause_Click()
{
    step([this] { m_transport->cmdPause_Click(); });
}

void SongPlayer::cmdStop_Click()
{
    step([this] { m_transport->cmdStop_Click(); });
}

void SongPlayer::cmdForward_Click()
{
    step([this] { m_transport->cmdForward_Click(); });
}

void SongPlayer::cmdRewind_Click()
{
    step([this] { m_transport->cmdRewind_Click(); });
}

void SongPlayer::cmdInizio_Click()
{
    step([this] { m_transport->cmdInizio_Click(); });
}

void SongPlayer::cmdNext_Click()
{
    step([this] { m_transport->cmdNext_Click(); });
}

void SongPlayer::cmdFadeOut_Click()
{
    step([this] { m_transport->cmdFadeOut_Click(); });
}

void SongPlayer::ShowMidiInfo()
{
    // While controls are loading, the request is answered with a beep and nothing opens.
    if (m_links.song.LoadingControls) {
        Beeper::instance().beep();
        return;
    }
    // Nothing happens when there is no lyrics neighbour.
    if (LyricsServices *lyrics = neighbours().lyrics)
        lyrics->frmMidiInfo_Show();
}

void SongPlayer::Form_OLEDragDrop(const QMimeData *data, int, int, int, double, double)
{
    m_drop->Form_OLEDragDrop(data);
}

bool SongPlayer::isEnabled(Button button) const
{
    // Each PlayerServices button maps to the PlayerControls control of the same name. Any other
    // value reports false.
    switch (button) {
    case PlayerServices::cmdPlay:
        return m_view->isEnabled(PlayerControls::cmdPlay);
    case PlayerServices::cmdPause:
        return m_view->isEnabled(PlayerControls::cmdPause);
    case PlayerServices::cmdStop:
        return m_view->isEnabled(PlayerControls::cmdStop);
    case PlayerServices::cmdForward:
        return m_view->isEnabled(PlayerControls::cmdForward);
    case PlayerServices::cmdRewind:
        return m_view->isEnabled(PlayerControls::cmdRewind);
    case PlayerServices::cmdInizio:
        return m_view->isEnabled(PlayerControls::cmdInizio);
    case PlayerServices::sliOut:
        return m_view->isEnabled(PlayerControls::sliOut);
    }
    return false;
}

int SongPlayer::value(CheckBox box) const
{
    // Reports 1 for a ticked box and 0 otherwise.
    return m_view->boxTicked(box) ? 1 : 0;
}

// Setting a box runs its click handler, which switches the mode.
void SongPlayer::setValue(CheckBox box, int value)
{
    // Only a value of 1 ticks the box; any other value unticks it.
    m_view->setBoxTicked(box, value == 1);
}

// ---- PlayerControls ----

bool SongPlayer::isEnabled(Control control) const
{
    return m_view->isEnabled(control);
}

void SongPlayer::setEnabled(Control control, bool enabled)
{
    m_view->setEnabled(control, enabled);
}

void SongPlayer::setSliOutValue(int value)
{
    m_view->setSliOutValue(value);
}

int SongPlayer::sliOutValue() const
{
    return m_view->sliOutValue();
}

bool SongPlayer::chkLoopTicked() const
{
    // Loop state comes from the marker list, not from the view's box.
    return m_markerList->loopOn();
}

QString SongPlayer::lblErroreText() const
{
    return m_view->lblErroreText();
}

void SongPlayer::appendSongStatus(const QString &text)
{
    // Appends to status panel 2, keeping the text already there.
    m_links.core.setPanelText(2, m_links.core.panelText(2) + text);
}

void SongPlayer::setLblErrore(const QString &text)
{
    m_view->setLblErrore(text);
}

void SongPlayer::setPicTime(int index, const QString &text)
{
    m_view->setPicTime(index, text);
}

void SongPlayer::setPicBar(int index, const QString &text)
{
    m_view->setPicBar(index, text);
}

void SongPlayer::setLblWarnEnabled(bool enabled)
{
    m_view->setLblWarnEnabled(enabled);
}
