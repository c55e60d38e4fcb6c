/*
 * Builds the mixer window in code and wires it to the channel mixer. The constructor lays out the
 * master sliders and their captions, the switch row, one strip per channel and the bottom panel.
 * Clicks and slider moves go to the handlers, and the channel mixer's signals go to the show
 * methods. Form_Load runs once: it loads the controller table from the settings file and fills the
 * master sliders with m_mixerLoading raised, so those code-made changes store and send nothing. It
 * then hands the master controllers to the channel mixer and stacks the strips. placeMasterColumn
 * runs again on every resize and after the load, because its layout depends on both the window
 * width and the table's entry count.
 */
#include "mixer/frmIndic.h"

#include "core/MessageNumbers.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/mainwindow/DropArguments.h"
#include "core/neighbours/ChordServices.h"
#include "core/neighbours/PermanentSubWindow.h"
#include "mixer/ChannelMixer.h"
#include "mixer/ChannelStrip.h"
#include "mixer/ConsolePalette.h"
#include "mixer/LevelMeter.h"
#include "mixer/MixerContext.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/ui/PanelFont.h"
#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QVariant>

using namespace ConsolePalette;

namespace {

// Geometry in pixels (15 twips each).
constexpr int MasterVolumeWidth = 117; // sliMC(0), 1755 twips
// The master volume ends at 2 + 117 = 119, so the column starts 3 pixels to its right.
constexpr int MastersLeft = 122;       // lblMast(i) and sliMC(i), i >= 1, one row each
constexpr int MasterCaptionWidth = 44; // lblMast(i)
// A slider narrower than this sends the whole column past the right edge; the slider's width is
// still held at this minimum so its geometry never goes negative.
constexpr int NarrowestMasterSlider = 16;
// Shorter than this beside its caption, a master slider stands under it, the full width of the
// column, where the rows fit above the strips.
constexpr int ShortestSliderBesideCaption = 48;
// Each master row is this tall, and each caption's font is 2 pixels smaller (9 pixels).
constexpr int MasterRowHeight = 11;
constexpr int SwitchRowTop = 44; // picMelody, picChords, picChorus, cmdPanic (660 twips)
constexpr int SwitchSize = 26;
constexpr int SwitchGap = 2; // 30 twips
// The switch row ends at 44 + 20 = 64. Stacked master rows must end by 84, so with 2 + 2 * rows *
// 11 <= 84 at most 3 rows (68) can stack; 4 rows would need 90.
constexpr int StripsTop = 84;
constexpr int WindowWidth = 246;
constexpr int BottomPanelHeight = 62;

// The label is a child of parent, so Qt deletes it together with the parent.
QLabel *label(QWidget *parent, const QRect &geometry, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    return l;
}

QPushButton *button(QWidget *parent, const QString &caption, const QRect &geometry,
                    const char *name)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(geometry);
    return b;
}

// A switch: a coloured panel with its button inside.
QPushButton *switchPanel(QWidget *parent, int left, const QString &caption, QWidget *&panel,
                         const char *name)
{
    // The panel is handed back through the reference so its background can show the switch's
    // state. Its button is inset by 2 pixels and measures 22 by 16.
    panel = new QWidget(parent);
    panel->setGeometry(left, SwitchRowTop, SwitchSize, SwitchSize - 6);
    return button(panel, caption, QRect(2, 2, SwitchSize - 4, SwitchSize - 10), name);
}

} // namespace

// The table first gets a lookup that returns empty text; Form_Load replaces it with one that
// returns localized messages.
frmIndic::frmIndic(PlayerSettings &player, MixerSettings &mixer, ChannelMixer &channels,
                   QWidget *parent)
    : QWidget(parent), m_player(player), m_mixer(mixer), m_channels(channels),
      m_table([](int) { return QString(); })
{
    setObjectName("frmIndic");
    setAcceptDrops(true);
    usePanelFont(*this);
    buildMasterSection();
    buildSwitchRow();
    buildStrips();
    buildBottomPanel();
    resize(WindowWidth, StripsTop + Channels * ChannelStrip::Height + BottomPanelHeight);
    // Level bars or lights as the last save left them.
    connect(&m_mixer, &SettingsPart::changed, this, [this] { ApplyChannelDisplays(); });
}

