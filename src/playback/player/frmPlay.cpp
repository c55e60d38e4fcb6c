#include "playback/player/frmPlay.h"

#include "core/CoreState.h"
#include "core/Settings.h"
#include "core/neighbours/CoreServices.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "core/neighbours/WidgetWindow.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/engine/MidiOutApi.h"
#include "playback/SongState.h"
#include "playback/builder/LyricsDisplay.h"
#include "playback/builder/MarkerSink.h"
#include "playback/builder/SongTableBuilder.h"
#include "playback/markers/MarkerJump.h"
#include "playback/markers/MarkerList.h"
#include "playback/markers/MarkerPosition.h"
#include "playback/markers/MarkerStrip.h"
#include "playback/player/ChannelMessages.h"
#include "playback/player/EventPump.h"
#include "playback/player/OutputQueue.h"
#include "playback/player/PlainStandIns.h"
#include "playback/player/PlayerContext.h"
#include "playback/player/PlayerDevice.h"
#include "playback/player/PlayerTimers.h"
#include "playback/player/SongLoader.h"
#include "playback/player/SongStopper.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QResizeEvent>
#include <QSlider>

namespace {
constexpr double DesignHeight = 1800; // twips

// The player's sub-window closes only with the program.
class PlayerSubWindow : public QMdiSubWindow {
protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (coreState().ProgramClosing)
            event->accept();
        else
            event->ignore();
    }
};
} // namespace

struct frmPlay::StandIns {
    NoSongEvents handler;
    PlainLyricsDisplay lyrics;
};

frmPlay::frmPlay(Links links, QWidget *parent)
    : QWidget(parent), m_links(links), m_standIns(std::make_unique<StandIns>()),
      m_lyrics(links.lyrics ? *links.lyrics : m_standIns->lyrics),
      m_markerList(std::make_unique<MarkerList>()), m_markers(*m_markerList),
      m_handler(links.handler ? *links.handler : m_standIns->handler)
{
    setObjectName(QStringLiteral("frmPlay"));
    buildControls();
    wireParts();
    wireMarkers();
}

frmPlay::~frmPlay() = default;

void frmPlay::buildControls()
{
    auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setEnabled(false);
        return b;
    };
    cmdInizio = button("cmdInizio", QStringLiteral("|<"));
    cmdRewind = button("cmdRewind", QStringLiteral("<<"));
    cmdPlay = button("cmdPlay", QStringLiteral(">"));
    cmdPause = button("cmdPause", QStringLiteral("||"));
    cmdStop = button("cmdStop", QStringLiteral("[]"));
    cmdForward = button("cmdForward", QStringLiteral(">>"));
    cmdPlay->setEnabled(true);
    sliOut = new QSlider(Qt::Horizontal, this);
    sliOut->setObjectName(QStringLiteral("sliOut"));
    sliOut->setRange(0, 100);
    sliOut->setEnabled(false);
    chkLoop = new QCheckBox(this);
    chkLoop->setObjectName(QStringLiteral("chkLoop"));
    lblErrore = new QLabel(this);
    lblErrore->setObjectName(QStringLiteral("lblErrore"));
    lblWarn = new QLabel(QStringLiteral("*"), this);
    lblWarn->setObjectName(QStringLiteral("lblWarn"));
    lblWarn->setEnabled(false);
    for (int i = 0; i < 2; ++i) {
        picTime[size_t(i)] = new QLabel(this);
        picTime[size_t(i)]->setObjectName(QStringLiteral("picTime%1").arg(i + 1));
        picBar[size_t(i)] = new QLabel(this);
        picBar[size_t(i)]->setObjectName(QStringLiteral("picBar%1").arg(i + 1));
    }

    auto *grid = new QGridLayout(this);
    int column = 0;
    for (QPushButton *b : {cmdInizio, cmdRewind, cmdPlay, cmdPause, cmdStop, cmdForward})
        grid->addWidget(b, 0, column++);
    grid->addWidget(chkLoop, 0, column++);
    grid->addWidget(lblErrore, 0, column++);
    grid->addWidget(lblWarn, 0, column);
    grid->addWidget(sliOut, 1, 0, 1, column + 1);
    grid->addWidget(picTime[0], 2, 0, 1, 2);
    grid->addWidget(picTime[1], 2, 2, 1, 2);
    grid->addWidget(picBar[0], 2, 4, 1, 2);
    grid->addWidget(picBar[1], 2, 6, 1, 2);
}

