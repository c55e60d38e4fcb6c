/*
 * Builds a modal options dialog with five tab pages of checks, radio-button groups, scroll bars
 * with value labels, combos, list and text boxes, then loads values into them from the settings.
 * Each control made through the new* helpers is stored by object name in a per-kind map, so
 * captions, fills and handlers all find controls by name, and every scroll bar's value label is
 * named by its spec. The constructor builds the pages, wires the handlers, then runs Form_Load.
 * Form_Load sets captions, applies the fills from OptionsLoad and starts timStart, which later
 * picks the tab from OptionsCaller. An application-wide event filter handles clicks on the pick
 * labels and Ctrl+Tab. Form_Unload runs once, from done or the destructor, to restore the
 * recorder's checks and reset OptionsCaller.
 */
#include "options/frmOptions.h"

#include "core/CoreState.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/arrange/ArrangeWindows.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/RecorderServices.h"
#include "lyrics/window/PictureView.h"
#include "options/ValueLabelFormat.h"
#include "platform/ui/Twips.h"
#include "playback/timers/TimerHost.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// One caption entry: the object name of the control, the message number whose text it shows, and a
// suffix appended to that text. For example, {"lblMelody", 588, "4)"} sets lblMelody to the text
// of message 588 followed by "4)".
struct Caption {
    const char *name;
    int message;
    const char *suffix = "";
};

// Captions by message number; a number the catalogue lacks shows "!!?!!".
const Caption Captions[] = {
    {"lblVolMel", 576},
    {"chkBank", 577},
    {"frmReset", 578},
    {"chkReset", 579},
    {"lblDelay", 580},
    {"frmSysex", 581},
    {"chkSysexWB", 582},
    {"chkSysex", 583},
    {"frmMelody", 584},
    {"chkMelSet", 585},
    {"lblInstr", 587},
    {"Label10", 587},
    {"lblMelody", 588, "4)"},
    {"Label8", 588, "16)"},
    {"frmDeviceType", 589},
    {"cmdReset", 590},
    {"optReset(1)", 591},
    {"chkSkip", 592},
    {"chkCVol", 593},
    {"chkPBar", 594},
    {"chkMCI", 595},
    {"Label3", 596},
    {"lblSolo", 597},
    {"Label2", 598},
    {"Label1", 599},
    {"cmdRegister", 600},
    {"cmdMultimedia", 603},
    {"frmLoad", 604},
    {"Label4", 605},
    {"frmTimer", 606},
    {"chkReal", 607},
    {"Label5", 610},
    {"fraSample4", 611},
    {"optCPU(1)", 612},
    {"optCPU(0)", 613},
    {"chkVertical", 614},
    {"chkFilterLyrics", 615},
    {"frmDefLyr", 616},
    {"optDefLyr(2)", 617},
    {"optDefLyr(1)", 618},
    {"optDefLyr(0)", 619},
    {"frmSyl", 620},
    {"chkDCont", 621},
    {"chkLine", 623},
    {"chkMeta", 625},
    {"chkWB", 627},
    {"frmReText", 629},
    {"optReText(2)", 630},
    {"optReText(1)", 631},
    {"optReText(0)", 632},
    {"frmKaraoke", 633},
    {"cmdBackPic", 634},
    {"frmCent", 635},
    {"chkCentV", 636},
    {"chkCent", 637},
    {"cmdKarColor(2)", 638},
    {"cmdKarColor(1)", 639},
    {"cmdKarColor(0)", 640},
    {"frmBackGround", 641},
    {"lblDesktop", 1299},
    {"lblFonts", 1300},
    {"chkStretch", 1301},
    {"chkVideoAlternate", 642},
    {"chkVideoFullScreen", 643},
    {"fraSample1", 644},
    {"frmMarkers", 645},
    {"chkMarkers(2)", 646},
    {"chkMarkers(1)", 647},
    {"chkMarkers(0)", 648},
    {"chkItalian", 649},
    {"chkTurboStart", 650},
    {"lblFadeOut", 651},
    {"lblScan", 652},
    {"cmdApply", 653},
    {"cmdCancel", 654},
    {"cmdOK", 655},
    {"cmdAudioFormat", 1309},
    {"cmdAudioMixer", 1310},
    {"cmdAudioProperty", 1311},
    {"chkAudioFmtHard", 1312},
    {"lblVideoDriver", 1313},
    {"cmdVideoSource", 1314},
    {"cmdVideoFormat", 1315},
    {"cmdVideoDisplay", 1316},
    {"cmdVideoCompression", 1317},
    {"frmCapSave", 1318},
    {"optCapSave(0)", 1319},
    {"optCapSave(1)", 1320},
    {"optCapSave(2)", 1321},
    {"optCapSave(3)", 1322},
    {"chkShowCompression", 1323},
    {"chkVideoOverlay", 1324},
    {"chkAudioCapture", 1325},
    {"chkSavePhoto", 1326},
    {"chkPhotoOnWindow", 1327},
    {"lblCaptureRate", 1328},
    {"lblPreviewRate", 1329},
    {"lblTimeMax", 1330},
};