frmIndic::~frmIndic() = default;

void frmIndic::buildMasterSection()
{
    // Entry 0 is the master volume: wider, at the top left and without a caption. The other
    // entries get small captions. Every slider starts hidden, and Form_Load shows only the entries
    // the table has.
    for (int i = 0; i < ControllerTable::MaxEntries; ++i) {
        auto *s = new QSlider(Qt::Horizontal, this);
        s->setObjectName(QString("sliMC(%1)").arg(i));
        if (i == 0) {
            s->setGeometry(2, 4, MasterVolumeWidth, 18);
        } else {
            QLabel *caption = label(this, QRect(), "lblMast");
            QFont small = caption->font();
            small.setPixelSize(MasterRowHeight - 2);
            caption->setFont(small);
            caption->hide();
            m_lblMast[std::size_t(i)] = caption;
        }
        s->hide();
        // The window's eventFilter sees this slider's events as well as its value changes.
        s->installEventFilter(this);
        // i is captured by value, so each slider reports its own index.
        connect(s, &QSlider::valueChanged, this, [this, i] { sliMC_Change(i); });
        m_sliMC[std::size_t(i)] = s;
    }
    placeMasterColumn();
    m_lblTempo = label(this, QRect(2, 24, 56, 16), "lblTempo");
    m_lblKey = label(this, QRect(60, 24, 57, 16), "lblKey");
    for (QLabel *l : {m_lblTempo, m_lblKey})
        l->installEventFilter(this);
}

// The master sliders 1..7 right of the master volume, each inside the window: beside its
// caption, or under it where that leaves the slider too short and the rows fit above the
// strips; out of sight where not even a short slider fits.
void frmIndic::placeMasterColumn()
{
    // With the default width of 246 the column is 122 pixels wide. That leaves 122 - 44 = 78
    // pixels, at least 48, so each slider stands beside its caption. At width 200 the column is 76
    // and 76 - 44 = 32 is under 48; with 3 rows the column stacks at full width. At width 150 the
    // column is 26, so sliderWidth is 26 - 44 = -18 and the column moves to x = width().
    const int columnWidth = width() - MastersLeft - 2;
    // Counts the rows after the master volume, at least 1, so an empty table still passes the
    // stacking height test.
    const int rows = std::max(1, m_table.count() - 1);
    const bool stacked = columnWidth - MasterCaptionWidth < ShortestSliderBesideCaption &&
                         columnWidth >= MasterCaptionWidth &&
                         2 + 2 * rows * MasterRowHeight <= StripsTop;
    const int sliderOffset = stacked ? 0 : MasterCaptionWidth;
    const int sliderWidth = columnWidth - sliderOffset;
    const int left = sliderWidth >= NarrowestMasterSlider ? MastersLeft : width();
    for (int i = 1; i < ControllerTable::MaxEntries; ++i) {
        // Stacked items take two lines each, caption then slider. Side by side, each item takes
        // one line.
        const int top = 2 + (stacked ? 2 * (i - 1) : i - 1) * MasterRowHeight;
        m_lblMast[std::size_t(i)]->setGeometry(left, top, MasterCaptionWidth, MasterRowHeight);
        m_sliMC[std::size_t(i)]->setGeometry(
            left + sliderOffset, stacked ? top + MasterRowHeight : top,
            std::max(sliderWidth, NarrowestMasterSlider), MasterRowHeight);
    }
}

void frmIndic::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The column's layout depends on the window width, so it is placed again after every resize.
    placeMasterColumn();
}

void frmIndic::buildSwitchRow()
{
    // The panels sit at x = 2, 30 and 58, and the panic button sits at 86, 32 pixels wide.
    int left = SwitchGap;
    m_cmdMelody = switchPanel(this, left, "M", m_picMelody, "cmdMelody");
    left += SwitchSize + SwitchGap;
    m_cmdChords = switchPanel(this, left, "#", m_picChords, "cmdChords");
    left += SwitchSize + SwitchGap;
    m_cmdChorus = switchPanel(this, left, "V", m_picChorus, "cmdChorus");
    left += SwitchSize + SwitchGap;
    m_cmdPanic = button(this, "!", QRect(left, SwitchRowTop, 32, SwitchSize - 6), "cmdPanic");

    connect(m_cmdMelody, &QPushButton::clicked, this, [this] { cmdMelody_Click(); });
    connect(m_cmdChords, &QPushButton::clicked, this, [this] { cmdChords_Click(); });
    connect(m_cmdChorus, &QPushButton::clicked, this, [this] { cmdChorus_Click(); });
    connect(m_cmdPanic, &QPushButton::clicked, this, [this] { cmdPanic_Click(); });
}