void frmPlay::wireParts()
{
    PlayerTimers::Handlers handlers;
    handlers.timerStartPlay = [this] { m_loader->timerStartPlay_Timer(); };
    handlers.TimerOut = [this] { m_queue->TimerOut_Timer(); };
    handlers.TimerGoPlay = [this] { m_queue->TimerGoPlay_Timer(); };
    handlers.Timer2 = [this] { m_pump->Timer2_Timer(); };
    handlers.Timer3 = [this] { m_pump->Timer3_Timer(); };
    handlers.TimerMarker = [this] { m_markerJump->TimerMarker_Timer(); };
    // Timer1's work (the countdown bars and the meters' decay) belongs to the position
    // display; it runs here without work of its own yet.
    m_timers = std::make_unique<PlayerTimers>(m_links.timers, handlers);

    m_context.reset(new PlayerContext{m_links.song, m_play, sharedState().player,
                                      sharedState().mixer, m_links.settings, m_output, m_reader,
                                      *m_timers, m_links.core, m_links.clock});
    m_messages = std::make_unique<ChannelMessages>(m_output, m_links.settings);
    m_device = std::make_unique<PlayerDevice>(m_output, m_links.core);
    m_queue = std::make_unique<OutputQueue>(*m_context, m_markers, *this, m_links.timers);
    m_pump = std::make_unique<EventPump>(
        *m_context,
        EventPump::Links{m_handler, *this, [this] { StopSong(); },
                         [](int position) {
                             LibraryServices *library = neighbours().library;
                             return library ? library->ShortcutKey(position) : QString();
                         }},
        m_links.timers);
    m_builder = std::make_unique<SongTableBuilder>(
        m_links.song, m_reader, m_header, m_links.timers, m_links.clock,
        SongTableBuilder::Links{*m_queue, *this, m_lyrics, m_markers, m_links.lines,
                                m_links.mixer});
    m_stopper = std::make_unique<SongStopper>(
        *m_context, SongStopper::Links{*this, *m_messages, *m_queue, *m_pump, *m_builder, m_lyrics,
                                       m_links.lines, m_markers, [this] { MPEGClose(); }});
    m_loader = std::make_unique<SongLoader>(*m_context, SongLoader::Links{*this,
                                                                          *m_messages,
                                                                          *m_stopper,
                                                                          *m_builder,
                                                                          m_lyrics,
                                                                          m_links.lines,
                                                                          m_markers,
                                                                          m_handler,
                                                                          m_maxBeat,
                                                                          [this] { MPEGClose(); },
                                                                          {},
                                                                          {}});

    m_output.setStartArgsSource([this] {
        return MidiOutput::StartArgs{m_play.OutputStartTime, sharedState().player.Paused,
                                     qint16(sharedState().library.CurrentTranspose)};
    });
    // Every start gives the vocalist channel its chorus instrument again when the emulator
    // plays the guide part.
    m_output.setBeforeStartHook([this] {
        const Settings &s = m_links.settings;
        if (s.ChorusOn && s.ChorusEmulator)
            m_messages->SendInstrument(s.ChorusMSB, s.ChorusLSB, s.ChorusProgram, s.VocalistChannel,
                                       0);
    });
}

