#include "playback/player/frmPlay.h"

#include "core/CoreState.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/CoreServices.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/LyricsServices.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/MixerServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/OptionsServices.h"
#include "core/neighbours/PermanentSubWindow.h"
#include "core/neighbours/SharedState.h"
#include "core/neighbours/WidgetWindow.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/engine/MidiOutApi.h"
#include "platform/ui/Beeper.h"
#include "platform/ui/Twips.h"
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
#include "playback/transport/Countdown.h"
#include "playback/transport/MediaPlayback.h"
#include "playback/transport/PlayModes.h"
#include "playback/transport/PlayerKeys.h"
#include "playback/transport/PositionSlider.h"
#include "playback/transport/SongDrop.h"
#include "playback/transport/Transport.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QResizeEvent>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr double DesignHeight = 1800; // twips
constexpr int SongBookCommand = 93;   // song popup: song book

// The console palette's colours of the lamps (QBColor), as 0xRRGGBB.
QColor paletteColour(int index)
{
    static constexpr std::array<unsigned, 16> palette = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    return QColor::fromRgb(palette[std::size_t(index & 15)]);
}

} // namespace

struct frmPlay::StandIns {
    NoSongEvents handler;
    PlainLyricsDisplay lyrics;
    NoMediaPlayback media;
};

frmPlay::frmPlay(Links links, QWidget *parent)
    : QWidget(parent), m_links(links), m_standIns(std::make_unique<StandIns>()),
      m_lyrics(links.lyrics ? *links.lyrics : m_standIns->lyrics),
      m_markerList(std::make_unique<MarkerList>()), m_markers(*m_markerList),
      m_handler(links.handler ? *links.handler : m_standIns->handler),
      m_media(links.media ? *links.media : m_standIns->media)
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

    buildModeControls();

    // Three compact rows: the transport with the loop and the warnings, the position slider,
    // then the time and bar displays with the modes and the other buttons.
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->setSpacing(2);
    auto row = [rows](std::initializer_list<QWidget *> left,
                      std::initializer_list<QWidget *> right) {
        auto *line = new QHBoxLayout;
        line->setSpacing(2);
        for (QWidget *w : left)
            line->addWidget(w);
        line->addStretch(1);
        for (QWidget *w : right)
            line->addWidget(w);
        rows->addLayout(line);
    };
    row({cmdInizio, cmdRewind, cmdPlay, cmdPause, cmdStop, cmdForward, cmdNext, cmdFadeOut},
        {chkLoop, lblErrore, lblWarn});
    rows->addWidget(sliOut);
    for (QLabel *display : {picTime[0], picTime[1], picBar[0], picBar[1]})
        display->setMinimumWidth(48);
    row({picTime[0], picTime[1], picBar[0], picBar[1]},
        {picAll, chKAll, picRandom, chkRandom, picScan, chkScan, cmdPrint, cmdOptions});

    // Songs may be dropped on the window: a drag over one of its controls, which take no
    // drops themselves, goes on to the window.
    setAcceptDrops(true);
    sliOut->installEventFilter(this);
}