// Tooltips use the same entry type with no suffix; the four syllable checks share message 622.
const Caption ToolTips[] = {{"chkDCont", 622},
                            {"chkLine", 622},
                            {"chkMeta", 622},
                            {"chkWB", 622},
                            {"cmdSalvaDesktop", 1308}};

// One title per tab, in the order the constructor adds the pages: player, MIDI, karaoke, capture,
// advanced.
const int TabMessages[frmOptions::PageCount] = {656, 659, 662, 1307, 548};

// Texts no message replaces.
const std::pair<const char *, const char *> FixedTexts[] = {
    {"chkAutoStart", "AutoStart"},
    {"optReset(2)", "GM"},
    {"optReset(3)", "GS"},
    {"optReset(4)", "XG"},
    {"frmVocal", "Vocalist"},
    {"lblVocInstr", "Program"},
    {"Label11", "LSB "},
    {"Label12", "MSB "},
    {"lblEmulator", "Emulator"},
    {"frmVideo", "Video"},
    {"frmVideoCap", "Video"},
    {"frmAudioCap", "Audio"},
    {"lblAudioEncoder", "Audio-Encoder program"},
    {"lblEncParam", "Params "},
    {"lblCapYield", "Yield"},
    {"lblFPSView", "FPS"}};

// The group box test comes first. QAbstractButton covers check, radio and push buttons alike. A
// scroll bar, combo or other widget type is left unchanged, with no error.
void setCaption(QWidget *control, const QString &text)
{
    if (auto *frame = qobject_cast<QGroupBox *>(control))
        frame->setTitle(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
}

// Linear search of the scroll bar specs by name. It returns nullptr for an unknown name.
// newScrollRow dereferences the result unchecked, so every bar name passed there must be in the
// spec list.
const OptionScrollBar *barSpec(const QString &name)
{
    for (const OptionScrollBar &bar : ValueLabelFormat::scrollBars()) {
        if (name == QLatin1String(bar.name))
            return &bar;
    }
    return nullptr;
}

// With a parent, the layout is installed on it. With nullptr it is free and must be added to
// another layout, as the MIDI, karaoke and capture pages do. Top alignment keeps the rows packed
// at the top instead of spread over the page.
QVBoxLayout *column(QWidget *parent)
{
    auto *layout = new QVBoxLayout(parent);
    layout->setAlignment(Qt::AlignTop);
    return layout;
}

// The new row is already inside `into`, which owns it, so callers only fill it.
QHBoxLayout *row(QBoxLayout *into)
{
    auto *layout = new QHBoxLayout;
    into->addLayout(layout);
    return layout;
}

} // namespace

// The order matters. The pages must exist before connectHandlers, because it looks the controls up
// by name. timStart must exist before Form_Load, because Form_Load starts it. The filter goes on
// qApp so that clicks on labels and Ctrl+Tab in any child widget reach eventFilter.
frmOptions::frmOptions(Services services, QWidget *parent)
    : QDialog(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    tbsOptions = new QTabWidget(this);
    tbsOptions->setObjectName(QStringLiteral("tbsOptions"));
    layout->addWidget(tbsOptions);
    // Each page is a bare widget added with empty tab text; CaricaCaptionEMenu fills in the titles
    // later.
    for (int i = 0; i < PageCount; ++i) {
        PicOptions[std::size_t(i)] = new QWidget;
        PicOptions[std::size_t(i)]->setObjectName(QStringLiteral("PicOptions(%1)").arg(i));
        tbsOptions->addTab(PicOptions[std::size_t(i)], QString());
    }
    buildPlayerPage(PicOptions[0]);
    buildMidiPage(PicOptions[1]);
    buildKaraokePage(PicOptions[2]);
    buildCapturePage(PicOptions[3]);
    buildAdvancedPage(PicOptions[4]);
    buildButtons();
    connectHandlers();
    timStart = m_services.timers.createTimer(true, [this] { timStart_Timer(); });
    qApp->installEventFilter(this);
    Form_Load();
}

frmOptions::~frmOptions()
{
    // The filter is removed first so no event reaches a dialog being destroyed. Form_Unload does
    // nothing here if done already ran it.
    qApp->removeEventFilter(this);
    Form_Unload();
}

// ---- building ----

QCheckBox *frmOptions::newCheck(const char *name, QWidget *parent)
{
    // Registering by object name is what lets check(name), the caption tables and the fills reach
    // this box. It starts two-state; setValue switches it to tristate only when it is given 2.
    auto *box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setTristate(false);
    m_checks.insert(box->objectName(), box);
    return box;
}

QLabel *frmOptions::newLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    m_labels.insert(label->objectName(), label);
    return label;
}

