/*
 * Builds the chords window and serves as the engine's ChordView. It holds the chord and channel
 * captions, the history box, the channel and scan radio buttons, and a piano keyboard drawn into a
 * twips picture. Button clicks are passed to ChordState, and its choiceChanged signal checks the
 * matching buttons again, so the buttons follow the state whichever way a choice changes. A click
 * on the keyboard sounds the key through the mixer's output and draws it red while no song plays.
 * A click with any button but the left one plays the key with the tuner program, then silences
 * everything.
 */
#include "mixer/chords/frmChords.h"

#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/mainwindow/SongPopup.h"
#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/MixerServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/PlayerServices.h"
#include "lyrics/window/PictureView.h"
#include "mixer/ConsolePalette.h"
#include "mixer/MixerContext.h"
#include "mixer/chords/ChordEngine.h"
#include "platform/queue/MidiCodes.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/PanelFont.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>

using namespace ConsolePalette;

namespace {

constexpr int TunerProgram = 16; // a sustained organ sound
constexpr long TuningLabelTop = 420; // twips: "LA" on the A keys while no song plays
constexpr int KeyVelocity = 100;

long bgr(int paletteColour)
{
    const QColor c = colour(paletteColour);
    // Red goes in the low byte, green in the next and blue above it, so pure red gives 0x0000FF.
    return long(c.red()) | long(c.green()) << 8 | long(c.blue()) << 16;
}

} // namespace

frmChords::frmChords(ChordEngine &engine, const PlayerSettings &player, QWidget *parent)
    : QWidget(parent), m_engine(engine), m_player(player)
{
    setWindowTitle(QStringLiteral("Chords"));
    usePanelFont(*this);
    m_lblChord = new QLabel(this);
    QFont big = m_lblChord->font();
    big.setPixelSize(26);
    big.setBold(true);
    m_lblChord->setFont(big);
    m_lblChord->setMinimumWidth(110);
    m_lblCh = new QLabel(this);
    m_lblCh->setMinimumWidth(150);
    // A chord shown or cleared must not move the keyboard: its resize redraws it empty.
    for (QLabel *label : {m_lblChord, m_lblCh}) {
        // The sample text holds a capital and a descender, so the height fixed from it fits any
        // caption; the label is emptied straight after.
        label->setText(QStringLiteral("Xg"));
        label->setFixedHeight(label->sizeHint().height());
        label->clear();
    }
    for (QLabel *&label : m_labels)
        label = new QLabel(this);
    m_txtPrevChords = new QPlainTextEdit(this);
    m_txtPrevChords->setReadOnly(true);
    m_txtPrevChords->setFixedWidth(90);

    // The channels in two rows under their caption: "A" and 1..8, then 9..16 under 1..8.
    auto *channels = new QButtonGroup(this);
    auto *channelGrid = new QGridLayout;
    channelGrid->setHorizontalSpacing(4);
    channelGrid->setVerticalSpacing(0);
    // Button id i stands for channel i - 1 and id 0 for Automatic; ids 1..8 go in row 0 beside
    // "A", and ids 9..16 go in row 1 from the column under 1.
    for (int i = 0; i < 17; ++i) {
        m_optCh[std::size_t(i)] =
            new QRadioButton(i == 0 ? QStringLiteral("A") : QString::number(i), this);
        channels->addButton(m_optCh[std::size_t(i)], i);
        if (i <= 8)
            channelGrid->addWidget(m_optCh[std::size_t(i)], 0, i);
        else
            channelGrid->addWidget(m_optCh[std::size_t(i)], 1, i - 8);
    }
    // The stretching column after channel 8 keeps the buttons packed to the left.
    channelGrid->setColumnStretch(9, 1);
    connect(channels, &QButtonGroup::idClicked, this, [this](int i) { optCh_Click(i); });

    auto *scans = new QButtonGroup(this);
    const char *scanCaptions[] = {"C", "B", "1"};
    auto *scanRow = new QHBoxLayout;
    scanRow->setSpacing(4);
    for (int i = 0; i < 3; ++i) {
        m_optScan[std::size_t(i)] = new QRadioButton(QString::fromLatin1(scanCaptions[i]), this);
        scans->addButton(m_optScan[std::size_t(i)], i);
        scanRow->addWidget(m_optScan[std::size_t(i)]);
    }
    connect(scans, &QButtonGroup::idClicked, this, [this](int i) { optScan_Click(i); });

    m_chkNormC = new QCheckBox(QStringLiteral("Normalized Chord"), this);
    connect(m_chkNormC, &QCheckBox::clicked, this, [this] { chkNormC_Click(); });
    m_HSOt = new QScrollBar(Qt::Horizontal, this);
    // The value is the first octave shown, 0..6; each move redraws the keyboard through
    // HSOt_Change.
    m_HSOt->setRange(0, 6);
    m_HSOt->setPageStep(1);
    m_HSOt->setFixedWidth(80);
    connect(m_HSOt, &QScrollBar::valueChanged, this, [this](int v) { HSOt_Change(v); });
    m_lblOt = new QLabel(this);
    m_lblOt->setMinimumWidth(12);
    m_cmdPrint = new QPushButton(QStringLiteral("Song Book"), this);
    connect(m_cmdPrint, &QPushButton::clicked, this, [] { PrintChordWindowSongBook(); });

    m_picture.setScaleMode(LyricPicture::Twips);
    m_picture.setFontSize(7);
    m_picKeyb = new PictureView(m_picture, this);
    m_picKeyb->setMinimumSize(120, 80);
    m_picKeyb->installEventFilter(this);
    // The key boxes follow the picture's size, so a resize redraws every key released.
    m_picKeyb->onResized = [this] { ClearKeyboard(); };

    // Rows narrow enough for the player's width: chord and instrument; scan and drawing;
    // channel caption and octave; the channels; the keyboard.
    auto *chordRow = new QHBoxLayout;
    chordRow->addWidget(m_lblChord);
    chordRow->addWidget(m_labels[2]); // Label4: instrument
    chordRow->addWidget(m_lblCh, 1);
    auto *scanLine = new QHBoxLayout;
    scanLine->addWidget(m_labels[0]); // Label2: scan
    scanLine->addLayout(scanRow);
    scanLine->addSpacing(12);
    scanLine->addWidget(m_chkNormC);
    scanLine->addStretch(1);
    auto *channelLine = new QHBoxLayout;
    channelLine->addWidget(m_labels[1]); // Label3: channel preset or auto
    channelLine->addStretch(1);
    channelLine->addWidget(m_labels[3]); // Label5: octave
    channelLine->addWidget(m_HSOt);
    channelLine->addWidget(m_lblOt);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_picKeyb, 1);
    bottom->addWidget(m_txtPrevChords);
    bottom->addWidget(m_cmdPrint, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(2);
    layout->addLayout(chordRow);
    layout->addLayout(scanLine);
    layout->addLayout(channelLine);
    layout->addLayout(channelGrid);
    layout->addLayout(bottom, 1);

    ChordState &state = m_engine.state();
    // The window is both the view and the connection context, so these connections end when the
    // window is deleted.
    state.connectView(*this, this);
    connect(&state, &ChordState::choiceChanged, this, [this] { showChoices(); });
}