void frmIndic::buildStrips()
{
    for (int ch = 0; ch < Channels; ++ch) {
        auto *strip = new ChannelStrip(ch, this);
        m_strips[std::size_t(ch)] = strip;
        connect(strip->cmdOn(), &QPushButton::clicked, this, [this, ch] { cmdOn_Click(ch); });
        connect(strip->cmdSolo(), &QPushButton::clicked, this, [this, ch] { cmdSolo_Click(ch); });
        // The moved value itself is ignored; sliControllerChange reads it from the strip's slider
        // for that entry.
        connect(strip, &ChannelStrip::sliderChanged, this, [this, strip, ch](int entry, int) {
            sliControllerChange(strip->slider(entry), ch, entry);
        });
        connect(strip, &ChannelStrip::programLabelClicked, this,
                [this, ch] { lblProgram_Click(ch); });
    }
}

void frmIndic::buildBottomPanel()
{
    m_picMidiOut = new QWidget(this);
    m_picMidiOut->setObjectName("picMidiOut");
    // The panel sits directly under the last strip; this matches the height the constructor gives
    // the window.
    m_picMidiOut->setGeometry(0, StripsTop + Channels * ChannelStrip::Height, WindowWidth,
                              BottomPanelHeight);
    m_label2 = label(m_picMidiOut, QRect(2, 2, 40, 16), "Label2");
    m_udTempo = new QScrollBar(Qt::Horizontal, m_picMidiOut);
    m_udTempo->setGeometry(44, 2, 100, 16);
    m_udTempo->setRange(-100, 100);
    m_udTempo->setPageStep(5);
    m_lblpTempo = label(m_picMidiOut, QRect(146, 2, 36, 16), "lblpTempo");
    m_label1 = label(m_picMidiOut, QRect(2, 20, 40, 16), "Label1");
    m_udTrans = new QScrollBar(Qt::Horizontal, m_picMidiOut);
    m_udTrans->setGeometry(44, 20, 100, 16);
    m_udTrans->setRange(-12, 12);
    m_udTrans->setPageStep(2);
    m_lblTrans = label(m_picMidiOut, QRect(146, 20, 36, 16), "lblTrans");
    for (QLabel *l : {m_lblpTempo, m_lblTrans})
        l->installEventFilter(this);
    m_cmdOptions = button(m_picMidiOut, "...", QRect(186, 2, 56, 34), "cmdOptions");
    m_chkVocal = new QCheckBox("Vocalist Emulator !", m_picMidiOut);
    m_chkVocal->setObjectName("chkVocal");
    m_chkVocal->setGeometry(2, 40, 150, 18);
    m_imgVoc = label(m_picMidiOut, QRect(160, 40, 20, 18), "imgVoc");
    m_imgVoc->setText(QString::fromUtf8("\u266A"));
    m_imgVoc->hide();

    connect(m_udTempo, &QScrollBar::valueChanged, this, [this] { udTempo_Change(); });
    connect(m_udTrans, &QScrollBar::valueChanged, this, [this] { udTrans_Change(); });
    // From here on, the displays follow what the channel mixer announces rather than the window's
    // own clicks.
    connect(&m_channels, &ChannelMixer::tempoChanged, this, &frmIndic::showTempo);
    connect(&m_channels, &ChannelMixer::keyChanged, this, &frmIndic::showKey);
    connect(&m_channels, &ChannelMixer::masterChanged, this,
            [this](int level) { showMaster(0, level); });
    connect(&m_channels, &ChannelMixer::masterScaleChanged, this, &frmIndic::showMaster);
    // A switched-off melody paints its panel red; a vocalist that is heard paints the chorus panel
    // green.
    connect(&m_channels, &ChannelMixer::melodyChanged, this,
            [this](int, bool off) { paintPanel(m_picMelody, off ? Red : Green); });
    connect(&m_channels, &ChannelMixer::vocalistChanged, this,
            [this](bool heard) { paintPanel(m_picChorus, heard ? Green : Red); });
    connect(&m_channels, &ChannelMixer::channelChanged, this, &frmIndic::showChannel);
    connect(&m_channels, &ChannelMixer::controllerChanged, this, &frmIndic::showController);
    connect(&m_channels, &ChannelMixer::soloChanged, this, &frmIndic::showSolo);
    connect(m_cmdOptions, &QPushButton::clicked, this, [this] { cmdOptions_Click(); });
    connect(m_chkVocal, &QCheckBox::clicked, this, [this] { chkVocal_Click(); });
}