QGroupBox *frmOptions::newFrame(const char *name, QWidget *parent)
{
    auto *frame = new QGroupBox(parent);
    frame->setObjectName(QString::fromLatin1(name));
    m_frames.insert(frame->objectName(), frame);
    return frame;
}

QPushButton *frmOptions::newButton(const char *name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    m_buttons.insert(button->objectName(), button);
    return button;
}

// One QButtonGroup per array name, created on first use and owned by the dialog. The index becomes
// the button's id, so checkedId returns it directly. The object name, such as "optReset(1)",
// matches the entries in the caption tables.
QRadioButton *frmOptions::newOption(const char *array, int index, QWidget *parent)
{
    const QString name = QString::fromLatin1(array);
    QButtonGroup *&group = m_options[name];
    if (!group)
        group = new QButtonGroup(this);
    auto *option = new QRadioButton(parent);
    option->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(index));
    group->addButton(option, index);
    return option;
}

// Builds a row with the caption label (stretch 3), the horizontal bar (stretch 2) and a value
// label. Range and steps come from the spec. The value label takes the name the spec gives, which
// is how ScrollBar_Change finds it again.
QWidget *frmOptions::newScrollRow(const char *caption, const char *bar, QWidget *parent)
{
    const OptionScrollBar *spec = barSpec(QString::fromLatin1(bar));
    auto *holder = new QWidget(parent);
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(newLabel(caption, holder), 3);
    auto *scroll = new QScrollBar(Qt::Horizontal, holder);
    scroll->setObjectName(QString::fromLatin1(bar));
    scroll->setRange(spec->min, spec->max);
    scroll->setSingleStep(spec->small);
    scroll->setPageStep(spec->large);
    scroll->setMinimumWidth(120);
    m_bars.insert(scroll->objectName(), scroll);
    layout->addWidget(scroll, 2);
    QLabel *value = newLabel(spec->label, holder);
    value->setMinimumWidth(36);
    layout->addWidget(value);
    return holder;
}

// chkMarkers is built with newOption, so it lives in m_options as three radio buttons and is read
// with selectedOption, not check().
void frmOptions::buildPlayerPage(QWidget *page)
{
    QVBoxLayout *layout = column(page);
    QGroupBox *video = newFrame("frmVideo", page);
    auto *videoRow = new QHBoxLayout(video);
    videoRow->addWidget(newCheck("chkVideoAlternate", video));
    videoRow->addWidget(newCheck("chkVideoFullScreen", video));
    layout->addWidget(video);

    QGroupBox *music = newFrame("fraSample1", page);
    QVBoxLayout *inMusic = column(music);
    QGroupBox *markers = newFrame("frmMarkers", music);
    auto *markerRow = new QHBoxLayout(markers);
    for (int i = 0; i < 3; ++i)
        markerRow->addWidget(newOption("chkMarkers", i, markers));
    inMusic->addWidget(markers);
    inMusic->addWidget(newScrollRow("lblFadeOut", "HSFadeOut", music));
    inMusic->addWidget(newScrollRow("lblScan", "HSScan", music));
    for (const char *name : {"chkItalian", "chkTurboStart", "chkAutoStart"})
        inMusic->addWidget(newCheck(name, music));
    layout->addWidget(music);
}

