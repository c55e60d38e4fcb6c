/*
 * Tests the options dialog (frmOptions) through the OptionsTestBed fakes. The tests cover which
 * tab and page open for a given OptionsCaller, Ctrl+Tab paging, captions taken from a numbered
 * language catalogue, how each stored setting appears in the controls, the MIDI device list, value
 * labels, the handlers of the option and check boxes, the instrument and bank pickers, and the
 * recorder boxes being restored on close. The helpers enabledPages and rows turn widgets into
 * plain lists so they can be compared in one expectation.
 */
#include "OptionsTestBed.h"

#include "options/MidiDeviceRow.h"
#include "options/ValueLabelFormat.h"
#include "platform/IniFile.h"
#include "platform/engine/MidiOutApi.h"
#include "platform/queue/TimedMidiEngine.h"
#include "platform/sound/SystemOutputDevices.h"
#include "playback/MidiOutput.h"
#include "playback/RecordingMidiEngine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A gtest fixture that also carries the test bed's settings, timers, dialogs, fakes and player.
class OptionsDialog : public ::testing::Test, public OptionsTestBed {};

// One flag per entry of PicOptions, in order, telling whether that page widget is enabled.
std::vector<bool> enabledPages(const frmOptions &dialog)
{
    std::vector<bool> pages;
    for (QWidget *page : dialog.PicOptions)
        pages.push_back(page->isEnabled());
    return pages;
}

// A player with an output object over whatever engine the test installed.
class DevicePlayer : public PlaceholderPlayer {
public:
    MidiOutput output;
    bool songLoaded = false;
    // Gives the dialog an output over whichever MIDI engine the test installed.
    MidiOutput *midiOutput1() override { return &output; }
    // Reports only cmdInizio as enabled, and only while songLoaded is set. The device test uses
    // this to simulate a loaded song.
    bool isEnabled(Button button) const override { return button == cmdInizio && songLoaded; }
};

// Item texts of the combo, top to bottom.
QStringList rows(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

} // namespace