void frmIndic::CaricaCaptionEMenu()
{
    m_cmdChorus->setToolTip(GetMessageText(800));
    m_cmdChords->setToolTip(GetMessageText(801));
    m_cmdMelody->setToolTip(GetMessageText(584));
    m_cmdPanic->setToolTip(GetMessageText(803));
    m_label2->setText(GetMessageText(804));
    m_label1->setText(GetMessageText(805));
    // Each master caption gets the same generic text. Form_Load then overwrites it with the
    // controller names for the entries the table has.
    for (int i = 1; i < ControllerTable::MaxEntries; ++i)
        m_lblMast[std::size_t(i)]->setText(GetMessageText(806));
}

void frmIndic::Form_Load()
{
    // Later calls return at once, so the load sequence runs only once.
    if (m_loaded)
        return;
    m_loaded = true;
    CaricaCaptionEMenu();
    for (QLabel *l : {m_lblTempo, m_lblKey, m_lblpTempo, m_lblTrans})
        l->clear();

    // Raised while code fills the sliders, so their change handlers store and send nothing.
    m_mixerLoading = true;
    m_table = ControllerTable([](int message) { return GetMessageText(message); });
    // A non-empty result names an entry that cannot be used. It is added to a status notice, and
    // the load goes on with what the table holds.
    const QString badKey = m_table.load(IniFile(AppFolder::settingsFile()));
    if (!badKey.isEmpty())
        showStatusNotice(GetMessageText(MessageNumber::ControllersEntryUnusable) + badKey);

    for (int i = 0; i < m_table.count(); ++i) {
        QSlider *s = sliMC(i);
        // The range is set before the value, so the value is not clamped to the slider's old
        // range.
        s->setRange(m_table.ControllerMin[i], m_table.ControllerMax[i]);
        if (i >= 1)
            lblMast(i)->setText(m_table.ControllerNames[i].left(7));
        s->setValue(m_table.ControllerScale[i]);
        sliMC_Change(i); // the tool tip, also when the value did not change
        if (i >= 1)
            lblMast(i)->show();
        s->show();
    }
    m_mixerLoading = false;
    // Called after the flag is lowered, so the channel mixer receives the table's numbers, scales
    // and minimums once.
    m_channels.setMasterControllers(
        {m_table.ControllerNumbers, m_table.ControllerScale, m_table.ControllerMin});
    placeMasterColumn(); // as many rows as the table has entries

    // Strips are stacked from StripsTop, each below the previous one by its own height.
    int top = StripsTop;
    for (int ch = 0; ch < Channels; ++ch) {
        ChannelStrip *strip = picMidi(ch);
        strip->move(0, top);
        top += strip->height();
        paintPanel(strip->picBut(), Green);
        // The caption is the 1-based channel number in two digits: channel 0 shows "01" and
        // channel 9 shows "10".
        strip->cmdOn()->setText(QString("%1").arg(ch + 1, 2, 10, QChar('0')));
        for (int entry = 1; entry < ControllerTable::SliderEntries; ++entry)
            strip->slider(entry)->setToolTip(m_table.ControllerNames[entry]);
    }
    SetChannelLabels();
    ResetMixerControls();

    // The switches as the settings left them.
    paintPanel(m_picMelody, m_channels.melodySwitchedOff() ? Red : Green);
    paintPanel(m_picChorus, m_player.ChorusOn ? Green : Red);
    paintPanel(m_picChords, chordsShown() ? Green : Red);
    m_chkVocal->setChecked(m_player.ChorusEmulator);
    paintText(m_chkVocal, m_chkVocal->isChecked() ? DarkGreen : Red);
    m_cmdOptions->setEnabled(optionsDialogAvailable());
}

