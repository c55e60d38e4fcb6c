/*
 * The player's window: it builds the transport, slider, display and mode controls, routes their
 * clicks, drags and keys to the SongPlayer, and implements SongPlayerView so the player can drive
 * those controls. The constructor builds the controls, connects them and adds the marker strip,
 * and only then attaches itself with setView, so the player never sees a half-built view. The
 * destructor detaches first, so the player goes back to plain values and the marker list drops its
 * callbacks into this window. setSliOutValue raises the song's Seeking flag around the change,
 * while moveSlider does not, so only moveSlider leads to a seek.
 */
#include "playback/player/frmPlay.h"

#include "core/CoreState.h"
#include "core/MessageNumbers.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/ChordServices.h"
#include "core/neighbours/CoreServices.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/MixerServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/OptionsServices.h"
#include "core/neighbours/PermanentSubWindow.h"
#include "core/neighbours/SharedState.h"
#include "core/neighbours/SongBookServices.h"
#include "core/neighbours/WidgetWindow.h"
#include "platform/ui/NarrowButton.h"
#include "platform/ui/PanelFont.h"
#include "platform/ui/Twips.h"
#include "playback/SongState.h"
#include "playback/markers/MarkerList.h"
#include "playback/markers/MarkerStrip.h"
#include "playback/transport/PlayModes.h"
#include "playback/transport/PlayerKeys.h"
#include "playback/transport/PositionSlider.h"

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

namespace {
constexpr int SongBookCommand = 93; // song popup: song book

// The console palette's colours of the lamps (QBColor), as 0xRRGGBB.
QColor paletteColour(int index)
{
    static constexpr std::array<unsigned, 16> palette = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    return QColor::fromRgb(palette[std::size_t(index & 15)]);
}

// A time or bar display: its design width where the row has room, never narrower than what it
// shows, so that a time or a bar reads whole on a small screen too; the buttons at the row's
// end give way first.
class DisplayLabel : public QLabel {
public:
    static constexpr int DesignWidth = 48;
    using QLabel::QLabel;
    // The width is at least DesignWidth and the height is unchanged: text needing 30 pixels gets
    // 48, text needing 60 keeps 60.
    QSize sizeHint() const override { return QLabel::sizeHint().expandedTo(QSize(DesignWidth, 0)); }
};

} // namespace

frmPlay::frmPlay(SongPlayer &player, QWidget *parent) : QWidget(parent), m_player(player)
{
    setObjectName(QStringLiteral("frmPlay"));
    usePanelFont(*this);
    buildControls();
    connectControls();
    buildMarkerStrip();
    m_player.setView(this);
}

// Both marker-list callbacks capture this window and its strip, so they are cleared here; a later
// change to the list would otherwise call into a destroyed widget.
frmPlay::~frmPlay()
{
    m_player.setView(nullptr);
    MarkerList &markers = m_player.markerList();
    markers.changed = nullptr;
    markers.captionWidth = nullptr;
}