// The left and right columns have no parent and become the page layout's children once added.
void frmOptions::buildMidiPage(QWidget *page)
{
    auto *layout = new QHBoxLayout(page);
    QVBoxLayout *left = column(nullptr);
    QVBoxLayout *right = column(nullptr);
    layout->addLayout(left);
    layout->addLayout(right);

    QHBoxLayout *device = row(left);
    device->addWidget(newLabel("Label3", page));
    OutputDevCombo = new QComboBox(page);
    OutputDevCombo->setObjectName(QStringLiteral("OutputDevCombo"));
    device->addWidget(OutputDevCombo, 1);
    left->addWidget(newCheck("chkMCI", page));
    // chkMCI stays registered in m_checks, so fills can still set it while it is hidden.
    check("chkMCI")->setVisible(false);
    left->addWidget(newScrollRow("lblSolo", "HSSolo", page));
    left->addWidget(newScrollRow("Label1", "HSTempo", page));
    left->addWidget(newScrollRow("Label2", "HSKey", page));

    QGroupBox *melody = newFrame("frmMelody", page);
    QVBoxLayout *inMelody = column(melody);
    inMelody->addWidget(newScrollRow("lblMelody", "HSMelody", melody));
    QHBoxLayout *program = row(inMelody);
    program->addWidget(newLabel("lblInstr", melody));
    program->addWidget(newLabel("lblPMelody", melody), 1);
    QHBoxLayout *volume = row(inMelody);
    volume->addWidget(newLabel("lblVolMel", melody));
    sliVolMel = new QSlider(Qt::Horizontal, melody);
    sliVolMel->setObjectName(QStringLiteral("sliVolMel"));
    // 0 to 127 is the range the melody volume slider accepts; fills outside it are clamped by
    // QSlider.
    sliVolMel->setRange(0, 127);
    volume->addWidget(sliVolMel, 1);
    inMelody->addWidget(newCheck("chkMelSet", melody));
    left->addWidget(melody);

    QGroupBox *vocal = newFrame("frmVocal", page);
    QVBoxLayout *inVocal = column(vocal);
    inVocal->addWidget(newLabel("lblEmulator", vocal)); // the frame sets the vocalist emulator
    inVocal->addWidget(newScrollRow("Label8", "HSVoc", vocal));
    inVocal->addWidget(newLabel("Label10", vocal));
    QHBoxLayout *voice = row(inVocal);
    voice->addWidget(newLabel("lblVocInstr", vocal));
    voice->addWidget(newLabel("lblVocProgram", vocal), 1);
    voice->addWidget(newLabel("Label11", vocal));
    voice->addWidget(newLabel("lblLSB", vocal));
    voice->addWidget(newLabel("Label12", vocal));
    voice->addWidget(newLabel("lblMSB", vocal));
    // The pick labels open the instrument menu or the bank dialog when clicked.
    for (const char *pick : {"lblPMelody", "lblVocProgram", "lblLSB", "lblMSB"}) {
        // This lookup works because newLabel registered the label just above. QLabel has no click
        // signal, so eventFilter catches the mouse press on these labels instead.
        QLabel *shown = label(QString::fromLatin1(pick));
        shown->setFrameShape(QFrame::Panel);
        shown->setFrameShadow(QFrame::Sunken);
        shown->setMinimumWidth(28);
        shown->setCursor(Qt::PointingHandCursor);
    }
    left->addWidget(vocal);
    left->addWidget(newCheck("chkBank", page));

    QGroupBox *reset = newFrame("frmReset", page);
    QVBoxLayout *inReset = column(reset);
    inReset->addWidget(newCheck("chkReset", reset));
    inReset->addWidget(newScrollRow("lblDelay", "HSDelay", reset));
    right->addWidget(reset);
    QGroupBox *sysex = newFrame("frmSysex", page);
    auto *inSysex = new QHBoxLayout(sysex);
    inSysex->addWidget(newCheck("chkSysex", sysex));
    inSysex->addWidget(newCheck("chkSysexWB", sysex));
    right->addWidget(sysex);
    QGroupBox *type = newFrame("frmDeviceType", page);
    QVBoxLayout *inType = column(type);
    // This group's ids run 1 to 4, with no option 0. optReset(1) takes message 591, while 2 to 4
    // take the fixed GM, GS and XG texts.
    for (int i = 1; i <= 4; ++i)
        inType->addWidget(newOption("optReset", i, type));
    inType->addWidget(newButton("cmdReset", type));
    right->addWidget(type);
    for (const char *name : {"chkSkip", "chkCVol", "chkPBar"})
        right->addWidget(newCheck(name, page));
}

void frmOptions::buildKaraokePage(QWidget *page)
{
    auto *layout = new QHBoxLayout(page);
    QVBoxLayout *left = column(nullptr);
    layout->addLayout(left);
    left->addWidget(newCheck("chkVertical", page));
    left->addWidget(newCheck("chkFilterLyrics", page));
    QGroupBox *defLyr = newFrame("frmDefLyr", page);
    auto *inDefLyr = new QHBoxLayout(defLyr);
    for (int i = 0; i < 3; ++i)
        inDefLyr->addWidget(newOption("optDefLyr", i, defLyr));
    left->addWidget(defLyr);
    QGroupBox *syl = newFrame("frmSyl", page);
    QVBoxLayout *inSyl = column(syl);
    for (const char *name : {"chkDCont", "chkLine", "chkMeta", "chkWB"})
        inSyl->addWidget(newCheck(name, syl));
    left->addWidget(syl);
    QGroupBox *reText = newFrame("frmReText", page);
    QVBoxLayout *inReText = column(reText);
    for (int i = 0; i < 3; ++i)
        inReText->addWidget(newOption("optReText", i, reText));
    // The empty caption gives this row a caption label that no table names.
    inReText->addWidget(newScrollRow("", "HSReFix", reText));
    left->addWidget(reText);

    QGroupBox *karaoke = newFrame("frmKaraoke", page);
    layout->addWidget(karaoke, 1);
    QVBoxLayout *inKaraoke = column(karaoke);
    inKaraoke->addWidget(newLabel("lblDesktop", karaoke));
    QHBoxLayout *desk = row(inKaraoke);
    cmbKarDesk = new QComboBox(karaoke);
    cmbKarDesk->setObjectName(QStringLiteral("cmbKarDesk"));
    desk->addWidget(cmbKarDesk, 1);
    QPushButton *save = newButton("cmdSalvaDesktop", karaoke);
    save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    desk->addWidget(save);
    inKaraoke->addWidget(newLabel("lblFonts", karaoke));
    lstKarFonts = new QListWidget(karaoke);
    lstKarFonts->setObjectName(QStringLiteral("lstKarFonts"));
    lstKarFonts->setMaximumHeight(90);
    inKaraoke->addWidget(lstKarFonts);
    QGroupBox *back = newFrame("frmBackGround", karaoke);
    auto *inBack = new QHBoxLayout(back);
    inBack->addWidget(newButton("cmdKarColor(0)", back));
    inBack->addWidget(newButton("cmdBackPic", back));
    inBack->addWidget(newCheck("chkStretch", back));
    inKaraoke->addWidget(back);
    QHBoxLayout *colours = row(inKaraoke);
    colours->addWidget(newButton("cmdKarColor(1)", karaoke));
    colours->addWidget(newButton("cmdKarColor(2)", karaoke));
    QGroupBox *cent = newFrame("frmCent", karaoke);
    auto *inCent = new QHBoxLayout(cent);
    inCent->addWidget(newCheck("chkCent", cent));
    inCent->addWidget(newCheck("chkCentV", cent));
    inKaraoke->addWidget(cent);
    picKaraoke = new PictureView(m_preview.picKaraoke, karaoke);
    picKaraoke->setObjectName(QStringLiteral("picKaraoke"));
    // Twips are converted to whole pixels by truncating division. For example, 4800 twips at 15
    // twips per pixel gives 320 pixels.
    picKaraoke->setFixedSize(int(KaraokePreview::WidthTwips / TwipsPerPixel),
                             int(KaraokePreview::HeightTwips / TwipsPerPixel));
    inKaraoke->addWidget(picKaraoke, 0, Qt::AlignHCenter);
}