void frmIndic::ResetChannelIndicators()
{
    // The melody switch is enabled, while every strip is disabled and its button panel painted
    // red.
    m_picMelody->setEnabled(true);
    for (int ch = 0; ch < Channels; ++ch) {
        picMidi(ch)->setEnabled(false);
        paintPanel(picMidi(ch)->picBut(), Red);
    }
}

void frmIndic::SetChannelLabels()
{
    for (int ch = 0; ch < Channels; ++ch) {
        // Only the drum channel's program label gets text, in bold dark red; every other label is
        // cleared.
        if (ch != DrumChannel) {
            picMidi(ch)->lblProgram()->clear();
            continue;
        }
        QLabel *drums = picMidi(ch)->lblProgram();
        drums->setText(GetMessageText(574));
        QFont bold = drums->font();
        bold.setBold(true);
        drums->setFont(bold);
        paintText(drums, DarkRed);
    }
}

void frmIndic::ResetMixerControls()
{
    // Raised so the reset values below are neither stored nor sent.
    m_mixerLoading = true;
    m_imgVoc->hide();
    for (int ch = 0; ch < Channels; ++ch) {
        ChannelStrip *strip = picMidi(ch);
        for (int entry = 0; entry < ControllerTable::SliderEntries; ++entry)
            strip->slider(entry)->setValue(
                SongControllerValues::resetValue(m_table.ControllerNumbers.value(entry)));
        strip->setPgrMidi(0);
    }
    // Runs before the flag is lowered, so the display refresh also happens in loading mode.
    ApplyChannelDisplays();
    m_mixerLoading = false;
}

void frmIndic::ApplyChannelDisplays()
{
    // With ProgBar set, each strip shows its level bar and hides its light; without it, the light
    // shows and the bar is hidden.
    const bool progBar = m_mixer.ProgBar;
    for (int ch = 0; ch < Channels; ++ch) {
        ChannelStrip *strip = picMidi(ch);
        // No colour gives each light the strip's own background again.
        setChannelLight(ch, std::nullopt);
        strip->ppgrMidi()->setVisible(progBar);
        strip->lblOn()->setVisible(!progBar);
    }
}

void frmIndic::setChannelLevel(int ch, int level)
{
    picMidi(ch)->setPgrMidi(level);
}

void frmIndic::setChannelLight(int ch, std::optional<QColor> colour)
{
    QLabel *light = picMidi(ch)->lblOn();
    // The palette is copied from the strip, so a light with no colour takes the strip's Window
    // colour.
    QPalette p = picMidi(ch)->palette();
    if (colour)
        p.setColor(QPalette::Window, *colour);
    light->setPalette(p);
}

void frmIndic::setLblProgram(int ch, const QString &caption)
{
    picMidi(ch)->lblProgram()->setText(caption);
}

void frmIndic::setImgVocVisible(bool visible)
{
    m_imgVoc->setVisible(visible);
}

void frmIndic::setLblKey(const QString &text)
{
    m_lblKey->setText(text);
}

void frmIndic::setLblTempo(const QString &text)
{
    m_lblTempo->setText(text);
}

void frmIndic::dragEnterEvent(QDragEnterEvent *event)
{
    // Only URLs or text are accepted; for any other data the drop is refused.
    if (event->mimeData()->hasUrls() || event->mimeData()->hasText())
        event->acceptProposedAction();
}

void frmIndic::dropEvent(QDropEvent *event)
{
    // The drop position comes in pixels and is converted to twips before it is passed to the
    // player's drop handler with the buttons and modifiers.
    const QPointF at = event->position();
    dropOnPlayer(event->mimeData(), int(event->dropAction()), buttonState(event->buttons()),
                 shiftState(event->modifiers()), at.x() * TwipsPerPixel, at.y() * TwipsPerPixel);
    event->acceptProposedAction();
}

void frmIndic::closeEvent(QCloseEvent *event)
{
    // Only the program closes the mixer; its own close box does nothing.
    closeOnlyWithProgram(event);
}
