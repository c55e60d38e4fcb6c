#pragma once

#include "core/neighbours/PlayerServices.h"
#include "platform/engine/MidiFileApi.h"
#include "playback/MidiFile.h"
#include "playback/MidiOutput.h"
#include "playback/player/PlayState.h"
#include "playback/player/PlayerControls.h"

#include <QFont>
#include <QWidget>

#include <array>
#include <memory>

class ChannelMessages;
class Clock;
class CoreServices;
class EventPump;
class LyricLineBuilder;
class Countdown;
class LyricsDisplay;
class MarkerJump;
class MarkerList;
class MarkerPosition;
class MarkerSink;
class MediaPlayback;
class PlayModes;
class PositionSlider;
class SongDrop;
class Transport;
class MarkerStrip;
class MixerServices;
class OutputQueue;
class PlayerDevice;
class QCheckBox;
class QLabel;
class QFrame;
class QPushButton;
class QSlider;
class SongLoader;
class SongStopper;
class SongTableBuilder;
class TimerHost;
class WidgetWindow;
struct PlayerContext;
struct PlayerTimers;
struct Settings;
struct SongState;

// The player window: it owns the program's MIDI output object (MidiOutput1), the song file
// reader (Midifile1), the song timers and the transport controls, and puts together the parts
// that play a song: the device, the channel messages, loading, the builder, the output queue,
// the pump and stopping. Other windows reach it through PlayerServices.
class frmPlay : public QWidget, public PlayerServices, public PlayerControls {
    Q_OBJECT
public:
    // What the window works with. The neighbours of the builder and the pump that are not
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
        MediaPlayback *media = nullptr; // the media player of MP3, WAV and video songs
    };

    explicit frmPlay(Links links, QWidget *parent = nullptr);
    ~frmPlay() override;

    MidiOutput &MidiOutput1() { return m_output; }
    MidiFile &Midifile1() { return m_reader; }
    PlayState &playState() { return m_play; }
    PlayerDevice &device() { return *m_device; }
    ChannelMessages &channelMessages() { return *m_messages; }
    OutputQueue &outputQueue() { return *m_queue; }
    EventPump &eventPump() { return *m_pump; }
    MarkerList &markerList() { return *m_markerList; }
    SongTableBuilder &builder() { return *m_builder; }
    PlayerTimers &timers() { return *m_timers; }
    const ::MidiFileHeader &songHeader() const { return m_header; }
    // The beats of a bar found so far in the song being read.
    qint16 maxBeat() const { return m_maxBeat; }

    // PlayerServices: the parts these Parts define.
    void frmPlay_Load() override;
    void InterrompiTutto() override;
    void MPEGClose() override;
    void MidiReset(int kind) override;
    void CloseMidiOutput() override;
    void PlaySong(const SongRequest &request) override;
    SongRequest currentSong() const override { return m_play.Song; }
    void StopSong() override;
    void InitResetSysex() override;
    void MidiEngineCallback(long eventIndex) override;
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
    QString MidiOutput1ProductName() const override;
    void SetKarFont(const QString &name) override;
    // The font of the marker buttons, and of the window's own text measures for them.
    const QFont &markerFont() const { return m_markerFont; }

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
    long MPEGGetPosition() override { return 0; }
    QString ShowMP3Info(const QString &) override { return QString(); }
    double picMarkerHeight() const override;

    // Makes marker n current: the strip scrolls to it and, while paused, the displays and the
    // slider show where it stands. This is the event dispatch's entry: while a section loop
    // runs, the strip stays where it is.
    void ShowPosition(int n);
    // The marker strip's layout for the window's width.
    void Form_Resize();

    // PlayerControls.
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

    // The other buttons of the window.
    void cmdInizio_Click();
    void cmdNext_Click();
    void cmdFadeOut_Click();
    void cmdOptions_Click();
    void cmdPrint_Click();
    // Captions and tool tips in the current language.
    void CaricaCaptionEMenu();
    // The position slider and the countdown timer.
    PositionSlider &positionSlider() { return *m_slider; }
    Countdown &countdown() { return *m_countdown; }

    // The controls, by their names.
    QPushButton *cmdPlay, *cmdPause, *cmdStop, *cmdForward, *cmdRewind, *cmdInizio;
    QPushButton *cmdNext, *cmdFadeOut, *cmdPrint, *cmdOptions;
    QSlider *sliOut;
    QCheckBox *chkLoop;
    QCheckBox *chKAll, *chkRandom, *chkScan;
    QFrame *picAll, *picRandom, *picScan; // the mode lamps
    QLabel *lblErrore, *lblWarn;
    std::array<QLabel *, 2> picTime, picBar; // index 1 and 2 of the displays
    MarkerStrip *picMarker = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct StandIns;
    void buildControls();
    void buildModeControls();
    void wireParts();
    void wireTransport();
    void setLamp(int lamp, int paletteColour);
    void wireMarkers();
    QWidget *controlOf(Control control) const;

    Links m_links;
    std::unique_ptr<StandIns> m_standIns;
    LyricsDisplay &m_lyrics;
    std::unique_ptr<MarkerList> m_markerList;
    MarkerSink &m_markers;
    SongEventHandler &m_handler;
    MediaPlayback &m_media;

    QFont m_markerFont;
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
    std::unique_ptr<Transport> m_transport;
    std::unique_ptr<PlayModes> m_modes;
    std::unique_ptr<PositionSlider> m_slider;
    std::unique_ptr<Countdown> m_countdown;
    std::unique_ptr<SongDrop> m_drop;
    std::unique_ptr<MarkerJump> m_markerJump;
    std::unique_ptr<MarkerPosition> m_markerPosition;
    std::unique_ptr<WidgetWindow> m_window;
};