void frmPlay::buildModeControls()
{
    auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    cmdNext = button("cmdNext", QStringLiteral(">|"));
    cmdFadeOut = button("cmdFadeOut", QStringLiteral("FadeOut"));
    cmdPrint = button("cmdPrint", QStringLiteral("Print"));
    cmdPrint->setToolTip(QStringLiteral("Song Book"));
    cmdOptions = button("cmdOptions", QStringLiteral("Options"));
    auto box = [this](const char *name) {
        auto *b = new QCheckBox(this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    chKAll = box("chKAll");
    chkRandom = box("chkRandom");
    chkScan = box("chkScan");
    auto lamp = [this](const char *name) {
        auto *f = new QFrame(this);
        f->setObjectName(QString::fromLatin1(name));
        f->setFixedSize(10, 10);
        f->setAutoFillBackground(true);
        return f;
    };
    picAll = lamp("picAll");
    picRandom = lamp("picRandom");
    picScan = lamp("picScan");
    for (int l : {PlayModes::picAll, PlayModes::picRandom, PlayModes::picScan})
        setLamp(l, PlayModes::LampOff);
}

void frmPlay::setLamp(int lamp, int colour)
{
    QFrame *picture = lamp == PlayModes::picAll      ? picAll
                      : lamp == PlayModes::picRandom ? picRandom
                                                     : picScan;
    QPalette palette = picture->palette();
    palette.setColor(QPalette::Window, paletteColour(colour));
    picture->setPalette(palette);
    picture->setProperty("paletteColour", colour);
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
    handlers.Timer1 = [this] { m_countdown->Timer1_Timer(); };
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

    wireTransport();

    m_output.setStartArgsSource([this] {
        return MidiOutput::StartArgs{m_play.OutputStartTime, sharedState().player.Paused,
                                     qint16(sharedState().mixer.CurrentTranspose)};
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

void frmPlay::wireTransport()
{
    m_transport = std::make_unique<Transport>(
        *m_context,
        Transport::Links{*this, m_media, [this] { m_loader->PlaySong(); }, [this] { StopSong(); },
                         [this] { MidiPanic(); }, [this](int value) { sliOut->setValue(value); },
                         [this] { chkScan->setChecked(false); }});
    PlayModes::View view;
    view.setChKAllValue = [this](int value) {
        // The box's own handler runs even when the value stays.
        const QSignalBlocker blocker(chKAll);
        chKAll->setChecked(value == 1);
        m_modes->chKAll_Click(value);
    };
    view.setChKAllEnabled = [this](bool enabled) { chKAll->setEnabled(enabled); };
    view.setLamp = [this](PlayModes::Lamp lamp, int colour) { setLamp(lamp, colour); };
    m_modes = std::make_unique<PlayModes>(sharedState().player, m_links.song, m_links.settings,
                                          m_links.core, view);
    m_slider = std::make_unique<PositionSlider>(
        *m_context, PositionSlider::Links{*m_transport, m_media, m_lyrics, *this,
                                          [this] { m_markerList->setLoop(false); }});
    m_countdown = std::make_unique<Countdown>(*m_context, m_lyrics);
    m_drop = std::make_unique<SongDrop>([this](const SongRequest &song) { PlaySong(song); });

    connect(cmdPlay, &QPushButton::clicked, this, [this] { cmdPlay_Click(); });
    connect(cmdPause, &QPushButton::clicked, this, [this] { cmdPause_Click(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });
    connect(cmdInizio, &QPushButton::clicked, this, [this] { cmdInizio_Click(); });
    connect(cmdRewind, &QPushButton::clicked, this, [this] { cmdRewind_Click(); });
    connect(cmdForward, &QPushButton::clicked, this, [this] { cmdForward_Click(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    connect(cmdFadeOut, &QPushButton::clicked, this, [this] { cmdFadeOut_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdOptions, &QPushButton::clicked, this, [this] { cmdOptions_Click(); });
    connect(chKAll, &QCheckBox::toggled, this, [this](bool on) { m_modes->chKAll_Click(on); });
    connect(chkRandom, &QCheckBox::toggled, this,
            [this](bool on) { m_modes->chkRandom_Click(on); });
    connect(chkScan, &QCheckBox::toggled, this, [this](bool on) { m_modes->chkScan_Click(on); });

    // The slider seeks when its value changes, not while the thumb is dragged.
    sliOut->setTracking(false);
    connect(sliOut, &QSlider::valueChanged, this,
            [this](int value) { m_slider->sliOut_Change(value); });
    connect(sliOut, &QSlider::sliderMoved, this,
            [this](int value) { m_slider->sliOut_Scroll(value); });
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
        [] { return sharedState().mixer.ChordPrinting; }});

    picMarker = new MarkerStrip(*m_markerList, *m_markerJump, *chkLoop, this);
    picMarker->FocusSongList = [this] { m_links.core.FocusSongList(); };
    m_markerList->changed = [this] { picMarker->refresh(); };
    // A caption must fit marker button 1 in the window's font.
    m_markerList->buttonWidth = MarkerStrip::ButtonWidth;
    m_markerList->captionWidth = [this](const QString &caption) {
        return picMarker->cmdMarker[1]->fontMetrics().horizontalAdvance(caption) * TwipsPerPixel;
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
    picMarker->Form_Resize(width() * TwipsPerPixel, int(coreState().metrics.FrameHeight));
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
        m_window = std::make_unique<WidgetWindow>(PermanentSubWindow::add(
            frame->mdiArea(), this, QStringLiteral("Player"), 6000, DesignHeight));
        neighbours().windows.frmPlay = m_window.get();
    }
    sharedState().player.PlayerFormHeight = long(DesignHeight);
    CaricaCaptionEMenu();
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

void frmPlay::PlaySong(const SongRequest &request)
{
    m_loader->PlaySong(request);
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

long frmPlay::remainingSongMs()
{
    const SongTable &table = m_links.song.Table;
    if (sharedState().player.CurrentFileType != 1 || table.MsgCount < 1)
        return 0;
    const qint32 current = std::clamp(m_links.song.CurrentLyricIndex, 0, table.MsgCount);
    return long(table.at(table.MsgCount).Time) - long(table.at(current).Time);
}

void frmPlay::endSongAfter(long seconds)
{
    m_links.song.ScanStopTime = qint32(seconds);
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

void frmPlay::SetKarFont(const QString &name)
{
    m_markerFont.setFamily(name);
}

void frmPlay::cmdPlay_Click()
{
    m_transport->cmdPlay_Click();
}

void frmPlay::cmdPause_Click()
{
    m_transport->cmdPause_Click();
}

void frmPlay::cmdStop_Click()
{
    m_transport->cmdStop_Click();
}

void frmPlay::cmdForward_Click()
{
    m_transport->cmdForward_Click();
}

void frmPlay::cmdRewind_Click()
{
    m_transport->cmdRewind_Click();
}

void frmPlay::cmdInizio_Click()
{
    m_transport->cmdInizio_Click();
}

void frmPlay::cmdNext_Click()
{
    m_transport->cmdNext_Click();
}

void frmPlay::cmdFadeOut_Click()
{
    m_transport->cmdFadeOut_Click();
}

void frmPlay::cmdOptions_Click()
{
    coreState().OptionsCaller = 1;
    if (OptionsServices *options = neighbours().options)
        options->frmOptions_Show();
}

void frmPlay::cmdPrint_Click()
{
    MixerServices *mixer = neighbours().mixer;
    MixerState &state = sharedState().mixer;
    if (mixer)
        state.PrintTranspose = mixer->lblTrans().trimmed().toInt();
    if (state.ChordsShown && mixer)
        mixer->frmChords_cmdPrint_Click();
    else if (MainFrame *frame = neighbours().frame)
        frame->mnupData_Click(SongBookCommand);
}

void frmPlay::ShowMidiInfo()
{
    if (m_links.song.LoadingControls) {
        Beeper::instance().beep();
        return;
    }
    if (LyricsServices *lyrics = neighbours().lyrics)
        lyrics->frmMidiInfo_Show();
}

void frmPlay::Form_OLEDragDrop(const QMimeData *data, int, int, int, double, double)
{
    m_drop->Form_OLEDragDrop(data);
}

void frmPlay::CaricaCaptionEMenu()
{
    chkLoop->setText(GetMessageText(676));
    cmdFadeOut->setText(GetMessageText(678));
    cmdNext->setToolTip(GetMessageText(679));
    chkScan->setText(GetMessageText(680));
    chkScan->setToolTip(GetMessageText(681));
    chkRandom->setText(GetMessageText(682));
    chkRandom->setToolTip(GetMessageText(683));
    chKAll->setText(GetMessageText(684));
    chKAll->setToolTip(GetMessageText(685));
}

void frmPlay::keyPressEvent(QKeyEvent *event)
{
    if (PlayerKeys::keyDown(event->key(), event->modifiers()) ||
        PlayerKeys::keyPress(event->text(), m_links.settings.ShortCuts, m_links.core)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmPlay::dragEnterEvent(QDragEnterEvent *event)
{
    event->acceptProposedAction();
}

void frmPlay::dropEvent(QDropEvent *event)
{
    Form_OLEDragDrop(event->mimeData(), int(event->dropAction()), 0, 0, event->position().x(),
                     event->position().y());
    event->acceptProposedAction();
}

// A mouse press on the slider holds the pump while the thumb is dragged.
bool frmPlay::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (watched == sliOut)
            m_slider->sliOut_MouseDown();
        break;
    case QEvent::MouseButtonRelease:
        if (watched == sliOut)
            m_slider->sliOut_MouseUp();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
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
    switch (box) {
    case PlayerServices::chKAll:
        return chKAll->isChecked() ? 1 : 0;
    case PlayerServices::chkScan:
        return chkScan->isChecked() ? 1 : 0;
    case PlayerServices::chkRandom:
        return chkRandom->isChecked() ? 1 : 0;
    }
    return 0;
}

// Setting a box runs its click handler, which switches the mode.
void frmPlay::setValue(CheckBox box, int value)
{
    switch (box) {
    case PlayerServices::chKAll:
        chKAll->setChecked(value == 1);
        break;
    case PlayerServices::chkScan:
        chkScan->setChecked(value == 1);
        break;
    case PlayerServices::chkRandom:
        chkRandom->setChecked(value == 1);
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