void frmPlay::wireMarkers()
{
    m_markerJump = std::make_unique<MarkerJump>(MarkerJump::Links{
        *m_markerList, *m_context, [this] { cmdPause_Click(); }, [this] { cmdPlay_Click(); },
        [this] { m_pump->cancel(); }, [this](qint32 t) { m_lyrics.RelocateLyrics(t); },
        [this](int n) { m_markerPosition->ShowPosition(n); },
        [this] { m_links.core.FocusSongList(); }});
    m_markerPosition = std::make_unique<MarkerPosition>(MarkerPosition::Links{
        *m_markerList,
        m_links.song,
        *this,
        m_lyrics,
        [this](const QString &text) { picTime[0]->setText(text); },
        [this](const QString &text, long colour) {
            picBar[0]->setText(text);
            QPalette p = picBar[0]->palette();
            p.setColor(QPalette::WindowText, QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF),
                                                    int((colour >> 16) & 0xFF)));
            picBar[0]->setPalette(p);
        },
        [this] { return int(m_maxBeat); },
        {}});

    picMarker = new MarkerStrip(*m_markerList, *m_markerJump, *chkLoop, this);
    picMarker->FocusSongList = [this] { m_links.core.FocusSongList(); };
    m_markerList->changed = [this] { picMarker->refresh(); };
    // A caption must fit marker button 1 in the window's font.
    m_markerList->buttonWidth = MarkerStrip::ButtonWidth;
    m_markerList->captionWidth = [this](const QString &caption) {
        return picMarker->cmdMarker[1]->fontMetrics().horizontalAdvance(caption) *
               MarkerStrip::TwipsPerPixel;
    };
    if (QLayout *grid = layout()) {
        QMargins margins = grid->contentsMargins();
        margins.setTop(margins.top() + picMarker->height());
        grid->setContentsMargins(margins);
    }
    Form_Resize();
}

void frmPlay::Form_Resize()
{
    picMarker->Form_Resize(width() * MarkerStrip::TwipsPerPixel,
                           int(coreState().metrics.FrameHeight));
}

void frmPlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmPlay::GoToMarker(int n)
{
    m_markerJump->GoToMarker(n);
}

void frmPlay::ShowPosition(int n)
{
    if (m_markerList->LoopMarker >= 1)
        return;
    m_markerPosition->ShowPosition(n);
}

double frmPlay::picMarkerHeight() const
{
    return MarkerStrip::Height;
}

// ---- PlayerServices ----

void frmPlay::frmPlay_Load()
{
    MainFrame *frame = neighbours().frame;
    if (frame && frame->mdiArea() && !m_window) {
        auto *sub = new PlayerSubWindow;
        sub->setWindowTitle(QStringLiteral("Player"));
        sub->setWidget(this);
        frame->mdiArea()->addSubWindow(sub);
        sub->resize(WidgetWindow::toPixels(6000), WidgetWindow::toPixels(DesignHeight));
        m_window = std::make_unique<WidgetWindow>(sub);
        neighbours().windows.frmPlay = m_window.get();
    }
    sharedState().player.PlayerFormHeight = long(DesignHeight);
    const IniFile settingsFile(AppFolder::settingsFile());
    m_device->loadDevice(settingsFile);
}

void frmPlay::InterrompiTutto()
{
    m_stopper->InterrompiTutto();
}

void frmPlay::MPEGClose()
{
    // Media songs come with the media player; there is nothing to close yet.
}

void frmPlay::MidiReset(int kind)
{
    m_messages->MidiReset(kind);
}

void frmPlay::CloseMidiOutput()
{
    m_device->CloseMidiOutput();
}

void frmPlay::PlaySong()
{
    m_loader->PlaySong();
}

void frmPlay::StopSong()
{
    m_stopper->StopSong();
}

void frmPlay::InitResetSysex()
{
    m_links.song.Table.ResetSysex = ChannelMessages::InitResetSysex();
}

void frmPlay::MidiEngineCallback(long eventIndex)
{
    m_pump->MidiEngineCallback(qint32(eventIndex));
}

long frmPlay::LoadSelectedSongFile()
{
    return long(m_messages->LoadSelectedSongFile());
}

bool frmPlay::InterruptAll() const
{
    return m_links.song.InterruptAll;
}

void frmPlay::setTempoPercent(int percent)
{
    m_links.song.TempoPercent = percent;
}

void frmPlay::MidiPanic()
{
    m_messages->MidiPanic();
}

void frmPlay::SendInstrument(int msb, int lsb, int program, int channel, int noEffects)
{
    m_messages->SendInstrument(msb, lsb, program, channel, noEffects);
}

QString frmPlay::InstrumentName(int msb, int lsb, int program)
{
    return m_messages->InstrumentName(msb, lsb, program);
}

bool frmPlay::ChannelHasBank(int channel)
{
    return m_messages->ChannelHasBank(channel);
}

QString frmPlay::ChannelInstrumentLabel(int msb, int lsb, int program)
{
    return m_messages->ChannelInstrumentLabel(msb, lsb, program);
}

qint32 frmPlay::mMidiOutPosition()
{
    return ::mMidiOutPosition();
}

