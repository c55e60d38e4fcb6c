/*
 * Tests OptionsSaver, which takes the dialog's values (checks, bars, options, text boxes, working
 * choices and karaoke look), writes them into the settings file and the in-memory Settings, and
 * through its Services restarts the engine, reopens the output device, switches the frame and
 * updates the capture device. The fixture builds a new saver on every save over a temporary
 * ZELVIO.INI, with FakeNeighbours logging calls, FakeMessageBoxes and FakeFrame. Tests read keys
 * back with IniFile and compare key order, logged call order and, for a full save, whole files
 * byte for byte against stored files. The last test runs a real PlatformEngine while a harness
 * song plays.
 */
#include "options/OptionsSaver.h"
#include "core/MessageNumbers.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/MainFrame.h"
#include "core/startup/PlatformEngine.h"
#include "options/OptionsValues.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/messages/MessageCatalogue.h"
#include "recording/VidCap.h"
#include "support/FakeMessageBoxes.h"
#include "support/PlayerHarness.h"
#include "support/RecordingBackend.h"
#include "support/SmfWriter.h"
#include "support/TempAppHome.h"
#include "support/fakes/FakeEngine.h"
#include "support/fakes/FakeNeighbours.h"
#include "support/fakes/FakePlayer.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// A frame of fixed size that records each state change in the shared call log as "frame maximized"
// or "frame normal", so tests can read the switching order with log.starting("frame").
class FakeFrame : public MainFrame {
public:
    explicit FakeFrame(CallLog &log) : m_log(log) {}
    WindowState state = WindowState::Normal;
    double frameWidth() const override { return 12000; }
    double frameHeight() const override { return 9000; }
    WindowState frameState() const override { return state; }
    void setFrameState(WindowState s) override
    {
        state = s;
        m_log.add(s == WindowState::Maximized ? "frame maximized" : "frame normal");
    }
    double statusBarHeight() const override { return 300; }
    QString panelText(int) const override { return {}; }
    void setPanelText(int, const QString &) override {}
    QMdiArea *mdiArea() override { return nullptr; }

private:
    // Refers to the log owned by FakeNeighbours; the fixture declares fakes before frame, so the
    // log already exists when the frame is built.
    CallLog &m_log;
};

// The saver over a fresh settings file and the neighbour fakes, with the dialog's values as
// loading would have set them from the settings.
class OptionsSaverTest : public ::testing::Test {
protected:
    OptionsSaverTest()
    {
        // Bars as loading would set them: the file stores 4, 16 and 3, while memory holds the
        // channels one lower, as the first test shows.
        values.look = KaraokeLook::fromSettings(settings, false, {});
        values.bars = {{"HSMelody", 4}, {"HSVoc", 16}, {"HSPrepTime", 3}};
        values.options = {{"chkMarkers", settings.display.MarkersVisible},
                          {"optCPU", 0},
                          {"optReText", 0},
                          {"optDefLyr", settings.display.DefaultLyric}};
    }

    // New Services on every call, so each save sees the fixture's current device, flags and
    // markersRoom; optionShown is true only for a non-zero number while markersRoom is set.
    OptionsSaver saver(bool captureBackground = false, const QString &saved = {})
    {
        OptionsSaver::Services services{settings, IniFile(path), sharedState().player};
        services.engine = &fakes.engine;
        services.player = &fakes.player;
        services.frame = &frame;
        services.captureDevice = device;
        services.optionShown = [this](long n) { return n != 0 && markersRoom; };
        services.captureBackground = captureBackground;
        services.savedBackPicture = saved;
        return OptionsSaver(std::move(services));
    }
    bool save() { return saver().SaveOptions(values); }
    QString key(const QString &section, const QString &key) const
    {
        return IniFile(path).readString(section, key, "<none>");
    }
    // The keys of the file in file order.
    QStringList fileKeys() const
    {
        QStringList out;
        for (const QString &line : IniFile(path).lines())
            if (line.contains('='))
                out << line.section('=', 0, 0);
        return out;
    }