void frmOptions::buildCapturePage(QWidget *page)
{
    auto *layout = new QHBoxLayout(page);
    QVBoxLayout *left = column(nullptr);
    layout->addLayout(left, 1);
    // The driver and what it can do: enabled by the capture page's driver test.
    QGroupBox *video = newFrame("frmVideoCap", page);
    QVBoxLayout *inVideo = column(video);
    QHBoxLayout *driver = row(inVideo);
    driver->addWidget(newLabel("lblVideoDriver", video));
    cmbVideoDriver = new QComboBox(video);
    cmbVideoDriver->setObjectName(QStringLiteral("cmbVideoDriver"));
    driver->addWidget(cmbVideoDriver, 1);
    QLabel *testing = newLabel("lblVideoTesting", video);
    testing->setWordWrap(true); // a long test line wraps within the frame
    inVideo->addWidget(testing);
    auto *dialogButtons = new QGridLayout;
    inVideo->addLayout(dialogButtons);
    int cell = 0;
    for (const char *name :
         {"cmdVideoSource", "cmdVideoFormat", "cmdVideoDisplay", "cmdVideoCompression"}) {
        QPushButton *button = newButton(name, video);
        button->setEnabled(false);
        // Lays the four buttons out two per row. Cell 0 goes to (0,0), 1 to (0,1), 2 to (1,0) and
        // 3 to (1,1).
        dialogButtons->addWidget(button, cell / 2, cell % 2);
        ++cell;
    }
    inVideo->addWidget(newCheck("chkVideoOverlay", video));
    check("chkVideoOverlay")->setEnabled(false);
    video->setEnabled(false);
    left->addWidget(video);
    QWidget *rates = new QWidget(page);
    QVBoxLayout *inRates = column(rates);
    inRates->setContentsMargins(0, 0, 0, 0);
    inRates->addWidget(newScrollRow("lblCaptureRate", "HSCaptureRate", rates));
    inRates->addWidget(newScrollRow("lblPreviewRate", "HSPreviewRate", rates));
    inRates->addWidget(newScrollRow("lblTimeMax", "HSMaxTime", rates));
    for (const char *name : {"chkShowCompression", "chkSavePhoto", "chkPhotoOnWindow"})
        inRates->addWidget(newCheck(name, rates));
    left->addWidget(rates);
    // Kept hidden: every save writes their design values.
    QHBoxLayout *hidden = row(inRates);
    hidden->addWidget(newLabel("lblCapYield", rates));
    txtCapYield = new QLineEdit(QStringLiteral("2"), rates);
    hidden->addWidget(txtCapYield);
    hidden->addWidget(newLabel("lblFPSView", rates));
    txtFPSView = new QLineEdit(QStringLiteral("3"), rates);
    hidden->addWidget(txtFPSView);
    for (QWidget *w :
         {static_cast<QWidget *>(label("lblCapYield")), static_cast<QWidget *>(txtCapYield),
          static_cast<QWidget *>(label("lblFPSView")), static_cast<QWidget *>(txtFPSView)})
        w->setVisible(false);

    // The capture page puts two equal-stretch columns side by side.
    QVBoxLayout *right = column(nullptr);
    layout->addLayout(right, 1);
    QGroupBox *audio = newFrame("frmAudioCap", page);
    QVBoxLayout *inAudio = column(audio);
    inAudio->addWidget(newCheck("chkAudioCapture", audio));
    inAudio->addWidget(newLabel("lblAudioFormat", audio));
    QHBoxLayout *audioButtons = row(inAudio);
    for (const char *name : {"cmdAudioFormat", "cmdAudioMixer", "cmdAudioProperty"})
        audioButtons->addWidget(newButton(name, audio));
    inAudio->addWidget(newCheck("chkAudioFmtHard", audio));
    inAudio->addWidget(newLabel("lblAudioEncoder", audio));
    txtAudioEncoder = new QLineEdit(audio);
    txtAudioEncoder->setObjectName(QStringLiteral("txtAudioEncoder"));
    inAudio->addWidget(txtAudioEncoder);
    inAudio->addWidget(newLabel("lblEncParam", audio));
    txtEncParams = new QLineEdit(audio);
    txtEncParams->setObjectName(QStringLiteral("txtEncParams"));
    inAudio->addWidget(txtEncParams);
    right->addWidget(audio);
    QGroupBox *save = newFrame("frmCapSave", page);
    QVBoxLayout *inSave = column(save);
    // The capture save group has ids 0 to 3; optCapSave_Click gets the chosen id.
    for (int i = 0; i < 4; ++i)
        inSave->addWidget(newOption("optCapSave", i, save));
    right->addWidget(save);
}