void frmChords::showChoices()
{
    const ChordState &state = m_engine.state();
    // Clamping keeps each index valid: channel -1 checks "A" and channel 15 checks button 16,
    // while scan modes -1..1 check C, B and 1.
    m_optCh[std::size_t(std::clamp(state.channel() + 1, 0, 16))]->setChecked(true);
    m_optScan[std::size_t(std::clamp(state.scanMode() + 1, 0, 2))]->setChecked(true);
}

void frmChords::Form_Load()
{
    CaricaCaptionEMenu();
    // Four octaves are shown from octave 3, unlike the six LoadChords sets. The scroll bar emits
    // valueChanged only when its value differs, which redraws once more.
    m_keyShownPressed = false;
    m_engine.ResetNoteStates();
    m_engine.KeyboardOctave = 3;
    m_engine.KeyboardOctaves = 4;
    ClearKeyboard();
    showChoices();
    m_HSOt->setValue(m_engine.KeyboardOctave);
    m_lblOt->setText(QString::number(m_engine.KeyboardOctave));
}

void frmChords::CaricaCaptionEMenu()
{
    m_picKeyb->setToolTip(GetMessageText(352));
    m_chkNormC->setText(GetMessageText(1009));
    m_optScan[2]->setToolTip(GetMessageText(1011));
    m_optScan[1]->setToolTip(GetMessageText(1012));
    m_optScan[0]->setToolTip(GetMessageText(1013));
    m_labels[3]->setText(GetMessageText(1016));
    m_labels[2]->setText(GetMessageText(1017));
    m_labels[1]->setText(GetMessageText(1018));
    m_labels[0]->setText(GetMessageText(680));
}