    TempAppHome home;
    // Declared after home, so home's folder exists when the path is built.
    QString path = home.appFolder() + "ZELVIO.INI";
    Settings settings;
    FakeNeighbours fakes;
    FakeMessageBoxes boxes;
    FakeFrame frame{fakes.log};
    bool markersRoom = true;
    // No capture device unless a test assigns one before saving.
    VidCap *device = nullptr;
    OptionsValues values;
};

// The 56 keys an unchanged look writes, with the exact spellings the save uses. Rows 1 to 38 (up
// to NoBank) belong to OPTIONS; the rest fall under VideoCapture and CHORUS, which follow in that
// order.
const QStringList RowsOneToFiftySix = {"MarkersVisible",
                                       "karaokevertical",
                                       "VideoAlternate",
                                       "VideoFullScreen",
                                       "SysExOut",
                                       "SysExWBOut",
                                       "ItalianNotation",
                                       "TurboStart",
                                       "AutoStart",
                                       "Timeload",
                                       "FadeOutTime",
                                       "ScanTime",
                                       "TimerAccuracy",
                                       "TempoChange",
                                       "KeyChange",
                                       "SoloLevel",
                                       "MelodyChannel",
                                       "MelodyVolume",
                                       "DelayTimeReset",
                                       "ExternalMCI",
                                       "ProgBar",
                                       "VolumeExpand",
                                       "MelodySet",
                                       "MelodyPatch",
                                       "SkipData",
                                       "RealTime",
                                       "CallBack",
                                       "CompleteReformat",
                                       "LineBreakTime",
                                       "DefaultLyric",
                                       "FilterLyrics",
                                       "WordBoxSyllables",
                                       "MetaSyllables",
                                       "ContinuedLine",
                                       "EntireLine",
                                       "ResetType",
                                       "ResetStart",
                                       "NoBank",
                                       "CaptureRate",
                                       "PreviewRate",
                                       "MaxTime",
                                       "VideoOverlay",
                                       "AudioCapture",
                                       "SavePhoto",
                                       "PhotoOnWindow",
                                       "CapSave",
                                       "AudioFmtHard",
                                       "ShowCompression",
                                       "AudioEncoder",
                                       "AudioEncoderParam",
                                       "YieldValue",
                                       "FPSView",
                                       "Program",
                                       "LSB",
                                       "MSB",
                                       "VocalistChannel"};

// The nine karaoke keys, written as a block only when the look differs from the settings.
const QStringList KaraokeRows = {"KaraokeFont",        "KaraokeForecolor", "KaraokeBackcolor",
                                 "KaraokeBackPicture", "KaraokePlaycolor", "KaraokeCenteredH",
                                 "KaraokeCenteredV",   "KaraokeStretched", "KaraokeDesktop"};