void frmOptions::buildAdvancedPage(QWidget *page)
{
    QVBoxLayout *layout = column(page);
    layout->addWidget(newButton("cmdRegister", page));
    layout->addWidget(newButton("cmdMultimedia", page));
    QGroupBox *load = newFrame("frmLoad", page);
    QVBoxLayout *inLoad = column(load);
    inLoad->addWidget(newScrollRow("Label4", "HSPrepTime", load));
    layout->addWidget(load);
    QGroupBox *timer = newFrame("frmTimer", page);
    QVBoxLayout *inTimer = column(timer);
    inTimer->addWidget(newScrollRow("Label5", "HSAccuracy", timer));
    inTimer->addWidget(newCheck("chkReal", timer));
    QGroupBox *cpu = newFrame("fraSample4", timer);
    QVBoxLayout *inCpu = column(cpu);
    for (int i = 0; i < 2; ++i)
        inCpu->addWidget(newOption("optCPU", i, cpu));
    inTimer->addWidget(cpu);
    layout->addWidget(timer);
}

// layout() is the QVBoxLayout the constructor made, which is what makes the static_cast valid. The
// buttons sit right-aligned behind the stretch.
void frmOptions::buildButtons()
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (const char *name : {"cmdOK", "cmdApply", "cmdCancel"})
        buttons->addWidget(newButton(name, this));
    static_cast<QVBoxLayout *>(layout())->addLayout(buttons);
    // As the default button, cmdOK is the one Enter triggers.
    button("cmdOK")->setDefault(true);
}