qint32 frmPlay::FindMsgAtTime(qint32 startIndex, qint32 timeMs)
{
    return m_links.song.Table.FindMsgAtTime(startIndex, timeMs);
}

IndexMarkerHost::MsgRecord frmPlay::MsgTableRecord(qint32 index)
{
    const SongTable &table = m_links.song.Table;
    if (index < 0 || index > table.MsgCount)
        return {};
    const SongEvent &r = table.at(index);
    return {r.Time, r.Bar, r.Beat};
}

void frmPlay::AddMarker(const QString &caption, qint16 bar, qint16 beat, qint32 timeMs,
                        qint16 markerNumber, qint16 &returned)
{
    returned = qint16(m_markerList->AddMarker(caption, bar, beat, timeMs, markerNumber));
}

QByteArray frmPlay::MidiFileHeader() const
{
    return QByteArray(reinterpret_cast<const char *>(&m_header), int(sizeof m_header));
}

QString frmPlay::MidiOutput1ProductName() const
{
    return m_output.ProductName();
}

bool frmPlay::isEnabled(Button button) const
{
    switch (button) {
    case PlayerServices::cmdPlay:
        return cmdPlay->isEnabled();
    case PlayerServices::cmdPause:
        return cmdPause->isEnabled();
    case PlayerServices::cmdStop:
        return cmdStop->isEnabled();
    case PlayerServices::cmdForward:
        return cmdForward->isEnabled();
    case PlayerServices::cmdRewind:
        return cmdRewind->isEnabled();
    }
    return false;
}

int frmPlay::value(CheckBox box) const
{
    const PlayerState &player = sharedState().player;
    switch (box) {
    case chKAll:
        return player.KAllMode ? 1 : 0;
    case chkScan:
        return player.ScanMode ? 1 : 0;
    case chkRandom:
        return player.RandomMode ? 1 : 0;
    }
    return 0;
}

void frmPlay::setValue(CheckBox box, int value)
{
    PlayerState &player = sharedState().player;
    switch (box) {
    case chKAll:
        player.KAllMode = value == 1;
        break;
    case chkScan:
        player.ScanMode = value == 1;
        break;
    case chkRandom:
        player.RandomMode = value == 1;
        break;
    }
}

// ---- PlayerControls ----

QWidget *frmPlay::controlOf(Control control) const
{
    switch (control) {
    case PlayerControls::cmdPlay:
        return cmdPlay;
    case PlayerControls::cmdPause:
        return cmdPause;
    case PlayerControls::cmdStop:
        return cmdStop;
    case PlayerControls::cmdForward:
        return cmdForward;
    case PlayerControls::cmdRewind:
        return cmdRewind;
    case PlayerControls::cmdInizio:
        return cmdInizio;
    case PlayerControls::sliOut:
        return sliOut;
    }
    return nullptr;
}

bool frmPlay::isEnabled(Control control) const
{
    return controlOf(control)->isEnabled();
}

void frmPlay::setEnabled(Control control, bool enabled)
{
    controlOf(control)->setEnabled(enabled);
}

void frmPlay::setSliOutValue(int value)
{
    // The slider's change handler does not seek while Seeking is set.
    SongState &song = m_links.song;
    const bool seeking = song.Seeking;
    song.Seeking = true;
    sliOut->setValue(value);
    song.Seeking = seeking;
}

int frmPlay::sliOutValue() const
{
    return sliOut->value();
}

bool frmPlay::chkLoopTicked() const
{
    return m_markerList->loopOn();
}

QString frmPlay::lblErroreText() const
{
    return lblErrore->text();
}

void frmPlay::appendSongStatus(const QString &text)
{
    m_links.core.setPanelText(2, m_links.core.panelText(2) + text);
}

void frmPlay::setLblErrore(const QString &text)
{
    lblErrore->setText(text);
}

void frmPlay::setPicTime(int index, const QString &text)
{
    if (index >= 1 && index <= 2)
        picTime[size_t(index - 1)]->setText(text);
}

void frmPlay::setPicBar(int index, const QString &text)
{
    if (index >= 1 && index <= 2)
        picBar[size_t(index - 1)]->setText(text);
}

void frmPlay::setLblWarnEnabled(bool enabled)
{
    lblWarn->setEnabled(enabled);
}
