#pragma once

#include "core/neighbours/PlayerServices.h"
#include "platform/engine/HeardClock.h"
#include "platform/midifile/MidiFileApi.h"
#include "playback/MidiFile.h"
#include "playback/MidiOutput.h"
#include "playback/player/DispatchedPlayer.h"
#include "playback/player/PlayState.h"
#include "playback/player/PlayerControls.h"
#include "playback/player/SongPlayerView.h"

#include <QObject>

#include <memory>

class ChannelMessages;
class Clock;
class CoreServices;
class Countdown;
class EventPump;
class LyricLineBuilder;
class LyricPrinter;
class LyricsDisplay;
class MarkerJump;
class MarkerList;
class MarkerPosition;
class MarkerSink;
class MediaPlayback;
class MediaSong;
class MixerServices;
class OutputQueue;
class PlayModes;
class PlayerDevice;
class PositionSlider;
class SongDrop;
class SongLoader;
class SongStopper;
class SongTableBuilder;
class TimerHost;
class Transport;
struct PlayerContext;
struct PlayerTimers;
struct Settings;
struct SongState;

// The song player: it owns the program's MIDI output object (MidiOutput1), the song file reader
// (Midifile1), the song timers and the transport, and puts together the parts that play a song:
// the device, the channel messages, loading, the builder, the output queue, the pump, stopping,
// the play modes, the position slider and the markers. It needs no widget: its window (frmPlay)
// is a view that attaches itself; without one the controls are plain values. Other windows
// reach it through PlayerServices, the event dispatch through DispatchedPlayer.
class SongPlayer : public QObject,
                   public PlayerServices,
                   public PlayerControls,
                   public DispatchedPlayer {
    Q_OBJECT
public:
    // What the player works with. The neighbours of the builder and the pump that are not
    // given get plain stand-ins (no lyrics display, no event handler).
    struct Links {
        TimerHost &timers;
        const Clock &clock; // the engine's monotonic clock
        CoreServices &core;
        SongState &song;
        Settings &settings;
        LyricLineBuilder &lines;
        MixerServices &mixer; // the chord engine the builder uses
        LyricsDisplay *lyrics = nullptr;
        SongEventHandler *handler = nullptr;
        MediaPlayback *media = nullptr;  // the media player of MP3, WAV and video songs
        LyricPrinter *printer = nullptr; // prints a media song's syllables
    };

    explicit SongPlayer(Links links, QObject *parent = nullptr);
    ~SongPlayer() override;

    // The window's controls; nullptr goes back to plain values.
    void setView(SongPlayerView *view);

    MidiOutput &MidiOutput1() { return m_output; }
    MidiFile &Midifile1() { return m_reader; }
    PlayState &playState() { return m_play; }
    PlayerDevice &device() { return *m_device; }
    ChannelMessages &channelMessages() { return *m_messages; }
    OutputQueue &outputQueue() { return *m_queue; }
    EventPump &eventPump() { return *m_pump; }
    MarkerList &markerList() { return *m_markerList; }
    MarkerJump &markerJump() { return *m_markerJump; }
    SongTableBuilder &builder() { return *m_builder; }
    MediaSong &mediaSong() { return *m_mediaSong; }
    PlayerTimers &timers() { return *m_timers; }
    PlayModes &modes() { return *m_modes; }
    PositionSlider &positionSlider() { return *m_slider; }
    Countdown &countdown() { return *m_countdown; }
    SongState &song() { return m_links.song; }
    Settings &settings() { return m_links.settings; }
    CoreServices &core() { return m_links.core; }
    const ::MidiFileHeader &songHeader() const { return m_header; }
    // The beats of a bar found so far in the song being read.
    qint16 maxBeat() const { return m_maxBeat; }

    // The engine's callback values (event tags and marker notices); the player registers
    // itself with the engine for them.
    void MidiEngineCallback(long eventIndex);
    // The engine's notice that the sound went or came back (a sound server that went away or
    // returned): the status bar follows it.
    void soundChanged();

    // PlayerServices: what the other windows and start-up call on the player.
    void frmPlay_Load() override;
    void InterrompiTutto() override;
    void MPEGClose() override;
    void MidiReset(int kind) override;
    void CloseMidiOutput() override;
    void PlaySong(const SongRequest &request) override;
    SongRequest currentSong() const override { return m_play.Song; }
    void songUnavailable() override;
    void StopSong() override;
    void InitResetSysex() override;
    long LoadSelectedSongFile() override;
    void MidiPanic() override;
    void SendInstrument(int msb, int lsb, int program, int channel, int noEffects) override;
    QString InstrumentName(int msb, int lsb, int program) override;
    bool ChannelHasBank(int channel) override;
    QString ChannelInstrumentLabel(int msb, int lsb, int program) override;
    MidiOutput *midiOutput1() override { return &m_output; }
    bool InterruptAll() const override;
    long remainingSongMs() override;
    void endSongAfter(long seconds) override;
    bool Vocalist() const override { return m_reader.Vocalist(); }
    void setTempoPercent(int percent) override;
    qint32 mMidiOutPosition() override;
    qint32 FindMsgAtTime(qint32 startIndex, qint32 timeMs) override;
    MsgRecord MsgTableRecord(qint32 index) override;
    void AddMarker(const QString &caption, qint16 bar, qint16 beat, qint32 timeMs,
                   qint16 markerNumber, qint16 &returned) override;
    QByteArray MidiFileHeader() const override;
    bool LoadingControls() const override;
    QString MidiOutput1ProductName() const override;
    void SetKarFont(const QString &name) override;
    void setTimer2Enabled(bool enabled) override;
    int MidiOutDevice() const override;
    void setMidiOutDevice(int device) override;
    void OpenMidiOutDevice() override;

    // PlayerServices: the transport, the modes and drops.
    void cmdPlay_Click() override;
    void cmdPause_Click() override;
    void cmdStop_Click() override;
    void cmdForward_Click() override;
    void cmdRewind_Click() override;
    bool isEnabled(Button button) const override;
    int value(CheckBox box) const override;
    void setValue(CheckBox box, int value) override;
    void Form_OLEDragDrop(const QMimeData *data, int effect, int button, int shift, double x,
                          double y) override;
    void ShowMidiInfo() override;
    void GoToMarker(int n) override;
    long MPEGGetPosition() override;
    QString ShowMP3Info(const QString &path) override;
    void MPEGSetVolume(int volume, int pan) override;
    double picMarkerHeight() const override;

    // The other transport buttons.
    void cmdInizio_Click();
    void cmdNext_Click();
    void cmdFadeOut_Click();

    // Makes marker n current: the strip scrolls to it and, while paused, the displays and the
    // slider show where it stands. This is the event dispatch's entry: while a section loop
    // runs, the strip stays where it is.
    void ShowPosition(int n) override;
    void showBar(const QString &text, long colour) override;

    // PlayerControls: the view's controls.
    bool isEnabled(Control control) const override;
    void setEnabled(Control control, bool enabled) override;
    void setSliOutValue(int value) override;
    int sliOutValue() const override;
    bool chkLoopTicked() const override;
    QString lblErroreText() const override;
    void appendSongStatus(const QString &text) override;
    void setLblErrore(const QString &text) override;
    void setPicTime(int index, const QString &text) override;
    void setPicBar(int index, const QString &text) override;
    void setLblWarnEnabled(bool enabled) override;

signals:
    void playing();
    void paused();
    void stopped();
    // The song position in ms, while a song plays.
    void positionChanged(qint32 ms);

private:
    struct StandIns;
    void wireParts();
    void wireTransport();
    void wireMarkers();
    // After each step: the signals of a change of the play state and of the position.
    void reportState();
    // Runs a step of the player, then reports what changed.
    template <typename Step> void step(Step &&run)
    {
        run();
        reportState();
    }

    Links m_links;
    HeardClock m_heardClock; // the countdowns' clock
    std::unique_ptr<StandIns> m_standIns;
    LyricsDisplay &m_lyrics;
    std::unique_ptr<MarkerList> m_markerList;
    MarkerSink &m_markers;
    SongEventHandler &m_handler;
    MediaPlayback &m_media;
    PlainPlayerView m_plainView;
    SongPlayerView *m_view = &m_plainView;

    MidiOutput m_output;
    ::MidiFileHeader m_header;
    qint16 m_maxBeat = 0;
    MidiFile m_reader{&m_header, &m_maxBeat};
    PlayState m_play;
    std::unique_ptr<PlayerTimers> m_timers;
    std::unique_ptr<PlayerContext> m_context;
    std::unique_ptr<ChannelMessages> m_messages;
    std::unique_ptr<PlayerDevice> m_device;
    std::unique_ptr<OutputQueue> m_queue;
    std::unique_ptr<EventPump> m_pump;
    std::unique_ptr<SongTableBuilder> m_builder;
    std::unique_ptr<SongStopper> m_stopper;
    std::unique_ptr<SongLoader> m_loader;
    std::unique_ptr<MediaSong> m_mediaSong;
    std::unique_ptr<Transport> m_transport;
    std::unique_ptr<PlayModes> m_modes;
    std::unique_ptr<PositionSlider> m_slider;
    std::unique_ptr<Countdown> m_countdown;
    std::unique_ptr<SongDrop> m_drop;
    std::unique_ptr<MarkerJump> m_markerJump;
    std::unique_ptr<MarkerPosition> m_markerPosition;

    enum class Shown { Stopped, Playing, Paused };
    Shown m_shown = Shown::Stopped;
    qint32 m_shownPosition = -1;
};