void frmOptions::connectHandlers()
{
    connect(tbsOptions, &QTabWidget::currentChanged, this, [this] { tbsOptions_Click(); });
    // Each lambda captures the bar's name by value, so one handler serves every bar.
    for (auto it = m_bars.cbegin(); it != m_bars.cend(); ++it) {
        const QString name = it.key();
        connect(it.value(), &QScrollBar::valueChanged, this,
                [this, name] { ScrollBar_Change(name); });
    }
    connect(button("cmdReset"), &QPushButton::clicked, this, [this] { cmdReset_Click(); });
    // stateChanged also fires on programmatic changes. Since the handlers are connected before
    // Form_Load, its fills of chkLine, chkStretch and the centring checks run their handlers too.
    connect(check("chkLine"), &QCheckBox::stateChanged, this, [this] { chkLine_Click(); });
    // idToggled fires for the option turning off as well as the one turning on. Filtering on `on`
    // runs the handler once per change, with the newly chosen id.
    connect(m_options.value("optReset"), &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            optReset_Click(id);
    });
    connect(m_options.value("optCapSave"), &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            optCapSave_Click(id);
    });
    connect(m_options.value("optReText"), &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            optReText_Click();
    });
    connect(cmbKarDesk, &QComboBox::currentIndexChanged, this, [this] { cmbKarDesk_Click(); });
    connect(button("cmdSalvaDesktop"), &QPushButton::clicked, this,
            [this] { cmdSalvaDesktop_Click(); });
    connect(lstKarFonts, &QListWidget::currentRowChanged, this, [this] { lstKarFonts_Click(); });
    for (int i = 0; i < 3; ++i) {
        connect(button(QStringLiteral("cmdKarColor(%1)").arg(i)), &QPushButton::clicked, this,
                [this, i] { cmdKarColor_Click(i); });
    }
    connect(button("cmdBackPic"), &QPushButton::clicked, this, [this] { cmdBackPic_Click(); });
    connect(check("chkStretch"), &QCheckBox::stateChanged, this, [this] { chkStretch_Click(); });
    connect(check("chkCent"), &QCheckBox::stateChanged, this, [this] { chkCent_Click(); });
    connect(check("chkCentV"), &QCheckBox::stateChanged, this, [this] { chkCentV_Click(); });
    connect(button("cmdCancel"), &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Without a save service, OK and Apply stay disabled; Cancel still works.
    const bool canSave = bool(m_services.save);
    button("cmdOK")->setEnabled(canSave);
    button("cmdApply")->setEnabled(canSave);
    connect(button("cmdApply"), &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    connect(button("cmdOK"), &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

// ---- captions and loading ----

void frmOptions::CaricaCaptionEMenu()
{
    // Controls whose names are not found are skipped. Each lookup searches all descendants of the
    // dialog by object name.
    for (const Caption &c : Captions) {
        if (QWidget *control = findChild<QWidget *>(QString::fromLatin1(c.name)))
            setCaption(control, GetMessageText(c.message) + QString::fromLatin1(c.suffix));
    }
    for (const Caption &c : ToolTips) {
        if (QWidget *control = findChild<QWidget *>(QString::fromLatin1(c.name)))
            control->setToolTip(GetMessageText(c.message));
    }
    // This pass runs after the message captions, so for a name in both tables the fixed text wins.
    for (const auto &[name, text] : FixedTexts) {
        if (QWidget *control = findChild<QWidget *>(QString::fromLatin1(name)))
            setCaption(control, QString::fromLatin1(text));
    }
    for (int i = 0; i < PageCount; ++i)
        tbsOptions->setTabText(i, GetMessageText(TabMessages[i]));
}

// Maps the check state to a number: checked is 1, partially checked is 2, anything else is 0.
int frmOptions::value(const QCheckBox *box)
{
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

// Tristate is switched on only when needed and never switched off again. Any value other than 1 or
// 2, such as -1 or 5, shows as unchecked.
void frmOptions::setValue(QCheckBox *box, int value)
{
    if (value == 2)
        box->setTristate(true);
    box->setCheckState(value == 1   ? Qt::Checked
                       : value == 2 ? Qt::PartiallyChecked
                                    : Qt::Unchecked);
}

// Returns nullptr for an unknown array or an index with no button. For example, option("optReset",
// 0) is null because that group starts at 1.
QRadioButton *frmOptions::option(const QString &array, int index) const
{
    QButtonGroup *group = m_options.value(array);
    return group ? qobject_cast<QRadioButton *>(group->button(index)) : nullptr;
}

// Returns -1 both for an unknown array and when no option in the group is checked.
int frmOptions::selectedOption(const QString &array) const
{
    QButtonGroup *group = m_options.value(array);
    return group ? group->checkedId() : -1;
}

// The array must name an existing group, because the fallback path uses the group without a check.
void frmOptions::selectOption(const QString &array, int index)
{
    if (QRadioButton *chosen = option(array, index)) {
        chosen->setChecked(true);
        return;
    }
    // An index outside the array: no option shows as chosen.
    QButtonGroup *group = m_options.value(array);
    // An exclusive group will not let its checked button be unchecked, so exclusivity is lifted
    // while all buttons are cleared.
    group->setExclusive(false);
    for (QAbstractButton *b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

void frmOptions::applyFills(const OptionsLoad &load)
{
    // Each fill names a control, and its kind picks the setter. The looked-up check, bar, label or
    // line edit must exist. Slider fills ignore the name and always go to sliVolMel.
    for (const ControlFill &fill : load.fills) {
        switch (fill.kind) {
        case ControlFill::Check:
            setValue(check(fill.name), fill.value);
            break;
        case ControlFill::ScrollBar: {
            // The label shows the value even when the bar already stood there.
            QScrollBar *bar = scrollBar(fill.name);
            // The blocker keeps valueChanged from calling ScrollBar_Change a second time when the
            // value does change, so the label is refreshed exactly once per fill.
            const QSignalBlocker quiet(bar);
            bar->setValue(fill.value);
            ScrollBar_Change(fill.name);
            break;
        }
        case ControlFill::Slider:
            sliVolMel->setValue(fill.value);
            break;
        case ControlFill::Option:
            selectOption(fill.name, fill.value);
            break;
        case ControlFill::Caption:
            label(fill.name)->setText(fill.text);
            break;
        case ControlFill::Text:
            findChild<QLineEdit *>(fill.name)->setText(fill.text);
            break;
        }
    }
}

void frmOptions::Form_Load()
{
    CoreState &core = coreState();
    // A caller of 0 is raised to 1, which timStart_Timer turns into the first tab.
    if (core.OptionsCaller < 1)
        core.OptionsCaller = 1;
    // The recorder's audio and video checks are read before anything else, so Form_Unload can put
    // them back.
    RecorderServices *recorder = neighbours().recorder;
    if (recorder) {
        working.SavedRecordAudio = recorder->value(RecorderServices::chkAudio);
        working.SavedRecordVideo = recorder->value(RecorderServices::chkVideo);
    }
    CaricaCaptionEMenu();

    const Settings &settings = m_services.settings;
    look = recorder ? KaraokeLook::fromSettings(settings, recorder->CaptureBackground(),
                                                recorder->SavedBackPicture())
                    : KaraokeLook::fromSettings(settings, false, QString());
    const OptionsLoad load =
        OptionsLoad::from(settings, core.ProgramNames,
                          IsOptionShown(settings.display.MarkersVisible), m_services.audioFormat);
    // `working` is replaced wholesale by the loaded state, so the two recorder values are saved
    // aside and written back after the assignment.
    const int savedAudio = working.SavedRecordAudio, savedVideo = working.SavedRecordVideo;
    working = load.working;
    working.SavedRecordAudio = savedAudio;
    working.SavedRecordVideo = savedVideo;
    applyFills(load);
    fillKaraoke();
    fillDevices();
    // The tab switch is left to the timer, which fires after all fills and the karaoke and device
    // lists are done.
    timStart->start(StartDelayMs);
}

void frmOptions::timStart_Timer()
{
    timStart->stop();
    // OptionsCaller counts tabs from 1; for example, 3 selects index 2, the karaoke page. If that
    // tab is already current, setCurrentIndex would not emit currentChanged, so the click handler
    // is called directly. An out-of-range caller also just reruns it for the current tab.
    const int tab = int(coreState().OptionsCaller) - 1;
    if (tab >= 0 && tab < PageCount && tab != tbsOptions->currentIndex())
        tbsOptions->setCurrentIndex(tab); // runs tbsOptions_Click
    else
        tbsOptions_Click();
}

void frmOptions::tbsOptions_Click()
{
    const int selected = tbsOptions->currentIndex();
    for (int i = 0; i < PageCount; ++i) {
        QWidget *page = PicOptions[std::size_t(i)];
        // Only the shown page stays enabled; every other page is disabled. Each switch to the
        // capture page reruns the driver test, when that service is set.
        page->setEnabled(i == selected);
        if (i != selected)
            continue;
        if (i == 2)
            selectLookFont();
        else if (i == 3 && m_services.captureDriverTest)
            m_services.captureDriverTest();
    }
}

bool frmOptions::eventFilter(QObject *watched, QEvent *event)
{
    // Because the filter is on qApp, it sees events for every object in the program. A press on a
    // pick label runs its handler, but the event still goes on to the label.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == label("lblPMelody"))
            lblPMelody_MouseDown();
        else if (watched == label("lblVocProgram"))
            lblVocProgram_MouseDown();
        else if (watched == label("lblLSB") || watched == label("lblMSB"))
            ShowBankValues();
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QDialog::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    // Keys are handled only for this dialog or widgets inside it; other windows pass through
    // unchanged.
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keypad flag is masked off, so it does not stop an exact Ctrl match.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    // Both KeyPress and ShortcutOverride of a Ctrl+Tab are swallowed, so neither the focused
    // widget nor a shortcut acts on them. Only the KeyPress moves the page, so one keystroke moves
    // one page.
    if (!tab || !(mods & Qt::ControlModifier))
        return QDialog::eventFilter(watched, event);
    // Ctrl+Tab moves to the next page, round to the first; Ctrl+Shift+Tab does nothing.
    if (event->type() == QEvent::KeyPress && mods == Qt::ControlModifier &&
        key->key() == Qt::Key_Tab)
        tbsOptions->setCurrentIndex((tbsOptions->currentIndex() + 1) % PageCount);
    event->accept();
    return true;
}

void frmOptions::Form_Unload()
{
    // Both done and the destructor call this, so the flag limits it to one run.
    if (m_unloaded)
        return;
    m_unloaded = true;
    timStart->stop();
    // Resetting the caller to 0 makes the next Form_Load fall back to the first tab.
    coreState().OptionsCaller = 0;
    if (RecorderServices *recorder = neighbours().recorder) {
        recorder->setValue(RecorderServices::chkAudio, working.SavedRecordAudio);
        recorder->setValue(RecorderServices::chkVideo, working.SavedRecordVideo);
    }
}

void frmOptions::done(int result)
{
    // Unloading before the base call restores the recorder state whichever way the dialog closes:
    // OK, Cancel or closing the window.
    Form_Unload();
    QDialog::done(result);
}

void frmOptions::ScrollBar_Change(const QString &name)
{
    // A name with no spec returns silently. Otherwise the value label named by the spec gets the
    // bar's current value, formatted by ValueLabelFormat::text.
    const OptionScrollBar *spec = barSpec(name);
    if (!spec)
        return;
    label(QString::fromLatin1(spec->label))
        ->setText(ValueLabelFormat::text(*spec, scrollBar(name)->value()));
}
