/*
 * Tests the options dialog's capture page over a real Recorder whose capture objects come from a
 * test-pattern backend. recorder() builds that Recorder once, loads it, and wraps it in a
 * WatchedRecorder that it registers as neighbours().recorder. openPage() then builds the dialog,
 * whose save writes the INI file at `path` through OptionsSaver and whose driver-test callback
 * calls the page; it builds the CapturePage over the watched recorder and runs the timers past the
 * dialog's start delay. WatchedRecorder notes each box set and each settings request together with
 * the testing label's text at that moment, so tests can check both the order of steps and what the
 * page showed. KeptRecordingTest first records from the recording window, then runs the page over
 * a recording left unsaved, once per case.
 */
#include "OptionsTestBed.h"

#include "core/MessageNumbers.h"
#include "core/neighbours/DefaultCoreServices.h"
#include "library/FakeLibraryDialogs.h"
#include "options/CapturePage.h"
#include "options/OptionsSaver.h"
#include "platform/IniFile.h"
#include "platform/capture/TestPatternBackend.h"
#include "platform/media/WaveAudioDevice.h"
#include "recording/Recorder.h"
#include "recording/VidCap.h"
#include "support/FakeBeeper.h"
#include "support/FakeCoreServices.h"
#include "support/FileBytes.h"
#include "support/StubTools.h"
#include "support/ToneSource.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The recorder as the capture page reaches it; notes each box it sets and each settings text
// it asks for, with what the testing label showed at that moment.
class WatchedRecorder : public RecorderServices {
public:
    // The label is read through the callback at each call, not once here, so every note shows the
    // page as it was at that moment.
    WatchedRecorder(Recorder &recorder, std::function<QString()> testingLabel)
        : m_recorder(recorder), m_label(std::move(testingLabel))
    {
    }
    bool CaptureBackground() const override { return m_recorder.CaptureBackground(); }
    QString SavedBackPicture() const override { return m_recorder.SavedBackPicture(); }
    int value(RecordBox box) const override { return m_recorder.value(box); }
    void setValue(RecordBox box, int v) override
    {
        // Any box other than chkAudio is noted as chkVideo. The label is noted before forwarding,
        // so it shows what was on screen before the recorder acted.
        calls << QStringLiteral("%1=%2").arg(box == chkAudio ? "chkAudio" : "chkVideo").arg(v);
        labels << m_label();
        m_recorder.setValue(box, v);
    }
    void ShowRecordSettings() override
    {
        calls << QStringLiteral("ShowRecordSettings");
        labels << m_label();
        m_recorder.ShowRecordSettings();
    }
    RecordingState *recordingState() override { return m_recorder.recordingState(); }
    long captureDriverCount() override { return m_recorder.captureDriverCount(); }
    bool keptUnsavedRecording() const override { return m_recorder.keptUnsavedRecording(); }
    QStringList calls, labels;

private:
    Recorder &m_recorder;
    std::function<QString()> m_label;
};

// Picks a format by its name (empty: cancel) and notes what it offered and its owner.
class NamedFormatChooser : public AudioFormatChooser {
public:
    QString answer;
    QStringList offered;
    QWidget *owner = nullptr;
    // Returns the position of `answer` among the offered names, or -1 when it is not offered,
    // which the page gets as a cancel; the second argument is ignored.
    int choose(const std::vector<AudioFormatChoice> &choices, int, QWidget *o) override
    {
        owner = o;
        offered.clear();
        for (const auto &c : choices)
            offered << c.name;
        return int(offered.indexOf(answer));
    }
};

// The dialog on its capture page over the real recorder, whose capture objects
// are test patterns: A works, B cannot be connected, C works.
class CapturePageTest : public ::testing::Test, public OptionsTestBed {
protected:
    CapturePageTest()
    {
        coreState().OptionsCaller = 4; // the recording window's options button
        camera.drivers = {"A", "B", "C"};
        // Drivers are numbered from 0, so B, at index 1, fails to connect.
        camera.failConnect = {1};
        // With these abilities the opening test expects the format, compression and overlay
        // controls to be usable, and the source and display buttons not.
        camera.caps.hasDlgVideoFormat = true;
        camera.caps.hasOverlay = true;
        settings.capture.DriverIndex = 0;
        settings.capture.CaptureRate = 15;
        settings.capture.PreviewRate = 1;
    }