void frmPlay::buildControls()
{
    // Every transport button starts disabled; only cmdPlay is enabled below, which matches
    // PlainPlayerView's initial state.
    auto button = [this](const char *name, const QString &text) {
        auto *b = new NarrowButton(text, this);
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
    // The slider runs from 0 to 100, whatever the song's length.
    sliOut->setRange(0, 100);
    sliOut->setEnabled(false);
    chkLoop = new QCheckBox(this);
    chkLoop->setObjectName(QStringLiteral("chkLoop"));
    lblErrore = new QLabel(this);
    lblErrore->setObjectName(QStringLiteral("lblErrore"));
    lblWarn = new QLabel(QStringLiteral("*"), this);
    lblWarn->setObjectName(QStringLiteral("lblWarn"));
    lblWarn->setEnabled(false);
    // The arrays are indexed from 0 but named picTime1, picTime2 and so on, which matches the
    // 1-based index taken by setPicTime and setPicBar.
    for (int i = 0; i < 2; ++i) {
        picTime[size_t(i)] = new DisplayLabel(this);
        picTime[size_t(i)]->setObjectName(QStringLiteral("picTime%1").arg(i + 1));
        picBar[size_t(i)] = new DisplayLabel(this);
        picBar[size_t(i)]->setObjectName(QStringLiteral("picBar%1").arg(i + 1));
    }

    // This must come before the rows are laid out, because they list cmdNext, cmdFadeOut, the
    // lamps, the boxes, cmdPrint and cmdOptions.
    buildModeControls();

    // Three compact rows: the transport with the loop and the warnings, the position slider
    // with the time and bar displays, then the modes and the other buttons.
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->setSpacing(2);
    auto row = [rows](std::initializer_list<QWidget *> left,
                      std::initializer_list<QWidget *> right) {
        auto *line = new QHBoxLayout;
        line->setSpacing(2);
        for (QWidget *w : left)
            line->addWidget(w);
        // The stretch between the two groups pushes the right-hand group to the row's end.
        line->addStretch(1);
        for (QWidget *w : right)
            line->addWidget(w);
        rows->addLayout(line);
    };
    row({cmdInizio, cmdRewind, cmdPlay, cmdPause, cmdStop, cmdForward, cmdNext, cmdFadeOut},
        {chkLoop, lblErrore, lblWarn});
    auto *position = new QHBoxLayout;
    position->setSpacing(4);
    // The slider takes all the spare width; the four displays keep their size hints.
    position->addWidget(sliOut, 1);
    for (QWidget *display : {picTime[0], picTime[1], picBar[0], picBar[1]})
        position->addWidget(display);
    rows->addLayout(position);
    row({picAll, chKAll, picRandom, chkRandom, picScan, chkScan}, {cmdPrint, cmdOptions});

    // Songs may be dropped on the window: a drag over one of its controls, which take no
    // drops themselves, goes on to the window.
    setAcceptDrops(true);
    // The filter passes the slider's mouse presses and releases to eventFilter.
    sliOut->installEventFilter(this);
}

void frmPlay::buildModeControls()
{
    auto button = [this](const char *name, const QString &text) {
        auto *b = new NarrowButton(text, this);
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
    // Every lamp starts in the off colour.
    for (int l : {PlayModes::picAll, PlayModes::picRandom, PlayModes::picScan})
        setLamp(l, PlayModes::LampOff);
}

void frmPlay::setLamp(int lamp, int colour)
{
    // Any lamp value other than picAll or picRandom selects picScan.
    QFrame *picture = lamp == PlayModes::picAll      ? picAll
                      : lamp == PlayModes::picRandom ? picRandom
                                                     : picScan;
    QPalette palette = picture->palette();
    palette.setColor(QPalette::Window, paletteColour(colour));
    picture->setPalette(palette);
    // The palette index is also kept as a dynamic property, next to the colour it produced.
    picture->setProperty("paletteColour", colour);
}

void frmPlay::connectControls()
{
    SongPlayer &p = m_player;
    // The connections use this window as their context, so Qt removes them when the window is
    // destroyed.
    connect(cmdPlay, &QPushButton::clicked, this, [&p] { p.cmdPlay_Click(); });
    connect(cmdPause, &QPushButton::clicked, this, [&p] { p.cmdPause_Click(); });
    connect(cmdStop, &QPushButton::clicked, this, [&p] { p.cmdStop_Click(); });
    connect(cmdInizio, &QPushButton::clicked, this, [&p] { p.cmdInizio_Click(); });
    connect(cmdRewind, &QPushButton::clicked, this, [&p] { p.cmdRewind_Click(); });
    connect(cmdForward, &QPushButton::clicked, this, [&p] { p.cmdForward_Click(); });
    connect(cmdNext, &QPushButton::clicked, this, [&p] { p.cmdNext_Click(); });
    connect(cmdFadeOut, &QPushButton::clicked, this, [&p] { p.cmdFadeOut_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdOptions, &QPushButton::clicked, this, [this] { cmdOptions_Click(); });
    // toggled fires on setChecked calls too, which is how setBoxTicked runs a mode's click
    // handler; setAllBoxQuietly blocks it.
    connect(chKAll, &QCheckBox::toggled, this, [&p](bool on) { p.modes().chKAll_Click(on); });
    connect(chkRandom, &QCheckBox::toggled, this, [&p](bool on) { p.modes().chkRandom_Click(on); });
    connect(chkScan, &QCheckBox::toggled, this, [&p](bool on) { p.modes().chkScan_Click(on); });

    // The slider seeks when its value changes, not while the thumb is dragged.
    sliOut->setTracking(false);
    // With tracking off, valueChanged fires on release or on setValue, and setSliOutValue
    // suppresses the seek through Seeking. sliderMoved reports every drag step to sliOut_Scroll.
    connect(sliOut, &QSlider::valueChanged, this,
            [&p](int value) { p.positionSlider().sliOut_Change(value); });
    connect(sliOut, &QSlider::sliderMoved, this,
            [&p](int value) { p.positionSlider().sliOut_Scroll(value); });
}

void frmPlay::buildMarkerStrip()
{
    MarkerList &markers = m_player.markerList();
    // The strip needs chkLoop, so it can only be built after buildControls.
    picMarker = new MarkerStrip(markers, m_player.markerJump(), *chkLoop, this);
    picMarker->FocusSongList = [this] { m_player.core().FocusSongList(); };
    markers.changed = [this] { picMarker->refresh(); };
    // A caption must fit marker button 1 in the window's font.
    markers.buttonWidth = MarkerStrip::ButtonWidth;
    // The width is converted from pixels to twips so it can be compared with buttonWidth: a
    // caption 50 pixels wide gives 50 × TwipsPerPixel.
    markers.captionWidth = [this](const QString &caption) {
        return picMarker->cmdMarker[1]->fontMetrics().horizontalAdvance(caption) * TwipsPerPixel;
    };
    // The top margin grows by the strip's height, so the three rows start below it.
    if (QLayout *grid = layout()) {
        QMargins margins = grid->contentsMargins();
        margins.setTop(margins.top() + picMarker->height());
        grid->setContentsMargins(margins);
    }
    // This lays out the strip for the current width before the first resize event arrives.
    Form_Resize();
}

void frmPlay::Form_Resize()
{
    // The window's width is passed in twips; the height is the frame height from the core metrics.
    picMarker->Form_Resize(width() * TwipsPerPixel, int(coreState().metrics.FrameHeight));
}

void frmPlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

double frmPlay::markerStripHeight() const
{
    return MarkerStrip::Height;
}

void frmPlay::setMarkerFont(const QString &family)
{
    m_markerFont.setFamily(family);
}

void frmPlay::loadWindow()
{
    MainFrame *frame = neighbours().frame;
    // The m_window check makes a repeated call reuse the one sub-window. Without a frame or an MDI
    // area, no sub-window is made, but the height is still recorded and the captions still loaded.
    if (frame && frame->mdiArea() && !m_window) {
        m_window = std::make_unique<WidgetWindow>(PermanentSubWindow::add(
            frame->mdiArea(), this, GetMessageText(MessageNumber::PlayerWindowTitle), DesignWidth,
            DesignHeight));
        // The window is registered so that neighbours can reach it through the windows table.
        neighbours().windows.frmPlay = m_window.get();
    }
    sharedState().player.PlayerFormHeight = long(DesignHeight);
    CaricaCaptionEMenu();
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
    SongBookServices *book = neighbours().songBook;
    // The transpose is passed to the song book only when both the channel mixer and the song book
    // are present.
    if (const ChannelMixerServices *channels = neighbours().channels; channels && book)
        book->setPrintTranspose(channels->transpose());
    // With chords shown and a mixer, the mixer prints the current song; otherwise the main frame
    // runs its song-book menu command.
    if (chordsShown() && mixer)
        mixer->printSongBook(m_player.currentSong());
    else if (MainFrame *frame = neighbours().frame)
        frame->mnupData_Click(SongBookCommand);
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
    // keyPress is tried only when keyDown did not handle the key. A handled key is accepted and
    // does not reach the base class.
    if (PlayerKeys::keyDown(event->key(), event->modifiers()) ||
        PlayerKeys::keyPress(event->text(), m_player.settings().display.ShortCuts,
                             m_player.core())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmPlay::dragEnterEvent(QDragEnterEvent *event)
{
    // Every drag is accepted here; Form_OLEDragDrop decides what to do with the data on drop.
    event->acceptProposedAction();
}

void frmPlay::dropEvent(QDropEvent *event)
{
    // The mouse button and shift state are passed as 0; the drop position is in this widget's
    // coordinates.
    m_player.Form_OLEDragDrop(event->mimeData(), int(event->dropAction()), 0, 0,
                              event->position().x(), event->position().y());
    event->acceptProposedAction();
}

// A mouse press on the slider holds the pump while the thumb is dragged.
bool frmPlay::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (watched == sliOut)
            m_player.positionSlider().sliOut_MouseDown();
        break;
    case QEvent::MouseButtonRelease:
        if (watched == sliOut)
            m_player.positionSlider().sliOut_MouseUp();
        break;
    default:
        break;
    }
    // The base result is returned, so the press and release still reach the slider and it drags as
    // usual.
    return QWidget::eventFilter(watched, event);
}

// ---- the view ----

QWidget *frmPlay::controlOf(Control control) const
{
    // This maps the seven PlayerControls values to their widgets.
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
    SongState &song = m_player.song();
    // The previous Seeking value is restored rather than cleared, so a call made during a seek
    // leaves the flag set.
    const bool seeking = song.Seeking;
    song.Seeking = true;
    sliOut->setValue(value);
    song.Seeking = seeking;
}

int frmPlay::sliOutValue() const
{
    return sliOut->value();
}

QString frmPlay::lblErroreText() const
{
    return lblErrore->text();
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

void frmPlay::moveSlider(int value)
{
    // Unlike setSliOutValue, Seeking is not raised here, so the change handler treats the new
    // value as a user's move.
    sliOut->setValue(value);
}

void frmPlay::setPicBarColour(long colour)
{
    QPalette p = picBar[0]->palette();
    // The long is 0x00BBGGRR: 0x0000FF gives red 255, green 0 and blue 0. Only display 1's text
    // colour changes.
    p.setColor(QPalette::WindowText,
               QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)));
    picBar[0]->setPalette(p);
}

QCheckBox *frmPlay::boxOf(CheckBox box) const
{
    switch (box) {
    case PlayerServices::chKAll:
        return chKAll;
    case PlayerServices::chkScan:
        return chkScan;
    case PlayerServices::chkRandom:
        return chkRandom;
    }
    return nullptr;
}

bool frmPlay::boxTicked(CheckBox box) const
{
    return boxOf(box)->isChecked();
}

// Ticking a box runs its click handler, which switches the mode.
void frmPlay::setBoxTicked(CheckBox box, bool ticked)
{
    boxOf(box)->setChecked(ticked);
}

void frmPlay::setAllBoxQuietly(bool ticked)
{
    // The blocker mutes chKAll's signals until the end of the function, so chKAll_Click does not
    // run for this change.
    const QSignalBlocker blocker(chKAll);
    chKAll->setChecked(ticked);
}

void frmPlay::setAllBoxEnabled(bool enabled)
{
    chKAll->setEnabled(enabled);
}