TEST_F(OptionsDialog, OpensOnTheCallersTabAndForgetsWhatWasNotSaved)
{
    // A caller of n opens on tab n-1: caller 2 lands on tab 1 here, and caller 5 lands on tab 4 in
    // the next test.
    coreState().OptionsCaller = 2; // the mixer
    settings.player.KeyChange = 3;
    {
        auto dialog = std::make_unique<frmOptions>(
            frmOptions::Services{settings, timers, dialogs, QString(), {}, {}});
        // The tab switch is deferred on the fake timers: one millisecond before StartDelayMs the
        // first tab is still current.
        timers.runUntil(timers.nowMs() + frmOptions::StartDelayMs - 1);
        EXPECT_EQ(dialog->tbsOptions->currentIndex(), 0);
        timers.runUntil(timers.nowMs() + 1);
        EXPECT_EQ(dialog->tbsOptions->currentIndex(), 1);
        // Only the caller's page is enabled.
        EXPECT_EQ(enabledPages(*dialog), (std::vector<bool>{false, true, false, false, false}));
        // The key is changed and the dialog rejected, so the settings keep 3.
        dialog->scrollBar("HSKey")->setValue(-5);
        dialog->reject();
    }
    // Destroying the dialog at the end of the block resets the caller to 0.
    EXPECT_EQ(coreState().OptionsCaller, 0);
    // From the main window after a close: tab 1, and the key change as the settings hold it.
    auto again = open();
    EXPECT_EQ(again->tbsOptions->currentIndex(), 0);
    EXPECT_EQ(enabledPages(*again), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(again->scrollBar("HSKey")->value(), 3);
    // Opening with caller 0 opens on the first tab and records the caller as 1.
    EXPECT_EQ(coreState().OptionsCaller, 1);
}

TEST_F(OptionsDialog, CtrlTabGoesRoundThePagesAndOtherTabKeysDoNot)
{
    coreState().OptionsCaller = 5;
    auto dialog = open();
    ASSERT_EQ(dialog->tbsOptions->currentIndex(), 4);
    QWidget *focus = dialog->button("cmdRegister");
    // From the last page, Ctrl+Tab wraps round to the first.
    QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(dialog->tbsOptions->currentIndex(), 0);
    QWidget *onFirst = dialog->check("chkItalian");
    // Plain Tab, Ctrl+Shift+Backtab and Ctrl+Shift+Tab leave the page unchanged.
    QTest::keyClick(onFirst, Qt::Key_Tab);
    QTest::keyClick(onFirst, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(onFirst, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialog->tbsOptions->currentIndex(), 0);
    QTest::keyClick(onFirst, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(dialog->tbsOptions->currentIndex(), 1);
}

TEST_F(OptionsDialog, CaptionsComeFromTheCatalogueByNumber)
{
    QByteArray catalogue;
    // Each line is a number, a tab, then "T" and the number, so a caption shows which message it
    // came from.
    for (int n : {548, 588, 655, 656, 659, 662, 1307, 599})
        catalogue += QByteArray::number(n) + "\tT" + QByteArray::number(n) + "\n";
    home.writeFile("lang/ZelMessE.txt", catalogue);
    useLanguageCatalogue(0);
    auto dialog = open();
    QStringList tabs;
    for (int i = 0; i < dialog->tbsOptions->count(); ++i)
        tabs << dialog->tbsOptions->tabText(i);
    EXPECT_EQ(tabs, QStringList({"T656", "T659", "T662", "T1307", "T548"}));
    // These labels append a fixed suffix to message 588: "4)" for the melody and "16)" for Label8.
    EXPECT_EQ(dialog->label("lblMelody")->text(), "T5884)");
    EXPECT_EQ(dialog->label("Label8")->text(), "T58816)");
    EXPECT_EQ(dialog->button("cmdOK")->text(), "T655");
    EXPECT_EQ(dialog->label("Label1")->text(), "T599");
    // The title, these boxes, the reset choices, the frame and the emulator label have fixed
    // English text, not catalogue text.
    EXPECT_EQ(dialog->windowTitle(), "Options");
    EXPECT_EQ(dialog->check("chkAutoStart")->text(), "AutoStart");
    EXPECT_EQ(dialog->option("optReset", 2)->text(), "GM");
    EXPECT_EQ(dialog->option("optReset", 3)->text(), "GS");
    EXPECT_EQ(dialog->option("optReset", 4)->text(), "XG");
    EXPECT_EQ(dialog->frame("frmVocal")->title(), "Vocalist");
    EXPECT_EQ(dialog->label("lblEmulator")->text(), "Emulator");
    // Not in the test catalogue.
    EXPECT_EQ(dialog->button("cmdApply")->text(), "!!?!!");
    EXPECT_EQ(dialog->check("chkLine")->toolTip(), "!!?!!");
    useLanguageCatalogue(0);
}

TEST_F(OptionsDialog, LoadingShowsEachSettingAsTheControlsHoldIt)
{
    struct Case {
        const char *what;
        std::function<void(Settings &)> set;
        std::function<void(frmOptions &)> check;
    };
    const Case cases[] = {
        {"AutoStart false", [](Settings &s) { s.player.AutoStart = false; },
         [](frmOptions &d) { EXPECT_EQ(frmOptions::value(d.check("chkAutoStart")), 1); }},
        {"TimeLoad 3", [](Settings &s) { s.player.TimeLoad = 3; },
         [](frmOptions &d) {
             EXPECT_EQ(d.scrollBar("HSPrepTime")->value(), 3);
             EXPECT_EQ(d.label("lblPrepTime")->text(), "3");
         }},
        {"MelodyChannel 3", [](Settings &s) { s.player.MelodyChannel = 3; },
         [](frmOptions &d) {
             // Stored channel 3 shows as bar value 4, with a two-digit label.
             EXPECT_EQ(d.scrollBar("HSMelody")->value(), 4);
             EXPECT_EQ(d.label("lblChMelody")->text(), "04");
         }},
        {"LineBreakTime 300",
         [](Settings &s) {
             s.display.LineBreakTime = 300;
             s.display.CompleteReformat = false;
         },
         [](frmOptions &d) {
             // A stored 300 shows as 1000 on the bar and selects the second re-format option.
             EXPECT_EQ(d.scrollBar("HSReFix")->value(), 1000);
             EXPECT_EQ(d.selectedOption("optReText"), 1);
         }},
        {"no re-format",
         [](Settings &s) {
             s.display.LineBreakTime = 0;
             s.display.CompleteReformat = false;
         },
         [](frmOptions &d) {
             EXPECT_EQ(d.selectedOption("optReText"), 0);
             // isEnabledTo with the page as ancestor checks that the control itself is disabled;
             // the page is disabled anyway, since it is not the caller's.
             EXPECT_FALSE(d.scrollBar("HSReFix")->isEnabledTo(d.PicOptions[2]));
             EXPECT_FALSE(d.label("lblReFix")->isEnabledTo(d.PicOptions[2]));
         }},
        {"CompleteReformat", [](Settings &s) { s.display.CompleteReformat = true; },
         [](frmOptions &d) { EXPECT_EQ(d.selectedOption("optReText"), 2); }},
        {"ResetType 7", [](Settings &s) { s.player.ResetType = 7; },
         [](frmOptions &d) {
             // An unknown reset type selects no option, but the dialog's working copy keeps 7.
             EXPECT_EQ(d.selectedOption("optReset"), -1);
             EXPECT_EQ(d.working.ResetTypeChoice, 7);
         }},
        {"MarkersVisible 5", [](Settings &s) { s.display.MarkersVisible = 5; },
         [](frmOptions &d) { EXPECT_EQ(d.selectedOption("chkMarkers"), -1); }},
        {"MelodyPatch -1", [](Settings &s) { s.player.MelodyPatch = -1; },
         [](frmOptions &d) {
             // A patch of -1 leaves the label blank.
             EXPECT_EQ(d.label("lblPMelody")->text(), "");
             EXPECT_EQ(d.working.MelodyPatchChoice, -1);
         }},
        {"vocalist bank 0 and program out of range",
         [](Settings &s) {
             s.player.ChorusLSB = 0;
             s.player.ChorusMSB = 7;
             s.player.ChorusProgram = 300;
         },
         [](frmOptions &d) {
             // LSB 0 and program 300 both show blank, while MSB 7 shows as is.
             EXPECT_EQ(d.label("lblLSB")->text(), "");
             EXPECT_EQ(d.label("lblMSB")->text(), "7");
             EXPECT_EQ(d.label("lblVocProgram")->text(), "");
         }},
        {"EntireLine",
         [](Settings &s) {
             s.display.EntireLine = true;
             s.display.WordBoxSyllables = true;
             s.display.MetaSyllables = true;
         },
         [](frmOptions &d) {
             // Whole-line display unticks and disables both syllable boxes, even though they are
             // stored as true.
             for (const char *box : {"chkWB", "chkMeta"}) {
                 EXPECT_EQ(frmOptions::value(d.check(box)), 0) << box;
                 EXPECT_FALSE(d.check(box)->isEnabledTo(d.PicOptions[2])) << box;
             }
         }},
        {"KeyChange 0", [](Settings &s) { s.player.KeyChange = 0; },
         [](frmOptions &d) { EXPECT_EQ(d.label("lblKey")->text(), "+0"); }},
        {"the capture page and its hidden boxes",
         [](Settings &s) {
             s.capture.CapSave = 3;
             s.capture.AudioEncoder = "lame";
         },
         [](frmOptions &d) {
             EXPECT_EQ(d.selectedOption("optCapSave"), 3);
             EXPECT_EQ(d.working.CapSaveChoice, 3);
             EXPECT_EQ(d.txtAudioEncoder->text(), "lame");
             // The hidden boxes still receive their values, here "2" and "3", while the settings
             // leave them untouched.
             EXPECT_EQ(d.txtCapYield->text(), "2");
             EXPECT_EQ(d.txtFPSView->text(), "3");
             EXPECT_TRUE(d.txtCapYield->isHidden());
             EXPECT_TRUE(d.check("chkMCI")->isHidden());
             EXPECT_EQ(d.label("lblAudioFormat")->text(), "PCM; 22.050 kHz");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The settings go back to their defaults before each case, so one case's values do not
        // carry into the next.
        settings.assign(Settings().values());
        c.set(settings);
        auto dialog = open();
        c.check(*dialog);
    }
}

TEST(OptionsDeviceRows, NameKindAndDriverVersion)
{
    // The kind is chosen by the technology number (1 Out Port, 2 Int Synth, 5 Mapper, 7 Unknown).
    // The version is the high byte, a dot, then the low byte: 0x0A0C gives 10.12, and -1 gives
    // 255.255.
    EXPECT_EQ(MidiDeviceRow::text("Alpha", 2, 0x0100), "Alpha (Int Synth - Driver Vers.1.0)");
    EXPECT_EQ(MidiDeviceRow::text("MIDI Mapper", 5, 0x0500),
              "MIDI Mapper (Mapper - Driver Vers.5.0)");
    EXPECT_EQ(MidiDeviceRow::text("Port", 1, 0x0A0C), "Port (Out Port - Driver Vers.10.12)");
    EXPECT_EQ(MidiDeviceRow::text("Odd", 7, -1), "Odd (Unknown - Driver Vers.255.255)");
    // Placeholders in the name are copied as they are, not filled in.
    EXPECT_EQ(MidiDeviceRow::text("Port %1 %2", 1, 0x0A0C),
              "Port %1 %2 (Out Port - Driver Vers.10.12)");
    // With a second argument of 2, device 0 maps to row 1, and both 9 and -5 fall back to row 0.
    EXPECT_EQ(MidiDeviceRow::rowOf(0, 2), 1);
    EXPECT_EQ(MidiDeviceRow::rowOf(9, 2), 0);
    EXPECT_EQ(MidiDeviceRow::rowOf(-5, 2), 0);
}

TEST_F(OptionsDialog, DeviceListNamesEveryOutputAndSelectsTheStoredOne)
{
    RecordingMidiEngine engine;
    OutputDeviceCaps mapper, alpha;
    setProductName(mapper, "MIDI Mapper");
    mapper.technology = 5;
    mapper.driverVersion = 0x0500;
    setProductName(alpha, "Alpha");
    alpha.technology = 2;
    alpha.driverVersion = 0x0100;
    // Device -1 is the mapper, listed first, ahead of port 0.
    engine.devices[-1] = mapper;
    engine.devices[0] = alpha;
    engine.ports = 1;
    installMidiEngine(&engine);
    DevicePlayer devicePlayer;
    neighbours().player = &devicePlayer;

    struct Case {
        const char *stored;
        int row;
    };
    // A stored "0" selects Alpha's row; an out-of-range "9" falls back to the mapper.
    for (const Case c : {Case{"0", 1}, Case{"9", 0}}) {
        IniFile(AppFolder::settingsFile()).writeString("LOAD", "MIDIDEVICE", c.stored);
        coreState().OptionsCaller = 2;
        auto dialog = open();
        EXPECT_EQ(rows(dialog->OutputDevCombo),
                  QStringList({"MIDI Mapper (Mapper - Driver Vers.5.0)",
                               "Alpha (Int Synth - Driver Vers.1.0)"}));
        EXPECT_EQ(dialog->OutputDevCombo->currentIndex(), c.row) << c.stored;
        EXPECT_TRUE(dialog->OutputDevCombo->isEnabled());
    }
    // While a song is loaded, the device combo and chkMCI are disabled.
    devicePlayer.songLoaded = true;
    coreState().OptionsCaller = 2;
    auto loaded = open();
    EXPECT_FALSE(loaded->OutputDevCombo->isEnabled());
    EXPECT_FALSE(loaded->check("chkMCI")->isEnabled());
    // The engine is a local, so it is uninstalled before it goes out of scope.
    installMidiEngine(nullptr);
}

TEST_F(OptionsDialog, TheRealEngineListsTheBuiltInSynthesizer)
{
    // Even with a sequencer path that does not exist, the engine lists the built-in synthesizer as
    // its one output.
    SystemOutputDevices devices(SystemOutputDevices::Options{{}, {}, {}, "/nonexistent/seq"});
    TimedMidiEngine engine(clock, devices);
    installMidiEngine(&engine);
    DevicePlayer devicePlayer;
    neighbours().player = &devicePlayer;
    auto dialog = open();
    EXPECT_EQ(rows(dialog->OutputDevCombo),
              QStringList{"Built-in synthesizer (Int Synth - Driver Vers.2.3)"});
    EXPECT_EQ(dialog->OutputDevCombo->currentIndex(), 0);
    installMidiEngine(nullptr);
}

TEST_F(OptionsDialog, ValueLabelsFollowTheirScrollBars)
{
    struct Case {
        const char *bar;
        int value;
        const char *label;
        const char *text;
    };
    // Key and tempo labels carry a sign, with "+0" for zero. Melody and fade-out labels are padded
    // to two digits, the re-fix label to four, and the delay label is unpadded.
    const Case cases[] = {
        {"HSKey", -12, "lblKey", "-12"},       {"HSKey", 0, "lblKey", "+0"},
        {"HSKey", 12, "lblKey", "+12"},        {"HSTempo", 100, "lblTempo", "+100"},
        {"HSTempo", -3, "lblTempo", "-3"},     {"HSMelody", 1, "lblChMelody", "01"},
        {"HSReFix", 500, "lblReFix", "0500"},  {"HSReFix", 2000, "lblReFix", "2000"},
        {"HSFadeOut", 4, "lblFadeOutV", "04"}, {"HSDelay", 35, "lbldelayval", "35"},
    };
    auto dialog = open();
    for (const Case &c : cases) {
        dialog->scrollBar(c.bar)->setValue(c.value);
        EXPECT_EQ(dialog->label(c.label)->text(), c.text) << c.bar << " " << c.value;
    }
    // The preview rate runs from 1 to 15, and the scan bar moves in steps of 5 both ways.
    EXPECT_EQ(dialog->scrollBar("HSPreviewRate")->minimum(), 1);
    EXPECT_EQ(dialog->scrollBar("HSPreviewRate")->maximum(), 15);
    EXPECT_EQ(dialog->scrollBar("HSScan")->singleStep(), 5);
    EXPECT_EQ(dialog->scrollBar("HSScan")->pageStep(), 5);
}

TEST_F(OptionsDialog, OptionAndBoxHandlers)
{
    auto dialog = open();
    dialog->tbsOptions->setCurrentIndex(1);
    // Reset option 1 disables the reset button; option 3 enables it, and a reset then sends "2" to
    // the player.
    dialog->option("optReset", 1)->click();
    EXPECT_FALSE(dialog->button("cmdReset")->isEnabled());
    EXPECT_EQ(dialog->working.ResetTypeChoice, 1);
    dialog->option("optReset", 3)->click();
    EXPECT_TRUE(dialog->button("cmdReset")->isEnabled());
    dialog->button("cmdReset")->click();
    EXPECT_EQ(player.resets, QStringList{"2"});

    dialog->tbsOptions->setCurrentIndex(2);
    // The first re-format option disables the re-fix bar, and the third enables it together with
    // its label.
    dialog->option("optReText", 0)->click();
    EXPECT_FALSE(dialog->scrollBar("HSReFix")->isEnabled());
    dialog->option("optReText", 2)->click();
    EXPECT_TRUE(dialog->scrollBar("HSReFix")->isEnabled());
    EXPECT_TRUE(dialog->label("lblReFix")->isEnabled());

    frmOptions::setValue(dialog->check("chkWB"), 1);
    frmOptions::setValue(dialog->check("chkMeta"), 1);
    // Ticking chkLine unticks and disables both syllable boxes; clearing it enables them again but
    // leaves them unticked.
    dialog->check("chkLine")->click(); // ticked
    for (const char *box : {"chkWB", "chkMeta"}) {
        EXPECT_EQ(frmOptions::value(dialog->check(box)), 0) << box;
        EXPECT_FALSE(dialog->check(box)->isEnabled()) << box;
    }
    dialog->check("chkLine")->click(); // cleared
    for (const char *box : {"chkWB", "chkMeta"}) {
        EXPECT_EQ(frmOptions::value(dialog->check(box)), 0) << box;
        EXPECT_TRUE(dialog->check(box)->isEnabled()) << box;
    }

    dialog->tbsOptions->setCurrentIndex(3);
    // The chosen capture option is copied into the working choice.
    dialog->option("optCapSave", 3)->click();
    EXPECT_EQ(dialog->working.CapSaveChoice, 3);
}

TEST_F(OptionsDialog, MelodyAndVocalistPicksFromTheMenu)
{
    settings.player.ChorusLSB = 1;
    settings.player.ChorusMSB = 8;
    auto dialog = open();
    QStringList hiddenWhileOpen;
    int answer = 40;
    // Runs while the menu is up. It checks that the frame's menu is shown with the pick reset to
    // -1, notes which items are hidden, then answers with `answer` unless it is negative.
    dialogs.onPopup = [&](QMenu &menu) {
        EXPECT_EQ(&menu, &frame.menu);
        EXPECT_EQ(fakes.channels.pickedInstrument(), -1);
        for (QAction *item : frame.items)
            if (!item->isVisible())
                hiddenWhileOpen << item->text();
        if (answer >= 0)
            fakes.channels.setPickedInstrument(answer); // the instrument item's pick
    };
    QTest::mouseClick(dialog->label("lblPMelody"), Qt::LeftButton);
    // These items are hidden only while the dialog shows the menu; afterwards every item is
    // visible again.
    EXPECT_EQ(hiddenWhileOpen, QStringList({"10", "20", "30", "40", "99"}));
    for (QAction *item : frame.items)
        EXPECT_TRUE(item->isVisible());
    // A pick of 40 updates the working choice and the label, then the shared pick is reset to 0.
    EXPECT_EQ(dialog->working.MelodyPatchChoice, 40);
    EXPECT_EQ(dialog->label("lblPMelody")->text(), "Program 40");
    EXPECT_EQ(fakes.channels.pickedInstrument(), 0);

    answer = -1; // closed without a choice
    QTest::mouseClick(dialog->label("lblPMelody"), Qt::LeftButton);
    // Closing the menu without a choice keeps the previous patch.
    EXPECT_EQ(dialog->working.MelodyPatchChoice, 40);
    EXPECT_EQ(fakes.channels.pickedInstrument(), 0);

    answer = 12;
    // A right click on the vocalist program opens the same menu. Picking a program there clears
    // the bank to 0.0, overriding the stored 1 and 8, and both bank labels go blank.
    QTest::mouseClick(dialog->label("lblVocProgram"), Qt::RightButton);
    EXPECT_EQ(dialog->working.VocalistProgramChoice, 12);
    EXPECT_EQ(dialog->working.VocalistLSBChoice, 0);
    EXPECT_EQ(dialog->working.VocalistMSBChoice, 0);
    EXPECT_EQ(dialog->label("lblVocProgram")->text(), "Program 12");
    EXPECT_EQ(dialog->label("lblLSB")->text(), "");
    EXPECT_EQ(dialog->label("lblMSB")->text(), "");
}

// The bank dialog as the mixer shows it: it answers through the picked instrument.
class BankMixer : public FakeMixer {
public:
    using FakeMixer::FakeMixer;
    // -1 stands for the dialog being left with Esc.
    int answer = -1; // Esc
    int shownFor = 99;
    void showBankDialog() override
    {
        // Records the channel selected while the dialog is shown, then answers through the picked
        // instrument.
        shownFor = neighbours().channels->selectedChannel();
        neighbours().channels->setPickedInstrument(answer);
    }
};

TEST_F(OptionsDialog, VocalistBankFromTheBankDialog)
{
    BankMixer mixer(fakes.log);
    neighbours().mixer = &mixer;
    auto dialog = open();
    // Packs the program, LSB times 256 and MSB times 65536: 1 + 512 + 524288 = 524801, which
    // decodes to program 1, LSB 2, MSB 8.
    mixer.answer = 1 + 2 * 256 + 8 * 65536;
    QTest::mouseClick(dialog->label("lblLSB"), Qt::LeftButton);
    // No mixer channel is selected while the bank dialog is open.
    EXPECT_EQ(mixer.shownFor, -1);
    EXPECT_EQ(dialog->working.VocalistProgramChoice, 1);
    EXPECT_EQ(dialog->working.VocalistLSBChoice, 2);
    EXPECT_EQ(dialog->working.VocalistMSBChoice, 8);
    EXPECT_EQ(dialog->label("lblVocProgram")->text(), "Program 1");
    EXPECT_EQ(dialog->label("lblLSB")->text(), "2");
    EXPECT_EQ(dialog->label("lblMSB")->text(), "8");
    EXPECT_EQ(fakes.channels.pickedInstrument(), 0);

    mixer.answer = -1; // Esc: nothing changes
    QTest::mouseClick(dialog->label("lblMSB"), Qt::LeftButton);
    EXPECT_EQ(dialog->working.VocalistMSBChoice, 8);
    EXPECT_EQ(dialog->label("lblMSB")->text(), "8");

    // Program 5 in bank 0.0: here the bank labels show "0", unlike the blank labels in the loading
    // test.
    mixer.answer = 5; // bank 0.0 shows as 0
    QTest::mouseClick(dialog->label("lblMSB"), Qt::LeftButton);
    EXPECT_EQ(dialog->label("lblLSB")->text(), "0");
    EXPECT_EQ(dialog->label("lblMSB")->text(), "0");
}

TEST_F(OptionsDialog, RecordingBoxesAreGivenBackOnClose)
{
    recorder.audio = 1;
    recorder.video = 0;
    coreState().OptionsCaller = 4;
    // The callback runs during opening and ticks video, changing the recorder while the dialog is
    // open.
    auto dialog = open([this] { recorder.setValue(RecorderServices::chkVideo, 1); });
    EXPECT_EQ(recorder.video, 1); // the driver test ticked it
    dialog->reject();
    EXPECT_EQ(recorder.audio, 1);
    EXPECT_EQ(recorder.video, 0);
    // The first recorded set comes from the callback; on close, audio and then video are given
    // back their earlier values.
    EXPECT_EQ(recorder.sets.mid(1), QStringList({"chkAudio=1", "chkVideo=0"}));
}