    std::unique_ptr<VidCap> makeVidCap()
    {
        // Each call makes a fresh capture object writing CAPTURE.AVI in the service folder; the
        // recorder and the page both get this same factory.
        auto pattern = std::make_unique<TestPatternBackend>(
            clock, [](const CaptureSetup &) { return nullptr; }, camera);
        return std::make_unique<VidCap>(std::move(pattern), service("CAPTURE.AVI"));
    }
    // The recorder, loaded once, as the dialog and the page reach it.
    Recorder &recorder()
    {
        // Built on first use only; later calls return the same Recorder, so a recording made
        // before openPage is the one the page sees.
        if (!record) {
            record = std::make_unique<Recorder>(
                Recorder::Services{timers, clock, settings.capture, settings.display, state, audio,
                                   libraryDialogs, core, [this] { return makeVidCap(); }});
            record->Form_Load();
            watched = std::make_unique<WatchedRecorder>(*record, [this] {
                // Before any dialog exists, the noted label is empty.
                return dialog ? dialog->label("lblVideoTesting")->text() : QString();
            });
            neighbours().recorder = watched.get();
        }
        return *record;
    }
    // Opens the dialog on the capture page; OK and Apply save as the program does.
    frmOptions &openPage(CoreServices *desktop = nullptr)
    {
        // The recorder and its watcher must exist first, because the page below takes *watched.
        recorder();
        dialog = std::make_unique<frmOptions>(frmOptions::Services{
            settings, timers, dialogs, QString(),
            [this] {
                // The dialog may ask for the test before `page` is assigned; such an early call
                // does nothing.
                if (page)
                    page->TestCaptureDriver();
            },
            [this](frmOptions &options) {
                // Saves as the program does: into the INI file at `path`, with the recorder's
                // current capture device and the dialog's current values; SaveOptions' result is
                // the save's result.
                OptionsSaver::Services services{settings, IniFile(path), sharedState().player};
                services.captureDevice = state.CaptureDevice;
                OptionsValues values = options.currentValues();
                return OptionsSaver(std::move(services)).SaveOptions(values);
            }});
        page = std::make_unique<CapturePage>(
            *dialog,
            CapturePage::Services{settings.capture, IniFile(path), state, *watched,
                                  desktop ? *desktop : core, [this] { return makeVidCap(); },
                                  chooser, [](const WaveFormat &f) { return f.channels == 1; }});
        // Lets the dialog's delayed start run, including connecting the stored driver, before any
        // test looks at the page.
        timers.runUntil(timers.nowMs() + frmOptions::StartDelayMs);
        return *dialog;
    }
    QString storedDriver() const
    {
        return IniFile(path).readString("VideoCapture", "DriverIndex", "<none>");
    }
    QString testing() const { return dialog->label("lblVideoTesting")->text(); }
    QStringList listed() const
    {
        QStringList out;
        for (int i = 0; i < dialog->cmbVideoDriver->count(); ++i)
            out << dialog->cmbVideoDriver->itemText(i);
        return out;
    }
    // Which of the driver controls can be used, in a fixed order.
    QString usable() const
    {
        QStringList out;
        for (const char *name :
             {"cmdVideoSource", "cmdVideoFormat", "cmdVideoDisplay", "cmdVideoCompression"})
            if (dialog->button(name)->isEnabled())
                out << name;
        if (dialog->check("chkVideoOverlay")->isEnabled())
            out << "chkVideoOverlay";
        return out.join(' ');
    }
    long connectedDriver() const
    {
        // -1 when no capture device is connected.
        return state.CaptureDevice ? state.CaptureDevice->DriverIndex() : -1;
    }

    QString path = home.appFolder() + "ZELVIO.INI";
    FakeBeeper beeper;
    FakeCoreServices core;
    FakeLibraryDialogs libraryDialogs;
    RecordingState state;
    // A tone source on the test clock gives the sound recordings real data.
    WaveAudioDevice audio{[this] { return std::make_unique<ToneSource>(clock); },
                          home.appFolder() + "Service"};
    TestPatternBackend::Config camera;
    NamedFormatChooser chooser;
    std::unique_ptr<Recorder> record;
    std::unique_ptr<WatchedRecorder> watched;
    std::unique_ptr<frmOptions> dialog;
    std::unique_ptr<CapturePage> page;
};

} // namespace