void frmChords::setChannelButtonColour(int index, int colour)
{
    if (index >= 0 && index <= 16)
        paintText(m_optCh[std::size_t(index)], colour);
}

QString frmChords::chordCaption() const
{
    return m_lblChord->text();
}

void frmChords::setChord(const QString &caption, int colour)
{
    paintText(m_lblChord, colour);
    m_lblChord->setText(caption);
}

QString frmChords::previousChords() const
{
    // The box holds "\n" lines, but callers receive "\r\n" lines, the form the history entries are
    // joined in; setPreviousChords removes the "\r" again.
    return m_txtPrevChords->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void frmChords::setPreviousChords(const QString &text)
{
    QString lines = text;
    m_txtPrevChords->setPlainText(lines.remove(QLatin1Char('\r')));
}

void frmChords::setChannelCaption(const QString &text)
{
    m_lblCh->setText(text);
}

bool frmChords::normalizedChords() const
{
    return m_chkNormC->isChecked();
}

KeyboardGeometry frmChords::geometry() const
{
    // The geometry is rebuilt on every call from the picture's current size and octave count, so
    // key boxes follow resizes and octave changes.
    return KeyboardGeometry(m_picture.ScaleWidth(), m_picture.ScaleHeight(),
                            m_engine.KeyboardOctaves);
}

void frmChords::ClearKeyboard()
{
    m_lblCh->clear();
    m_lblChord->clear();
    m_picture.Cls();
    // Every key of each shown octave is drawn released, and each white key also draws the black
    // keys beside it on top.
    for (int octave = 0; octave < m_engine.KeyboardOctaves; ++octave)
        for (int key = 0; key < 12; ++key)
            DrawKey(octave, key, -1, -1, -1);
    m_picture.Refresh();
}

// A box outlined in black, filled inside with the palette colour (or white / black).
void frmChords::drawBox(const KeyboardGeometry::Box &box, int colour, bool black)
{
    const long fill = colour >= 0 ? bgr(colour) : black ? bgr(Black) : bgr(White);
    // A black box one pixel larger is filled first, then the inner box one pixel smaller in the
    // fill colour, which leaves a one-pixel black outline.
    m_picture.FillBox(box.x1, box.y1, box.x2 + TwipsPerPixel, box.y2 + TwipsPerPixel, bgr(Black));
    m_picture.FillBox(box.x1 + TwipsPerPixel, box.y1 + TwipsPerPixel, box.x2, box.y2, fill);
}

void frmChords::DrawKey(int octave, int key, int colour, int left, int right)
{
    const KeyboardGeometry g = geometry();
    const KeyboardGeometry::Box box = g.keyBox(octave, key);
    const bool black = KeyboardGeometry::isBlack(key);
    drawBox(box, colour, black);
    m_picture.setForeColor(bgr(Black));
    if (key == 0) {
        m_picture.setCurrentX(box.x1 + 30);
        m_picture.setCurrentY(15);
        // Each C key is labelled with its octave number, so the leftmost C shows KeyboardOctave.
        m_picture.Print(QString::number(octave + m_engine.KeyboardOctave));
    }
    if (key == 9 && !playerState().Playing) {
        // The tuning note's label, below the black keys beside it even on a tall keyboard.
        const long belowBlackKeys = g.keyBox(octave, 10).y2 + TwipsPerPixel;
        m_picture.setCurrentX(box.x1 + 15);
        m_picture.setCurrentY(std::max(TuningLabelTop, belowBlackKeys));
        m_picture.Print(QStringLiteral("LA"));
    }
    // A black key ends here. A white key draws its black neighbours again, the left one in `left`
    // and the right one in `right`, where -1 means released.
    if (black)
        return;
    // The black keys beside a white key stay on top of it.
    if (KeyboardGeometry::hasBlackLeft(key))
        DrawKey(octave, key - 1, left, -1, -1);
    if (KeyboardGeometry::hasBlackRight(key))
        DrawKey(octave, key + 1, right, -1, -1);
}

void frmChords::optCh_Click(int index)
{
    // Index 0 becomes Automatic (-1) and index n channel n - 1; the state clamps the value and
    // signals only on a change.
    m_engine.state().setChannel(index - 1);
    m_picture.Refresh();
}

void frmChords::optScan_Click(int index)
{
    m_engine.state().setScanMode(index - 1);
    m_picture.Refresh();
}

void frmChords::chkNormC_Click()
{
    const bool normalized = m_chkNormC->isChecked();
    paintText(m_chkNormC, normalized ? DarkGreen : Red);
    // Normalized chords use four octaves and plain ones five; ClearKeyboard draws with the new
    // count.
    m_engine.KeyboardOctaves = normalized ? 4 : 5;
    ClearKeyboard();
}

void frmChords::HSOt_Change(int value)
{
    m_lblOt->setText(QString::number(value));
    m_engine.KeyboardOctave = value;
    ClearKeyboard();
}

void frmChords::picKeyb_MouseDown(Qt::MouseButton button, double x, double y)
{
    const bool playing = playerState().Playing;
    // While a song plays, only the left button sounds a key, and the key is not drawn pressed.
    if (button != Qt::LeftButton && playing)
        return;
    m_clicked = geometry().hitTest(x, y);
    if (!playing) {
        DrawKey(m_clicked.octave, m_clicked.key, Red, -1, -1);
        m_picture.Refresh();
        // This flag tells MouseUp to clear the red key; during playback nothing is drawn, so
        // nothing needs clearing.
        m_keyShownPressed = true;
    }
    SuonaAccordatore(button == Qt::LeftButton ? 1 : 2);
}

void frmChords::picKeyb_MouseUp()
{
    if (!m_keyShownPressed)
        return;
    m_keyShownPressed = false;
    ClearKeyboard();
}

void frmChords::SuonaAccordatore(int mode)
{
    // The note is (octave index + first octave shown) × 12 + key, so octave 1 with KeyboardOctave
    // 3 and key 9 gives 57.
    m_note = KeyboardGeometry::noteNumber(m_clicked, m_engine.KeyboardOctave);
    if (m_note > 127)
        return; // above the MIDI range: drawn, never sent
    // The left button plays the note on channel 0 with program 0 and leaves it sounding. Any other
    // button plays it with the tuner program, shows a message, then calls MidiPanic and clears the
    // keyboard.
    if (mode == 1) {
        SuonaNota(0, 0, m_note);
        return;
    }
    SuonaNota(0, TunerProgram, m_note);
    MessageBoxes::instance().show(GetMessageText(351), windowTitle());
    TerminaNota();
    ClearKeyboard();
}

void frmChords::SuonaNota(int channel, int program, int note)
{
    const bool playing = playerState().Playing;
    PlayerServices *player = neighbours().player;
    // The player's MIDI reset is sent once, on the first key played while no song is playing.
    if (!playing && !m_keyboardResetSent && player) {
        player->MidiReset(m_player.ResetType - 1);
        m_keyboardResetSent = true;
    }
    using Tag = MixerOutput::Tag;
    const ChannelMixerServices *channels = neighbours().channels;
    // The channel is prepared with notes and sound off, a program change and the master volume,
    // unless a song is playing and uses that channel; in that case only the note is sent.
    if (!playing || !channels || !channels->channelUsed(channel)) {
        m_output.shortMessage(Midi::ControlChange + channel, Midi::AllNotesOff, 0, Tag::Zero);
        m_output.shortMessage(Midi::ControlChange + channel, Midi::AllSoundOff, 0, Tag::Zero);
        m_output.shortMessage(Midi::ProgramChange + channel, program, 0, Tag::Zero);
        const QList<int> &scale = masterControllers().scale;
        // The master volume is the low byte of the first master scale value, or 0 when the scale
        // is empty.
        const int master = scale.isEmpty() ? 0 : scale[0] & 0xFF;
        m_output.shortMessage(Midi::ControlChange + channel, Midi::Volume, master, Tag::Zero);
    }
    m_output.shortMessage(Midi::NoteOn + channel, note, KeyVelocity, Tag::Zero);
}

void frmChords::TerminaNota()
{
    if (PlayerServices *player = neighbours().player)
        player->MidiPanic();
}

void frmChords::closeEvent(QCloseEvent *event)
{
    // The close is refused; onCloseBox, when set, decides what happens instead.
    event->ignore();
    if (onCloseBox)
        onCloseBox();
}

void frmChords::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && onEscape) {
        onEscape();
        return;
    }
    if (!handleSongListKeys(event))
        QWidget::keyPressEvent(event);
}

bool frmChords::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_picKeyb) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // Pixel positions are scaled to twips, the units KeyboardGeometry works in.
            const QPointF p = mouse->position() * TwipsPerPixel;
            picKeyb_MouseDown(mouse->button(), p.x(), p.y());
            // Presses and releases on the keyboard are consumed here and go no further to the
            // picture.
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            picKeyb_MouseUp();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