// A settings file kept as a full save wrote it (tests/options/files).
QByteArray savedFile(const char *name)
{
    // SAVED_SETTINGS_FOLDER comes from the build; an unreadable file gives an empty array, so the
    // comparison fails instead of crashing.
    QFile file(QStringLiteral(SAVED_SETTINGS_FOLDER) + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(OptionsSaverTest, ChannelsPreparationAndAutoStartGoToFileAndMemoryInTheirForms)
{
    // The AutoStart box is inverted: checked (1) writes "0" and sets false, and unchecked writes
    // "-1" and sets true.
    values.checks["chkAutoStart"] = 1;
    ASSERT_TRUE(save());
    EXPECT_EQ(key("OPTIONS", "AutoStart"), "0");
    EXPECT_EQ(key("OPTIONS", "Timeload"), "3");
    EXPECT_EQ(key("OPTIONS", "MelodyChannel"), "4");
    EXPECT_EQ(key("CHORUS", "VocalistChannel"), "16");
    EXPECT_FALSE(settings.player.AutoStart);
    EXPECT_EQ(settings.player.TimeLoad, 3);
    // Channels are kept as the bar shows them in the file and one lower in memory: HSMelody 4
    // gives 3, and HSVoc 16 gives 15.
    EXPECT_EQ(settings.player.MelodyChannel, 3);
    EXPECT_EQ(settings.player.VocalistChannel, 15);

    values.checks["chkAutoStart"] = 0;
    ASSERT_TRUE(save());
    EXPECT_EQ(key("OPTIONS", "AutoStart"), "-1");
    EXPECT_TRUE(settings.player.AutoStart);
}

TEST_F(OptionsSaverTest, FreshFileGetsTheRowsInOrderAndTheHiddenBoxesOverrideTheFile)
{
    ASSERT_TRUE(save());
    EXPECT_EQ(fileKeys(), RowsOneToFiftySix);
    EXPECT_EQ(IniFile(path).sections(), QStringList({"OPTIONS", "VideoCapture", "CHORUS"}));

    // A file that held other values: the hidden boxes' numbers, with their range rule.
    IniFile(path).writeStrings("VideoCapture", {{"YieldValue", "5"}, {"FPSView", "7"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(key("VideoCapture", "YieldValue"), "2");
    EXPECT_EQ(key("VideoCapture", "FPSView"), "3");
    const struct {
        const char *yield, *fps;
        int yieldValue, fpsValue;
    } hidden[] = {{"4.6", "9", 5, 9}, {"0", "10", 2, 3}, {"6", "0.4", 2, 3}, {"x", "", 2, 3}};
    for (const auto &c : hidden) {
        values.txtCapYield = c.yield;
        values.txtFPSView = c.fps;
        ASSERT_TRUE(save());
        EXPECT_EQ(settings.capture.YieldValue, c.yieldValue) << c.yield;
        EXPECT_EQ(settings.capture.FPSView, c.fpsValue) << c.fps;
    }
}

TEST_F(OptionsSaverTest, ChoicesBecomeTheirKeys)
{
    values.bars["HSReFix"] = 1200;
    const struct {
        int reText;
        const char *complete, *lineBreak;
    } reformat[] = {{0, "0", "0"}, {1, "0", "1200"}, {2, "-1", "1200"}};
    for (const auto &c : reformat) {
        values.options["optReText"] = c.reText;
        ASSERT_TRUE(save());
        EXPECT_EQ(key("OPTIONS", "CompleteReformat"), c.complete) << c.reText;
        EXPECT_EQ(key("OPTIONS", "LineBreakTime"), c.lineBreak) << c.reText;
    }

    // Grey overlay and unselected arrays keep the settings' values.
    settings.capture.VideoOverlay = true;
    settings.display.MarkersVisible = 2;
    settings.display.DefaultLyric = 1;
    // A check value of 2 and an option of -1 mean no choice, so the settings' values (true, 2 and
    // 1) are written instead.
    values.checks["chkVideoOverlay"] = 2;
    values.options["chkMarkers"] = -1;
    values.options["optDefLyr"] = -1;
    // The encoder path is trimmed, but the parameters keep their leading space.
    values.txtAudioEncoder = "  lame  ";
    values.txtEncParams = " -b 128";
    ASSERT_TRUE(save());
    EXPECT_EQ(key("VideoCapture", "VideoOverlay"), "-1");
    EXPECT_EQ(key("OPTIONS", "MarkersVisible"), "2");
    EXPECT_EQ(key("OPTIONS", "DefaultLyric"), "1");
    EXPECT_EQ(key("VideoCapture", "AudioEncoder"), "lame");
    EXPECT_EQ(key("VideoCapture", "AudioEncoderParam"), " -b 128");

    values.checks["chkVideoOverlay"] = 0;
    ASSERT_TRUE(save());
    EXPECT_EQ(key("VideoCapture", "VideoOverlay"), "0");
}

TEST_F(OptionsSaverTest, UnchangedLookWritesNoKaraokeKeys)
{
    settings.display.KaraokeDesktop = "Stage";
    // The look built from the settings matches them in every part, so no karaoke key is written.
    values.look.DesktopName = "Stage";
    ASSERT_TRUE(save());
    EXPECT_EQ(fileKeys(), RowsOneToFiftySix);
}

TEST_F(OptionsSaverTest, ChangedDesktopNameAloneWritesAllNineKaraokeKeysInOrder)
{
    // The comparison is case-sensitive, so "stage" against "Stage" counts as a change and all nine
    // keys are written.
    values.look.DesktopName = "stage"; // case counts
    settings.display.KaraokeDesktop = "Stage";
    ASSERT_TRUE(save());
    // The karaoke keys close the [OPTIONS] section, which ends after row 38.
    EXPECT_EQ(fileKeys(), RowsOneToFiftySix.mid(0, 38) + KaraokeRows + RowsOneToFiftySix.mid(38));
    EXPECT_EQ(key("OPTIONS", "KaraokeDesktop"), "stage");
    EXPECT_EQ(key("OPTIONS", "KaraokeBackcolor"), QString::number(values.look.BackColor));
    EXPECT_EQ(key("OPTIONS", "KaraokeCenteredH"), values.look.CenteredH ? "-1" : "0");
}

TEST_F(OptionsSaverTest, EqualColoursWithoutPictureWarnOnceAndStillSave)
{
    // Equal fore and back colours with no picture show one exclamation box in the foreground, yet
    // the save goes on and the values reach file and memory.
    values.look.BackColor = 0;
    values.look.ForeColor = 0;
    values.look.BackPicture.clear();
    ASSERT_TRUE(save());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Exclamation);
    EXPECT_TRUE(boxes.shown[0].foreground);
    EXPECT_EQ(key("OPTIONS", "KaraokeBackcolor"), "0");
    EXPECT_EQ(settings.display.KaraokeForeColor, 0);

    values.look.BackPicture = "/pictures/stage.jpg"; // a picture hides the colours
    ASSERT_TRUE(save());
    // With a picture set, a second save adds no box.
    EXPECT_EQ(boxes.shown.size(), 1);
}

TEST_F(OptionsSaverTest, LiveCameraBackgroundComparesWithTheHostsPicture)
{
    settings.display.KaraokeBackPicture = "FrameCap";
    // The look is built as the dialog shows a capture background: the host's saved picture stands
    // in for "FrameCap".
    values.look = KaraokeLook::fromSettings(settings, true, "/pictures/host.jpg");
    OptionsSaver unchanged = saver(true, "/pictures/host.jpg");
    ASSERT_TRUE(unchanged.SaveOptions(values));
    EXPECT_EQ(key("OPTIONS", "KaraokeBackPicture"), "<none>");
    // Matching the host's picture counts as unchanged: no key is written and no new saved picture
    // is reported.
    EXPECT_EQ(unchanged.newSavedBackPicture(), "");

    values.look.BackPicture = "/pictures/new.jpg";
    OptionsSaver changed = saver(true, "/pictures/host.jpg");
    ASSERT_TRUE(changed.SaveOptions(values));
    EXPECT_EQ(key("OPTIONS", "KaraokeBackPicture"), "/pictures/new.jpg");
    EXPECT_EQ(changed.newSavedBackPicture(), "/pictures/new.jpg");
    // A changed picture is written and reported, but memory keeps "FrameCap" for the capture
    // background.
    EXPECT_EQ(settings.display.KaraokeBackPicture, "FrameCap");
}

TEST_F(OptionsSaverTest, EngineIsInitialisedWithTheNewTimingAndThePlayerFollows)
{
    settings.player.ChorusEmulator = true;
    values.checks["chkReal"] = 1;
    values.bars["HSAccuracy"] = 2;
    // 0x108 reaches SendInstrument as 8, its low byte.
    values.working.VocalistMSBChoice = 0x108; // low bytes go out
    values.working.VocalistLSBChoice = 1;
    values.working.VocalistProgramChoice = 52;
    const struct {
        bool playing;
        int cpu;
        QStringList calls;
    } cases[] = {
        {true, 1, {"Timer2 off", "mMidiOutInit(0,-1,-1,-1,2)", "SendInstrument(8,1,52,15,0)"}},
        {true, 0, {"Timer2 on", "mMidiOutInit(0,-1,-1,0,2)", "SendInstrument(8,1,52,15,0)"}},
        {false, 1, {"mMidiOutInit(0,-1,-1,-1,2)"}},
    };
    for (const auto &c : cases) {
        fakes.log.calls.clear();
        sharedState().player.Playing = c.playing;
        values.options["optCPU"] = c.cpu;
        ASSERT_TRUE(save());
        QStringList calls;
        // Only the three call kinds under test are kept from the log, which is cleared per case.
        for (const QString &call : fakes.log.calls)
            if (call.startsWith("Timer2") || call.startsWith("mMidiOutInit") ||
                call.startsWith("SendInstrument"))
                calls << call;
        EXPECT_EQ(calls, c.calls) << c.playing << c.cpu;
        EXPECT_EQ(key("OPTIONS", "CallBack"), c.cpu == 1 ? "-1" : "0");
    }
}

TEST_F(OptionsSaverTest, EngineThatFailsToStartIsReportedAndSavingGoesOn)
{
    // An init result of 0 counts as failure: one EngineNotRestarted box, while the save still
    // returns true and writes every row.
    fakes.engine.initResult = 0;
    ASSERT_TRUE(save());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(MessageNumber::EngineNotRestarted));
    EXPECT_EQ(fileKeys(), RowsOneToFiftySix);
}

TEST_F(OptionsSaverTest, OutputDeviceIsReopenedOnlyWhileTheListIsEnabled)
{
    // Row 2 opens device 1, which fails, so device -1 is opened next and written as MIDIDEVICE.
    fakes.player.failingDevices = {1};
    values.outputDevicesEnabled = true;
    values.outputDeviceRow = 2;
    ASSERT_TRUE(save());
    EXPECT_EQ(fakes.log.starting("OpenMidiOutDevice"),
              QStringList({"OpenMidiOutDevice(1)", "OpenMidiOutDevice(-1)"}));
    EXPECT_EQ(key("LOAD", "MIDIDEVICE"), "-1");

    QFile::remove(path);
    fakes.log.calls.clear();
    // With the list disabled, no device is opened and, in the file removed above, no LOAD key
    // appears.
    values.outputDevicesEnabled = false; // a song is loaded
    values.checks["chkMCI"] = 1;
    ASSERT_TRUE(save());
    EXPECT_EQ(fakes.log.starting("OpenMidiOutDevice"), QStringList());
    EXPECT_EQ(key("LOAD", "MIDIDEVICE"), "<none>");
    EXPECT_EQ(key("OPTIONS", "ExternalMCI"), "-1");
}

TEST_F(OptionsSaverTest, MarkerChangeSwitchesTheFrameOnce)
{
    // Markers were shown at load and option 0 hides them: the frame is maximised and then
    // restored, and MarkersShownAtLoad follows the new state.
    settings.display.MarkersVisible = 1;
    values.working.MarkersShownAtLoad = true;
    values.options["chkMarkers"] = 0;
    ASSERT_TRUE(save());
    EXPECT_EQ(fakes.log.starting("frame"), QStringList({"frame maximized", "frame normal"}));
    EXPECT_FALSE(values.working.MarkersShownAtLoad);

    ASSERT_TRUE(save());
    EXPECT_EQ(fakes.log.starting("frame").size(), 2) << "a second save toggles nothing";

    // From a maximised frame, showing markers again restores and then re-maximises it.
    frame.state = WindowState::Maximized;
    values.options["chkMarkers"] = 1;
    fakes.log.calls.clear();
    ASSERT_TRUE(save());
    EXPECT_EQ(fakes.log.starting("frame"), QStringList({"frame normal", "frame maximized"}));
}

TEST_F(OptionsSaverTest, FileThatCannotBeWrittenIsReportedAndTheValuesStayInForce)
{
    // A folder at the file's path makes writing fail: save returns false and the box shows
    // SettingsNotWritten followed by the path.
    QDir().mkpath(path); // a folder holds the file's name
    values.checks["chkAutoStart"] = 1;
    EXPECT_FALSE(save());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(MessageNumber::SettingsNotWritten) + path);
    // Memory still takes the new values: checked AutoStart gives false and HSMelody 4 gives
    // channel 3.
    EXPECT_FALSE(settings.player.AutoStart);
    EXPECT_EQ(settings.player.MelodyChannel, 3);
}

// A picture file whose name holds a line break: the file keeps every old value and the box
// says why, not that the file could not be written.
TEST_F(OptionsSaverTest, AValueWithALineBreakLeavesTheFileAsItWasAndSaysSo)
{
    // The English catalogue makes the box text comparable as a literal. It is cleared before the
    // assertions, so a failing ASSERT cannot leave it set for later tests.
    setMessageCataloguePath(AppFolder::dataFolder() + "lang/ZelMessE.txt");
    ASSERT_TRUE(save());
    // Snapshot of the file after a good save, to compare with after the refused one.
    const QStringList before = IniFile(path).lines();
    values.look.BackPicture = home.appFolder() + "two\nlines.jpg";
    values.checks["chkAutoStart"] = 1;
    const bool written = save();
    setMessageCataloguePath(QString());

    EXPECT_FALSE(written);
    EXPECT_EQ(IniFile(path).lines(), before);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text,
              "A name or text with a line break cannot be kept in the settings file and was not "
              "saved: " +
                  path);
}

// The windows hear of a change by their group's signal, after the save has set everything up:
// the recording window's text reads the device the new rate already reached.
TEST_F(OptionsSaverTest, PreviewRateReachesTheConnectedDeviceBeforeTheCaptureGroupSignals)
{
    // The capture group's changed signal and the recording backend write to the same log, so their
    // relative order can be checked.
    QObject::connect(&settings.capture, &SettingsPart::changed,
                     [this] { fakes.log.add("capture changed"); });
    auto owned = std::make_unique<RecordingBackend>();
    owned->mirror = &fakes.log.calls;
    VidCap camera(std::move(owned), home.appFolder() + "CAPTURE.AVI");
    camera.Create(0);
    device = &camera;
    // Cleared after Create, so only the save's calls to the device are compared.
    fakes.log.calls.clear();
    values.bars["HSPreviewRate"] = 5;
    ASSERT_TRUE(save());
    EXPECT_EQ(fakes.log.starting("preview interval") + fakes.log.starting("capture changed"),
              QStringList({"preview interval 200", "capture changed"}));
    EXPECT_LT(fakes.log.calls.indexOf("preview interval 200"),
              fakes.log.calls.indexOf("capture changed"));
    EXPECT_EQ(settings.capture.PreviewRate, 5);
}

// Every row of a save, each value away from its default, into a fresh file and into a file
// that holds start-up's spellings of some keys: the files are the ones the save has always
// written, byte for byte.
TEST_F(OptionsSaverTest, AFullSaveWritesTheSettingsFileAsItAlwaysHas)
{
    // Every check box is set to 1, and every bar and text is away from its default.
    for (const char *box :
         {"chkVertical", "chkVideoFullScreen", "chkSysex", "chkItalian", "chkAutoStart", "chkMCI",
          "chkCVol", "chkMelSet", "chkReal", "chkFilterLyrics", "chkMeta", "chkLine", "chkBank",
          "chkVideoOverlay", "chkSavePhoto", "chkAudioFmtHard", "chkShowCompression"})
        values.checks[box] = 1;
    values.bars = {{"HSPrepTime", 6}, {"HSFadeOut", 9},      {"HSScan", 25},
                   {"HSAccuracy", 3}, {"HSTempo", -12},      {"HSKey", -3},
                   {"HSSolo", 40},    {"HSMelody", 7},       {"HSDelay", 250},
                   {"HSReFix", 1500}, {"HSCaptureRate", 12}, {"HSPreviewRate", 5},
                   {"HSMaxTime", 45}, {"HSVoc", 11}};
    values.options = {{"chkMarkers", 2}, {"optCPU", 1}, {"optReText", 2}, {"optDefLyr", 1}};
    values.sliVolMel = 99;
    values.txtAudioEncoder = " /usr/bin/lame ";
    values.txtEncParams = "-b 192";
    values.txtCapYield = "4";
    values.txtFPSView = "8";
    values.working.MelodyPatchChoice = 19;
    values.working.ResetTypeChoice = 3;
    values.working.CapSaveChoice = 1;
    values.working.VocalistProgramChoice = 73;
    values.working.VocalistLSBChoice = 2;
    values.working.VocalistMSBChoice = 5;
    values.look.FontName = "DejaVu Serif";
    values.look.ForeColor = 0x102030;
    values.look.BackColor = 0xF0E0D0;
    values.look.PlayColor = 0x00FF00;
    values.look.BackPicture = "/pictures/stage.jpg";
    values.look.CenteredH = false;
    values.look.Stretched = true;
    values.look.DesktopName = "Stage";
    values.outputDevicesEnabled = true;
    values.outputDeviceRow = 3;

    const struct {
        const char *name;
        QByteArray before, after;
    } files[] = {
        {"fresh", "", savedFile("SavedFresh.ini")},
        {"start-up's spellings",
         "[SETUP]\nLanguage=0\n[OPTIONS]\nTimeLoad=5\nkaraokeVertical=0\nKaraokeForeColor=255\n"
         "KaraokeRows=3\n[LOAD]\nMIDIDEVICE=-1\n[CHORUS]\nOn=-1\n",
         savedFile("SavedOverStartUpSpellings.ini")},
    };
    for (const auto &c : files) {
        // Each pass resets memory to defaults and removes the file, so one case's save cannot feed
        // the next.
        settings.assign(Settings().values());
        QFile::remove(path);
        if (!c.before.isEmpty())
            home.writeFile("ZELVIO.INI", c.before);
        ASSERT_TRUE(save());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.after) << c.name;
    }
}