TEST_F(CapturePageTest, OpeningThePageListsTheDriversConnectsTheStoredOneAndFollowsItsAbilities)
{
    frmOptions &d = openPage();
    EXPECT_EQ(listed(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(d.cmbVideoDriver->currentIndex(), 0);
    EXPECT_EQ(connectedDriver(), 0);
    EXPECT_EQ(watched->calls, QStringList({"chkVideo=1"}))
        << "filling the list tests no driver; the page connects the stored one once";
    EXPECT_TRUE(d.frame("frmVideoCap")->isEnabled());
    EXPECT_EQ(usable(), "cmdVideoFormat cmdVideoCompression chkVideoOverlay");
    EXPECT_EQ(testing(), "");
}

TEST_F(CapturePageTest, ADriverThatCannotBeConnectedIsNamedAndTheOldOneComesBack)
{
    frmOptions &d = openPage();
    // Beeps are counted from here, so only those of the failing choice count.
    const int beeps = beeper.count;
    d.cmbVideoDriver->setCurrentIndex(1);
    EXPECT_GT(beeper.count, beeps);
    // The failing driver's name comes before the message.
    EXPECT_EQ(testing(), "B Not ready !!");
    // The setting, the list and the connection all go back to A, and nothing is written to the INI
    // file.
    EXPECT_EQ(settings.capture.DriverIndex, 0);
    EXPECT_EQ(d.cmbVideoDriver->currentIndex(), 0);
    EXPECT_EQ(connectedDriver(), 0) << "A is connected again";
    EXPECT_EQ(storedDriver(), "<none>");
}

TEST_F(CapturePageTest, AWorkingDriverIsStoredAtOnceAndCancelKeepsIt)
{
    frmOptions &d = openPage();
    watched->calls.clear();
    watched->labels.clear();
    d.cmbVideoDriver->setCurrentIndex(2);
    // The page unticks video to drop the old driver, then ticks it again with C; the label already
    // showed the testing text before the second call.
    EXPECT_EQ(watched->calls, QStringList({"chkVideo=0", "chkVideo=1"}));
    EXPECT_EQ(watched->labels.last(), " Testing Driver... Wait please...")
        << "the label shows before the test";
    EXPECT_EQ(testing(), "");
    EXPECT_EQ(connectedDriver(), 2);
    EXPECT_EQ(storedDriver(), "2") << "written before OK";

    d.button("cmdCancel")->click();
    // Cancel does not undo the driver that was written when it was chosen.
    EXPECT_EQ(storedDriver(), "2");
    EXPECT_EQ(settings.capture.DriverIndex, 2);
}

TEST_F(CapturePageTest, ADriverChoiceThatCannotBeStoredSaysSo)
{
    QDir().mkpath(path); // a folder holds the file's name
    frmOptions &d = openPage();
    d.cmbVideoDriver->setCurrentIndex(2);
    ASSERT_FALSE(boxes.shown.isEmpty());
    // A folder where the INI file should be makes the write fail: the box names message
    // SettingsNotWritten followed by the path.
    EXPECT_EQ(boxes.shown.last().text, GetMessageText(MessageNumber::SettingsNotWritten) + path);
    EXPECT_EQ(connectedDriver(), 2) << "the driver works for this run";
}

TEST_F(CapturePageTest, AStoredDriverBeyondTheListSelectsNone)
{
    settings.capture.DriverIndex = 5;
    frmOptions &d = openPage();
    // Index 5 with three drivers is reset to -1: nothing selected and nothing connected.
    EXPECT_EQ(settings.capture.DriverIndex, -1);
    EXPECT_EQ(d.cmbVideoDriver->currentIndex(), -1);
    EXPECT_EQ(connectedDriver(), -1);
    EXPECT_EQ(testing(), " Not ready !!") << "no driver name before the message";
}

TEST_F(CapturePageTest, WithoutDriversNothingIsListedOrEnabled)
{
    camera.drivers.clear();
    frmOptions &d = openPage();
    EXPECT_EQ(listed(), QStringList());
    EXPECT_FALSE(d.frame("frmVideoCap")->isEnabled());
    EXPECT_EQ(usable(), "");
    // With no drivers the video box is never touched.
    EXPECT_EQ(watched->calls, QStringList());
}

TEST_F(CapturePageTest, TheSoundFormatIsLockedWhileSomethingRecords)
{
    // Built before the first opening, so the recordings below run in the same Recorder the page
    // sees.
    Recorder &w = recorder();
    {
        frmOptions &d = openPage();
        EXPECT_TRUE(d.button("cmdAudioFormat")->isEnabled());
        EXPECT_TRUE(d.check("chkAudioFmtHard")->isEnabled());
        d.reject();
    }
    // A video capture into the work file.
    settings.capture.AudioCapture = false;
    w.setTicked(Recorder::Control::chkVideo, true);
    w.cmdRec_Click();
    // 20 ms of virtual time lets the capture become active.
    timers.runUntil(timers.nowMs() + 20);
    ASSERT_TRUE(state.CaptureActive);
    {
        frmOptions &d = openPage();
        EXPECT_FALSE(d.button("cmdAudioFormat")->isEnabled());
        EXPECT_FALSE(d.check("chkAudioFmtHard")->isEnabled());
        EXPECT_EQ(usable(), "") << "the running capture is left alone";
        d.reject();
    }
    w.cmdStop_Click();
    // Stopping ends the capture over a few event passes; up to ten are allowed.
    for (int i = 0; i < 10 && state.CaptureActive; ++i)
        QCoreApplication::processEvents();
    ASSERT_FALSE(state.CaptureActive);

    // A sound recording.
    w.setTicked(Recorder::Control::chkAudio, true);
    w.cmdRec_Click();
    ASSERT_TRUE(state.Recording);
    frmOptions &d = openPage();
    EXPECT_FALSE(d.button("cmdAudioFormat")->isEnabled());
    EXPECT_FALSE(d.check("chkAudioFmtHard")->isEnabled());
    EXPECT_EQ(listed(), QStringList()) << "nothing else happens";
    w.cmdStop_Click();
}

TEST_F(CapturePageTest, TheChosenSoundFormatIsNamedOnThePageAndByTheRecorder)
{
    frmOptions &d = openPage();
    watched->calls.clear();
    // chooser.answer is still empty, so the chooser returns -1 and the label keeps the starting
    // format.
    d.button("cmdAudioFormat")->click(); // cancelled
    EXPECT_EQ(d.label("lblAudioFormat")->text(), "PCM; 22050 Hz; 16 bit; Stereo");
    EXPECT_EQ(chooser.owner, state.CaptureDevice->hWnd()) << "the capture window owns it";
    // The full list of formats while the hardware box is unticked.
    EXPECT_EQ(chooser.offered.size(), 28);

    chooser.answer = "44100 Hz; 16 bit; Mono";
    d.check("chkAudioFmtHard")->setChecked(true);
    d.button("cmdAudioFormat")->click();
    // With the box ticked, the hardware filter leaves only mono formats.
    EXPECT_EQ(chooser.offered.filter("Stereo"), QStringList()) << "hardware formats only";
    EXPECT_EQ(d.label("lblAudioFormat")->text(), "PCM; 44100 Hz; 16 bit; Mono");
    EXPECT_TRUE(record->statusText().contains("PCM; 44100 Hz; 16 bit; Mono"))
        << record->statusText().toStdString();
    // The recorder refreshes its settings display once per format click, the cancelled one
    // included.
    EXPECT_EQ(watched->calls, QStringList({"ShowRecordSettings", "ShowRecordSettings"}));

    watched->calls.clear();
    d.button("cmdVideoFormat")->click();
    EXPECT_EQ(watched->calls, QStringList({"ShowRecordSettings"}));

    // Unticking video through the watcher leaves no capture device, so the dialog becomes the
    // chooser's owner.
    watched->setValue(RecorderServices::chkVideo, 0);
    d.button("cmdAudioFormat")->click();
    EXPECT_EQ(chooser.owner, &d) << "without a device the dialog owns it";
}

TEST_F(CapturePageTest, OneOfThePhotoBoxesStaysTicked)
{
    frmOptions &d = openPage();
    QCheckBox *onWindow = d.check("chkPhotoOnWindow");
    QCheckBox *save = d.check("chkSavePhoto");
    const struct {
        QCheckBox *clicked, *other;
        bool otherTicked;
    } cases[] = {{onWindow, save, false}, {save, onWindow, false}, {onWindow, save, true}};
    for (const auto &c : cases) {
        frmOptions::setValue(c.clicked, 1);
        frmOptions::setValue(c.other, c.otherTicked ? 1 : 0);
        c.clicked->click(); // unticks it
        EXPECT_FALSE(c.clicked->isChecked()) << c.clicked->objectName().toStdString();
        EXPECT_TRUE(c.other->isChecked()) << c.clicked->objectName().toStdString();
    }
}

TEST_F(CapturePageTest, MixerAndSoundSettingsStartTheDesktopsToolsOrSayThereIsNone)
{
    DefaultCoreServices desktop;
    frmOptions &d = openPage(&desktop);
    {
        // StubTools puts a pavucontrol into a folder under the home and notes each start as
        // program|arguments|.
        StubTools tools(home, "bin", {"pavucontrol"});
        d.button("cmdAudioMixer")->click();
        // The mixer button passes --tab=4; the two settings buttons below start the tool without
        // arguments.
        EXPECT_EQ(tools.takeStarted(), "pavucontrol|--tab=4|");
        d.button("cmdAudioProperty")->click();
        EXPECT_EQ(tools.takeStarted(), "pavucontrol||");
        d.tbsOptions->setCurrentIndex(4); // the advanced page
        d.button("cmdMultimedia")->click();
        EXPECT_EQ(tools.takeStarted(), "pavucontrol||");
        // Back to the capture page, index 3, before the tools folder goes away.
        d.tbsOptions->setCurrentIndex(3);
    }
    // An empty folder: no tool can be found, so nothing starts and the NoSoundSettingsTool box
    // appears.
    StubTools none(home, "empty", {});
    d.button("cmdAudioMixer")->click();
    EXPECT_TRUE(none.nothingStarted());
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_EQ(boxes.shown.last().text, GetMessageText(MessageNumber::NoSoundSettingsTool));
}

TEST_F(CapturePageTest, RegisterShowsTheAssociationWindowModally)
{
    frmOptions &d = openPage();
    d.tbsOptions->setCurrentIndex(4); // the advanced page
    QString shown;
    // Runs inside the modal loop the click starts, notes the modal window's class name or "none",
    // and closes it so the click can return.
    QTimer::singleShot(0, [&shown] {
        QWidget *modal = QApplication::activeModalWidget();
        shown = modal ? QString::fromLatin1(modal->metaObject()->className()) : "none";
        if (auto *box = qobject_cast<QDialog *>(modal))
            box->reject();
    });
    d.button("cmdRegister")->click();
    EXPECT_EQ(shown, "frmAssociation");
}

TEST_F(CapturePageTest, AfterOkTheRecorderUsesTheNewDriverWithoutARestart)
{
    frmOptions &d = openPage();
    d.cmbVideoDriver->setCurrentIndex(2);
    d.button("cmdOK")->click();
    // OK writes the chosen driver to the INI file.
    EXPECT_EQ(IniFile(path).readString("VideoCapture", "DriverIndex", ""), "2");
    EXPECT_EQ(connectedDriver(), -1) << "closing gives the video box back as it was";

    // Ticking video in the recording window connects the driver that OK saved, C at index 2.
    record->setTicked(Recorder::Control::chkVideo, true);
    ASSERT_NE(state.CaptureDevice, nullptr);
    EXPECT_EQ(state.CaptureDevice->DriverIndex(), 2);
    EXPECT_EQ(state.CaptureDevice->DriverName(2), "C");
}

// A recording stopped and not saved when the host picks another driver, or opens the page
// while Audio is ticked (the page's test ticks Video, which lets the sound recording go): the
// host is asked about it first. Yes with the save dialog cancelled keeps the recording and
// the driver in use, and the page says so, not "Not ready !!". No, the next time, lets the
// recording go and the driver test goes on.
struct KeptRecordingCase {
    // Describes the case only; the test names come from `chosen`.
    const char *road;
    bool video;
    int chosen; // the driver picked on the page; -1: the page is only opened
};

class KeptRecordingTest : public CapturePageTest,
                          public ::testing::WithParamInterface<KeptRecordingCase> {
protected:
    // Records a second from the recording window (the options closed) and stops; the path of
    // the recording's work file.
    QString recordFromTheWindow(bool video)
    {
        Recorder &w = recorder();
        settings.capture.CapSave = 1;
        // Recording from the window, not from the options; set back to 4 before returning.
        coreState().OptionsCaller = 0;
        w.setTicked(video ? Recorder::Control::chkVideo : Recorder::Control::chkAudio, true);
        w.cmdRec_Click();
        // One virtual second of recording, then one event pass before stopping.
        timers.runUntil(timers.nowMs() + 1000);
        QCoreApplication::processEvents();
        w.cmdStop_Click();
        for (int i = 0; i < 10 && state.CaptureActive; ++i)
            QCoreApplication::processEvents();
        coreState().OptionsCaller = 4;
        // The sound work file has a generated name, so the first AudioWork-* file in the service
        // folder is taken; video records to Work.AVI.
        const QStringList sound = QDir(service("")).entryList({"AudioWork-*"}, QDir::Files);
        return video ? service("Work.AVI") : service(sound.value(0));
    }
};

TEST_P(KeptRecordingTest, ARecordingKeptUnsavedKeepsTheDriverAndThePageSaysWhy)
{
    const KeptRecordingCase &c = GetParam();
    const QString work = recordFromTheWindow(c.video);
    const QByteArray recorded = readAll(work);
    // More than 1,000 bytes shows that a recording really exists to be kept.
    ASSERT_GT(recorded.size(), 1000) << work.toStdString();
    ASSERT_TRUE(record->isEnabled(Recorder::Control::cmdSave));
    // A video recording leaves driver A connected; a sound recording leaves none.
    const long inUse = c.video ? 0 : -1;

    boxes.answers = {MessageBoxes::Yes}; // and the save dialog is cancelled
    frmOptions &d = openPage();
    const int beeps = beeper.count;
    // In the sound case merely opening the page, whose test ticks Video, raises the question.
    if (c.chosen >= 0)
        d.cmbVideoDriver->setCurrentIndex(c.chosen);
    // One question, whether it came from opening the page or from choosing a driver.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(1341) + "\r\n" + GetMessageText(1342));
    EXPECT_EQ(libraryDialogs.requests.size(), 1);
    // The page names the kept recording instead of Not ready, and no beep sounds.
    EXPECT_EQ(testing(), GetMessageText(MessageNumber::DriverKeptForUnsavedRecording));
    EXPECT_EQ(beeper.count, beeps) << "no driver failed";
    EXPECT_EQ(d.cmbVideoDriver->currentIndex(), 0) << "the list shows the stored driver";
    EXPECT_EQ(connectedDriver(), inUse);
    EXPECT_EQ(settings.capture.DriverIndex, 0);
    EXPECT_EQ(storedDriver(), "<none>");
    // The work file is unchanged and Save stays available.
    EXPECT_EQ(readAll(work), recorded);
    EXPECT_TRUE(record->isEnabled(Recorder::Control::cmdSave));

    // Picked again, No lets it go and the driver is tested as it would have been.
    const int next = c.chosen >= 0 ? c.chosen : 2;
    boxes.answers = {MessageBoxes::No};
    d.cmbVideoDriver->setCurrentIndex(next);
    EXPECT_EQ(boxes.shown.size(), 2);
    // The usual test now runs: B fails and A comes back, while C connects and is stored.
    EXPECT_EQ(testing(), next == 1 ? "B Not ready !!" : "");
    EXPECT_EQ(connectedDriver(), next == 2 ? 2 : 0);
    EXPECT_EQ(storedDriver(), next == 2 ? "2" : "<none>");
    // Answering No lets the recording go, so Save is no longer available.
    EXPECT_FALSE(record->isEnabled(Recorder::Control::cmdSave));
}

INSTANTIATE_TEST_SUITE_P(
    Roads, KeptRecordingTest,
    ::testing::Values(KeptRecordingCase{"video, a working driver picked", true, 2},
                      KeptRecordingCase{"video, a driver that fails picked", true, 1},
                      KeptRecordingCase{"sound, the page opened", false, -1}),
    [](const auto &info) {
        // The test names follow `chosen`: 2, 1, and otherwise the page-only case.
        return std::string(info.param.chosen == 2   ? "VideoWorkingDriver"
                           : info.param.chosen == 1 ? "VideoFailingDriver"
                                                    : "SoundPageOpened");
    });