TEST(OptionsSaverOnTheEngine, VocalistGoesOutAgainWhileASongPlays)
{
    PlayerHarness h;
    neighbours().player = &h.player;
    SmfWriter song(1, 480);
    // The single note spans 9600 ticks, twenty beats at 480 per beat, so the song still plays
    // through both runFor calls.
    song.addTrack().tempo(0, 500000).noteOn(0, 0, 60, 100).noteOff(9600, 0, 60);
    h.play(h.writeSong("long.mid", song.toBytes()));
    h.runFor(500);
    ASSERT_TRUE(sharedState().player.Playing);
    h.engine.clock.settle();
    // Settled and cleared so only messages sent after the save are captured.
    h.engine.capture().clear();

    OptionsValues values;
    values.look = KaraokeLook::fromSettings(h.settings, false, {});
    values.bars = {{"HSMelody", 1}, {"HSVoc", 16}, {"HSAccuracy", 1}};
    values.options = {{"optCPU", 0}, {"optReText", 0}};
    values.working.VocalistMSBChoice = 8;
    values.working.VocalistLSBChoice = 1;
    values.working.VocalistProgramChoice = 52;
    // A real engine: an empty box list shows that its restart with the new timing succeeded.
    PlatformEngine engine;
    OptionsSaver::Services services{h.settings, IniFile(h.home.appFolder() + "ZELVIO.INI"),
                                    sharedState().player};
    services.engine = &engine;
    services.player = &h.player;
    ASSERT_TRUE(OptionsSaver(std::move(services)).SaveOptions(values));
    EXPECT_TRUE(h.boxes.shown.isEmpty()) << "the engine took the new timing";

    h.engine.clock.settle();
    std::vector<std::vector<std::uint8_t>> vocalist;
    for (const auto &m : h.engine.capture().messages())
        if (!m.bytes.empty() && (m.bytes[0] & 0x0F) == 15)
            vocalist.push_back(m.bytes);
    const std::vector<std::vector<std::uint8_t>> expected = {{0xBF, 0x00, 0x08},
                                                             {0xBF, 0x20, 0x01},
                                                             {0xCF, 0x34},
                                                             {0xBF, 0x5D, 0x7F},
                                                             {0xBF, 0x5B, 0x6E}};
    // The first three carry the MSB 8, the LSB 1 and the program 52 (0x34) chosen above.
    EXPECT_EQ(vocalist, expected);
    h.runFor(300);
    EXPECT_TRUE(sharedState().player.Playing) << "the song plays on";
}
