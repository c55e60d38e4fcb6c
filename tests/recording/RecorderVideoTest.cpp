// The recorder's video road on the real recorder: its capture objects make their capture
// windows, so these tests run in a QApplication, without the recording window.
#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "platform/capture/CaptureRun.h"
#include "recording/RecordSettingsText.h"
#include "recording/RecorderRig.h"
#include "support/FileBytes.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScopedUmask.h"
#include "support/SmallFileSystem.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Ticks Video when it is not, captures a second of the test pattern into the work file and
// stops; returns once the capture has ended.
void captureTestPattern(RecorderRig &rig)
{
    Recorder &r = *rig.recorder;
    r.setTicked(Recorder::Control::chkVideo, true);
    // Rec does not start the capture at once: on the rig's timers it becomes active within 20 ms,
    // so this wait must come before the ASSERT below.
    r.cmdRec_Click();
    rig.timers.runUntil(rig.timers.nowMs() + 20);
    ASSERT_TRUE(rig.state.CaptureActive);
    // One second of simulated time feeds test-pattern frames into the work file, and processEvents
    // lets queued capture work run before Stop is pressed.
    rig.timers.runUntil(rig.timers.nowMs() + 1000);
    QCoreApplication::processEvents();
    r.cmdStop_Click();
    // Stop finishes the file asynchronously, so up to ten event passes are given for CaptureActive
    // to fall; if it never does, the ASSERT reports the status line.
    for (int i = 0; i < 10 && rig.state.CaptureActive; ++i)
        QCoreApplication::processEvents();
    ASSERT_FALSE(rig.state.CaptureActive) << rig.status().toStdString();
}

QString workFile()
{
    // This is the same path the first test expects the recorder to hand the driver as its capture
    // file, so tests can compare its bytes before and after a driver change.
    return coreState().ServiceFolder + "/Work.AVI";
}

// What the system says when a file is created in `folder`: empty when it can be.
QString reasonCreatingIn(const QString &folder)
{
    const QByteArray probe = QFile::encodeName(folder + "/.probe");
    // O_EXCL makes the probe fail rather than open a file that is already there, so only a real
    // create is tried; on failure, errno's text becomes the reason a save into this folder is
    // expected to name.
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    ::unlink(probe.constData());
    return {};
}

} // namespace

TEST(RecorderVideo, TickingVideoConnectsTheDriverWithTheWorkFile)
{
    RecorderRig rig;
    Recorder &r = *rig.recorder;
    // Video is offered before anything is chosen; Audio is ticked first to show that ticking Video
    // clears it.
    ASSERT_TRUE(r.isEnabled(Recorder::Control::chkVideo));
    r.setTicked(Recorder::Control::chkAudio, true);
    r.setTicked(Recorder::Control::chkVideo, true);

    VidCap *cap = rig.state.CaptureDevice;
    ASSERT_NE(cap, nullptr);
    // The driver at index 0 is connected, its overlay follows the settings, and the backend
    // receives the recorder's audio format.
    EXPECT_EQ(cap->DriverIndex(), 0);
    EXPECT_EQ(cap->Overlay(), rig.settings.capture.VideoOverlay);
    EXPECT_EQ(rig.backend->audioFormat, rig.state.AudioFormat.format);
    EXPECT_EQ(cap->CaptureFile(), coreState().ServiceFolder + "/Work.AVI");
    // The capture log shows the work file allocated at 10,000,000 bytes, the size the test-pattern
    // test reads back from disk.
    EXPECT_TRUE(rig.captureLog.contains("alloc 10000000"));
    EXPECT_EQ(rig.state.RecordMode, 2);
    EXPECT_FALSE(r.isTicked(Recorder::Control::chkAudio));
    for (Recorder::Control c :
         {Recorder::Control::chkPreview, Recorder::Control::chkKarView, Recorder::Control::cmdRec,
          Recorder::Control::chkSync, Recorder::Control::cmdPhoto})
        EXPECT_TRUE(r.isEnabled(c)) << int(c);

    // Ticking Preview turns the driver's preview on, shows it, and adds a "Preview: " line to the
    // note.
    r.setTicked(Recorder::Control::chkPreview, true);
    EXPECT_TRUE(cap->Preview());
    EXPECT_TRUE(r.previewShown());
    EXPECT_TRUE(r.noteText().contains("Preview: ")) << r.noteText().toStdString();

    // Unticking Video releases the driver and returns RecordMode to 0; Preview is unticked with
    // it, the note is emptied, and all five controls enabled above are disabled again.
    r.setTicked(Recorder::Control::chkVideo, false);
    EXPECT_EQ(rig.state.CaptureDevice, nullptr);
    EXPECT_EQ(rig.state.RecordMode, 0);
    EXPECT_FALSE(r.isTicked(Recorder::Control::chkPreview)) << "the preview goes with the driver";
    EXPECT_FALSE(r.previewShown());
    EXPECT_EQ(r.noteText(), "");
    for (Recorder::Control c :
         {Recorder::Control::chkPreview, Recorder::Control::chkKarView, Recorder::Control::cmdRec,
          Recorder::Control::chkSync, Recorder::Control::cmdPhoto})
        EXPECT_FALSE(r.isEnabled(c)) << int(c);
}

TEST(RecorderVideo, ADriverThatFailsLeavesVideoOff)
{
    RecorderRig rig;
    // The rig's driver refuses to connect, so the tick is undone, one beep sounds, the message is
    // shown in colour 12, and Rec stays disabled.
    rig.driverConnects = false;
    rig.recorder->setTicked(Recorder::Control::chkVideo, true);
    EXPECT_FALSE(rig.ticked(Recorder::Control::chkVideo));
    EXPECT_EQ(rig.status(), GetMessageText(1334));
    EXPECT_EQ(rig.recorder->statusColour(), 12);
    EXPECT_EQ(rig.beeper.count, 1);
    EXPECT_EQ(rig.state.CaptureDevice, nullptr);
    EXPECT_FALSE(rig.enabled(Recorder::Control::cmdRec));
}

TEST(RecorderVideo, IndexSizeAndTimeLimitFollowMaxTime)
{
    struct Case {
        int maxTime;
        long indexSize, timeLimit;
    };
    // Each case traces MaxTime to the driver: the time limit is MaxTime × 60 (120 → 7200, 30 →
    // 1800, 15 → 900), and the index size is MaxTime × 900 (120 → 108000, 30 → 27000), except that
    // 15 also gives 27000, so shorter times do not go below that.
    for (const Case &c : QList<Case>{{120, 108000, 7200}, {30, 27000, 1800}, {15, 27000, 900}}) {
        RecorderRig rig;
        rig.settings.capture.MaxTime = c.maxTime;
        rig.recorder->setTicked(Recorder::Control::chkVideo, true);
        rig.recorder->cmdRec_Click();
        EXPECT_EQ(rig.state.CaptureDevice->IndexSize, c.indexSize) << c.maxTime;
        EXPECT_EQ(rig.state.CaptureDevice->TimeLimit, c.timeLimit) << c.maxTime;
        EXPECT_TRUE(rig.state.CaptureDevice->LimitEnabled);
    }
}

TEST(RecorderVideo, ACaptureRunsFromRecToItsEndAndIsSaved)
{
    RecorderRig rig;
    // With CapSave 3, the ended capture is saved without a save dialog, under a time-stamped name
    // in the personal folder, as the log checked below shows.
    rig.settings.capture.CapSave = 3;
    Recorder &r = *rig.recorder;
    r.setTicked(Recorder::Control::chkVideo, true);
    r.cmdRec_Click();
    EXPECT_FALSE(rig.state.CaptureActive);
    // Right after Rec the capture is not yet active; by 20 ms it runs, with status and yield
    // callbacks installed and Rec disabled.
    rig.timers.runUntil(20);
    EXPECT_TRUE(rig.state.CaptureActive);
    EXPECT_TRUE(rig.captureLog.contains("on status set"));
    EXPECT_TRUE(rig.captureLog.contains("on yield set"));
    EXPECT_TRUE(rig.captureLog.contains("capture"));
    EXPECT_FALSE(r.isEnabled(Recorder::Control::cmdRec));

    rig.timers.runUntil(2000);
    r.cmdStop_Click();
    EXPECT_EQ(rig.status().toStdString(), "Compressing... Please wait...") << "the language in use";
    // The recorder removes the callbacks as the capture ends: call a copy.
    const CaptureStatusCallback status = rig.backend->onStatus;
    // A summary status shows its text and keeps the frame disabled; only Ended gives the frame
    // back.
    status(CaptureStatusId::SummaryWithSound, "Captured 30 frames");
    EXPECT_FALSE(rig.frame.enabled);
    EXPECT_EQ(rig.status(), "Captured 30 frames");

    // Ended re-enables the frame and Rec, removes the callbacks and saves the file; Save stays
    // disabled because nothing is left unsaved.
    status(CaptureStatusId::Ended, "");
    EXPECT_TRUE(rig.frame.enabled);
    EXPECT_FALSE(rig.state.CaptureActive);
    EXPECT_TRUE(rig.captureLog.contains("on status removed"));
    EXPECT_TRUE(r.isEnabled(Recorder::Control::cmdRec));
    EXPECT_TRUE(rig.captureLog.contains("save as " + rig.personal() + "KV_2004_05_19_143005.AVI"));
    EXPECT_FALSE(r.isEnabled(Recorder::Control::cmdSave));
}

// The wait cursor shows while the driver connects and while the capture file is finished.
TEST(RecorderVideo, TheRecorderIsBusyWhileConnectingAndFinishing)
{
    RecorderRig rig;
    QList<bool> busy;
    // Each busyChanged value is recorded, so the order of wait-cursor changes can be compared as a
    // list.
    QObject::connect(rig.recorder.get(), &Recorder::busyChanged, [&busy](bool on) { busy << on; });
    rig.recorder->setTicked(Recorder::Control::chkVideo, true);
    // Connecting the driver is bracketed by true then false; Stop sets busy again, and it stays
    // set until Ended arrives.
    EXPECT_EQ(busy, (QList<bool>{true, false}));
    rig.recorder->cmdRec_Click();
    rig.timers.runUntil(20);
    rig.recorder->cmdStop_Click();
    EXPECT_EQ(busy, (QList<bool>{true, false, true}));
    rig.backend->onStatus(CaptureStatusId::Ended, "");
    EXPECT_EQ(busy, (QList<bool>{true, false, true, false}));
}

TEST(RecorderVideo, ATestPatternCaptureIsSavedAsTheWorkFile)
{
    RecorderRig rig;
    // With the test pattern, real frames are written, so the saved file can be compared byte for
    // byte.
    rig.testPattern = true;
    rig.settings.capture.CapSave = 3;
    Recorder &r = *rig.recorder;
    r.setTicked(Recorder::Control::chkVideo, true);
    const QString work = coreState().ServiceFolder + "/Work.AVI";
    // Ticking Video alone already allocates the work file at its full size.
    EXPECT_EQ(QFileInfo(work).size(), 10'000'000);

    r.cmdRec_Click();
    rig.timers.runUntil(20);
    ASSERT_TRUE(rig.state.CaptureActive);
    rig.timers.runUntil(2020);
    QCoreApplication::processEvents();
    r.cmdStop_Click();
    for (int i = 0; i < 10 && rig.state.CaptureActive; ++i)
        QCoreApplication::processEvents();
    ASSERT_FALSE(rig.state.CaptureActive) << rig.status().toStdString();

    const QString saved = rig.personal() + "KV_2004_05_19_143005.AVI";
    // The work file is read back after the save, and the saved copy must match it exactly and hold
    // more than 1000 bytes.
    QFile a(work), b(saved);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    const QByteArray workBytes = a.readAll();
    EXPECT_GT(workBytes.size(), 1000);
    EXPECT_TRUE(workBytes == b.readAll()) << "the saved file is the work file";
    EXPECT_TRUE(rig.frame.enabled);
}

TEST(RecorderVideo, AnErrorEndsTheCaptureOnceWithoutSaving)
{
    RecorderRig rig;
    rig.settings.capture.CapSave = 3;
    rig.recorder->setTicked(Recorder::Control::chkVideo, true);
    rig.recorder->cmdRec_Click();
    rig.timers.runUntil(20);
    // The callbacks are copied because the recorder removes them as the capture ends, and Ended is
    // sent after the error.
    auto status = rig.backend->onStatus;
    auto error = rig.backend->onError;
    // Clearing the log leaves afterError with only what the error itself caused.
    rig.captureLog.clear();
    // One error shows its text in colour 12, aborts the capture and enables Rec again.
    error(7, "Disk full");
    EXPECT_EQ(rig.status(), "Disk full");
    EXPECT_EQ(rig.recorder->statusColour(), 12);
    EXPECT_TRUE(rig.captureLog.contains("abort"));
    EXPECT_TRUE(rig.enabled(Recorder::Control::cmdRec));
    const QStringList afterError = rig.captureLog;

    // Ended arrives after the abort and a second error follows; neither the status nor the log may
    // change, and with CapSave 3 still nothing is saved.
    status(CaptureStatusId::Ended, "");
    error(8, "Again");
    EXPECT_EQ(rig.status(), "Disk full");
    EXPECT_EQ(rig.captureLog, afterError);
    EXPECT_FALSE(rig.captureLog.join('\n').contains("save as"));
}

// The capture's own errors read their message, then the detail the capture gave.
TEST(RecorderVideo, TheCapturesOwnErrorsReadTheirMessage)
{
    struct Case {
        int id;
        const char *detail, *shown;
    };
    // Ids 2562 to 2564 show their own message, and 2563 appends the capture's detail after ": ";
    // id 7 has no message of its own, so only its detail is shown.
    const Case cases[] = {
        {2562, "", "The camera was lost during the capture."},
        {2563, "/w/CAPTURE.AVI: No space left on device",
         "The capture file could not be written (disk full or not writable): /w/CAPTURE.AVI: "
         "No space left on device"},
        {2564, "", "The sound could not be recorded"},
        {7, "Disk full", "Disk full"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        RecorderRig rig;
        rig.recorder->setTicked(Recorder::Control::chkVideo, true);
        rig.recorder->cmdRec_Click();
        rig.timers.runUntil(20);
        // The error is sent while the capture runs, so the recorder's handler is still installed
        // on the backend.
        rig.backend->onError(c.id, c.detail);
        EXPECT_EQ(rig.status().toStdString(), c.shown);
    }
}

TEST(RecorderVideo, StatusTextsAreThrottledToAboutOnePerSecond)
{
    RecorderRig rig;
    rig.recorder->setTicked(Recorder::Control::chkVideo, true);
    auto &callbacks = rig.recorder->callbacks();
    // A status sent before Rec is dropped, because the handler acts only while a capture runs.
    callbacks.CaptureStatusCallback(510, "ignored while no capture runs");
    EXPECT_NE(rig.status(), "ignored while no capture runs");

    rig.recorder->cmdRec_Click();
    rig.timers.runUntil(20);
    QStringList shown;
    // Traced at 0, 500 and 1000 ms after the start: 0 is shown, 500 falls within a second of it
    // and is held back (the line still reads "at 0"), and 1000 is shown.
    for (int ms : {0, 500, 1000}) {
        rig.clock.advanceToMs(20 + ms);
        rig.backend->onStatus(510, QStringLiteral("at %1").arg(ms));
        shown << rig.status();
    }
    EXPECT_EQ(shown, (QStringList{"at 0", "at 0", "at 1000"}));
    // Status id 0 with an empty text clears the line at once, whatever the throttle.
    rig.backend->onStatus(0, "");
    EXPECT_EQ(rig.status(), "");
    rig.clock.advanceByMs(2000);
    // Even after two seconds, a null text leaves the line empty.
    rig.backend->onStatus(510, QString());
    EXPECT_EQ(rig.status(), "");
}

TEST(RecorderVideo, ClosingIsRefusedWithAMessageDuringACapture)
{
    RecorderRig rig;
    rig.recorder->setTicked(Recorder::Control::chkVideo, true);
    rig.recorder->cmdRec_Click();
    rig.timers.runUntil(20);
    // A capture in progress makes Form_QueryUnload refuse the close and show exactly one message
    // box.
    EXPECT_FALSE(rig.recorder->Form_QueryUnload());
    ASSERT_EQ(rig.boxes.shown.size(), 1);
    EXPECT_EQ(rig.boxes.shown[0].text, GetMessageText(1340));
}

TEST(RecorderVideo, PhotosGoToThePersonalFolderOrTheProgramFolder)
{
    struct Case {
        bool savePhoto, photoOnWindow;
    };
    // Each case sets one of the two settings, so the photo's path and its use as the background
    // are checked independently.
    for (const Case &c : QList<Case>{{true, false}, {false, true}}) {
        RecorderRig rig;
        rig.settings.capture.SavePhoto = c.savePhoto;
        rig.settings.capture.PhotoOnWindow = c.photoOnWindow;
        rig.settings.display.KaraokeBackPicture = "old.jpg";
        rig.recorder->setTicked(Recorder::Control::chkVideo, true);
        rig.recorder->cmdPhoto_Click();
        // SavePhoto picks a time-stamped BMP in the personal folder; otherwise the photo
        // overwrites WorkPhoto.BMP in the program folder.
        const QString expected = c.savePhoto ? rig.personal() + "KV_2004_05_19_143005.BMP"
                                             : rig.home.appFolder() + "WorkPhoto.BMP";
        EXPECT_TRUE(rig.captureLog.contains("save dib " + expected))
            << rig.captureLog.join('\n').toStdString();
        // With PhotoOnWindow the photo becomes the karaoke background and the display is
        // reinitialised once; otherwise the old picture stays and nothing is reinitialised.
        EXPECT_EQ(rig.settings.display.KaraokeBackPicture, c.photoOnWindow ? expected : "old.jpg");
        EXPECT_EQ(rig.reinits, c.photoOnWindow ? 1 : 0);
    }
}

// Photo can be used while the live picture is the background, or while a connected driver
// waits for Rec; not before a driver is connected nor while a capture runs without it.
TEST(RecorderVideo, ThePhotoButtonFollowsTheLiveBackgroundOrAnArmedVideo)
{
    struct Case {
        const char *road;
        std::function<void(RecorderRig &)> walk;
        bool photo;
    };
    // Each road reaches a state by calls alone; the last two differ only in KarView being ticked
    // before Rec.
    const QList<Case> cases{
        {"nothing chosen", [](RecorderRig &) {}, false},
        {"sound armed",
         [](RecorderRig &rig) { rig.recorder->setTicked(Recorder::Control::chkAudio, true); },
         false},
        {"video armed",
         [](RecorderRig &rig) { rig.recorder->setTicked(Recorder::Control::chkVideo, true); },
         true},
        {"video capturing",
         [](RecorderRig &rig) {
             rig.recorder->setTicked(Recorder::Control::chkVideo, true);
             rig.recorder->cmdRec_Click();
         },
         false},
        {"capturing over the live background",
         [](RecorderRig &rig) {
             rig.recorder->setTicked(Recorder::Control::chkVideo, true);
             rig.recorder->setTicked(Recorder::Control::chkKarView, true);
             rig.recorder->cmdRec_Click();
         },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.road);
        // A fresh rig for each case keeps the ticks of one road from leaking into the next.
        RecorderRig rig;
        c.walk(rig);
        EXPECT_EQ(rig.enabled(Recorder::Control::cmdPhoto), c.photo);
    }
}

TEST(RecordSettingsText, SummaryLinesForPreviewAndTheAudioNote)
{
    RecordSettingsInput in;
    in.RecordMode = 2;
    in.preview = true;
    in.statusRead = true;
    in.imageWidth = 160;
    in.imageHeight = 120;
    // Trailing spaces are padded onto the tag and the name; the expected lines and note show both
    // trimmed.
    in.formatTag = "PCM" + QString(45, ' ');
    in.formatName = "22050 Hz; 16 bit; Stereo   ";
    // Lines are joined with CRLF; each block ends with an empty entry, so the split also yields an
    // empty string after the audio block.
    EXPECT_EQ(ShowRecordSettings(in).lines.split("\r\n"),
              (QStringList{"Video: 160x120", "Capture: 15 fps", "Preview: 3 fps", "Auto save: Yes",
                           "", "Audio: Yes", "PCM", "22050 Hz; 16 bit; Stereo", ""}));
    in.preview = false;
    in.AudioCapture = false;
    // Without preview and audio, the one-line note joins fields with " - " and puts the tag and
    // format name in brackets, separated by "; ".
    EXPECT_EQ(ShowRecordSettings(in).note,
              "Video:160x120 - Capture:15 fps - Audio: No - (PCM; 22050 Hz; 16 bit; Stereo)");

    RecorderRig rig;
    // Ticking Audio alone shows the format as the status, in colour 9.
    rig.recorder->setTicked(Recorder::Control::chkAudio, true);
    EXPECT_EQ(rig.status(), "PCM; 22050 Hz; 16 bit; Stereo");
    EXPECT_EQ(rig.recorder->statusColour(), 9);
}

// The options dialog reaches the boxes through the recorder's services: setting the video box
// connects the driver as a tick does, and clearing it releases the driver.
TEST(RecorderVideo, TheServicesVideoChoiceConnectsAndReleasesTheDriver)
{
    RecorderRig rig;
    // The recorder itself serves as the options dialog's interface, so setValue goes through the
    // same code as a tick.
    RecorderServices &services = *rig.recorder;
    services.setValue(RecorderServices::chkVideo, 1);
    EXPECT_EQ(services.value(RecorderServices::chkVideo), 1);
    EXPECT_NE(rig.state.CaptureDevice, nullptr);
    EXPECT_EQ(rig.state.RecordMode, 2);

    services.setValue(RecorderServices::chkVideo, 0);
    EXPECT_EQ(services.value(RecorderServices::chkVideo), 0);
    EXPECT_EQ(rig.state.CaptureDevice, nullptr);
    EXPECT_EQ(rig.state.RecordMode, 0);
}

// The options change the capture driver by unticking Video and ticking it again. With a
// capture stopped and not saved, the host is asked first, as Video's own untick asks: Yes
// with the save dialog cancelled keeps the driver and the work file as they were, No lets the
// recording go, and with CapSave 0 it goes unasked. Save is offered only while there is a
// recording to save.
TEST(RecorderVideo, ADriverChangeFromTheOptionsAsksAboutAnUnsavedCaptureFirst)
{
    struct Case {
        const char *road;
        int capSave;
        QList<MessageBoxes::Answer> answers;
        bool saveChosen; // in the save dialog
        int questions;
        bool kept;
    };
    // Only "Yes" with a cancelled save dialog keeps the recording; after "No", a completed save or
    // CapSave 0, the re-tick replaces the work file.
    const QList<Case> cases{
        {"No", 1, {MessageBoxes::No}, false, 1, false},
        {"Yes, saved", 1, {MessageBoxes::Yes}, true, 1, false},
        {"Yes, the save dialog cancelled", 1, {MessageBoxes::Yes}, false, 1, true},
        {"CapSave 0", 0, {}, false, 0, false},
    };
    // The guard resets OptionsCaller even when an ASSERT leaves the loop early, so later tests do
    // not run as if called from the options.
    const auto notInOptions = qScopeGuard([] { coreState().OptionsCaller = 0; });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.road);
        RecorderRig rig;
        rig.testPattern = true;
        rig.settings.capture.CapSave = c.capSave;
        captureTestPattern(rig);
        const QByteArray recorded = readAll(workFile());
        ASSERT_GT(recorded.size(), 1000);
        // With CapSave 1 or 0 the capture stays unsaved, so Save must be enabled before the driver
        // change.
        ASSERT_TRUE(rig.enabled(Recorder::Control::cmdSave));
        const VidCap *device = rig.state.CaptureDevice;

        // OptionsCaller marks the untick as coming from the options, and it is reset right after
        // the re-tick.
        coreState().OptionsCaller = 4;
        rig.boxes.answers = c.answers;
        const QString chosen = rig.home.root() + "/take.AVI";
        // An empty answer cancels the save dialog; a path makes the save succeed into it.
        rig.dialogs.saveAnswer = c.saveChosen ? chosen : QString();
        RecorderServices &options = *rig.recorder;
        options.setValue(RecorderServices::chkVideo, 0);
        // keptUnsavedRecording reports whether the host kept the recording by cancelling the save.
        EXPECT_EQ(options.keptUnsavedRecording(), c.kept);
        options.setValue(RecorderServices::chkVideo, 1);
        coreState().OptionsCaller = 0;

        // CapSave 0 asks nothing; every other road asks one question, whose text is two messages
        // joined by CRLF.
        ASSERT_EQ(rig.boxes.shown.size(), c.questions);
        if (c.questions)
            EXPECT_EQ(rig.boxes.shown[0].text,
                      GetMessageText(1341) + "\r\n" + GetMessageText(1342));
        if (c.kept)
            EXPECT_EQ(rig.state.CaptureDevice, device) << "the driver stays connected";
        // The work file keeps its bytes only when the recording was kept; in every other case the
        // re-tick replaced it.
        EXPECT_EQ(readAll(workFile()) == recorded, c.kept);
        EXPECT_EQ(rig.enabled(Recorder::Control::cmdSave), c.kept);
        EXPECT_EQ(readAll(chosen) == recorded, c.saveChosen);
    }
}

namespace {

// Records a second of sound, or captures a second of the test pattern, and saves it as
// `target`.
void recordAndSave(RecorderRig &rig, bool video, const QString &target)
{
    // CapSave 1 leaves the recording unsaved with Save enabled, so cmdSave_Click takes the path
    // from the dialog answer.
    rig.testPattern = true;
    rig.settings.capture.CapSave = 1;
    if (video)
        captureTestPattern(rig);
    else
        rig.recordAudio(1000);
    ASSERT_TRUE(rig.enabled(Recorder::Control::cmdSave));
    rig.dialogs.saveAnswer = target;
    rig.recorder->cmdSave_Click();
}

// A save that failed names the system's `reason` in its red line and keeps the recording.
void expectKeptFor(const RecorderRig &rig, const QString &target, const QString &reason)
{
    // An empty reason would make the contains check pass on any status line.
    ASSERT_FALSE(reason.isEmpty());
    EXPECT_TRUE(rig.status().contains(reason)) << rig.status().toStdString();
    // The message receives the target path and the system's reason, in that order.
    EXPECT_EQ(rig.status(), GetMessageText(MessageNumber::RecordingKept).arg(target, reason));
    EXPECT_EQ(rig.recorder->statusColour(), 12);
    EXPECT_TRUE(rig.enabled(Recorder::Control::cmdSave)) << "the recording is kept";
}

QString takeName(bool video)
{
    return QStringLiteral("take.") + (video ? "AVI" : "WAV");
}

} // namespace

// A save into a folder that refuses new files says why in its red line, in the system's words;
// one that works gives the file the mode of any new file of the host's (0666 less the umask),
// sound or video alike.
TEST(RecorderVideo, ASaveNamesTheSystemsReasonWhenItFailsAndGivesANewFilesMode)
{
    // The new file's mode is 0666 less this umask: 0666 & ~027 = 0640, as checked below.
    const ScopedUmask mask(027);
    for (const bool video : {false, true}) {
        for (const bool refusing : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1, %2")
                             .arg(video ? "video" : "sound",
                                  refusing ? "a folder that refuses files" : "a writable folder")
                             .toStdString());
            RecorderRig rig;
            const QString target = rig.home.root() + "/saved/" + takeName(video);
            // The parent folder is made before it is locked, so only the file's create can fail.
            QDir().mkpath(QFileInfo(target).path());
            std::unique_ptr<ReadOnlyFolder> readOnly;
            if (refusing) {
                readOnly = std::make_unique<ReadOnlyFolder>(QFileInfo(target).path());
                if (!readOnly->active())
                    continue; // this machine cannot make a folder refuse files: the rest runs
            }
            // The probe runs just before the save, so the reason comes from the same system
            // refusal the save will meet.
            const QString reason = reasonCreatingIn(QFileInfo(target).path());
            recordAndSave(rig, video, target);
            if (refusing) {
                expectKeptFor(rig, target, reason);
                continue;
            }
            // A successful save shows its message followed directly by the target path.
            EXPECT_EQ(rig.status(), GetMessageText(1339) + target);
            EXPECT_EQ(modeOf(target), mode_t(0640));
        }
    }
}

// A save onto a full disk names the system's reason, sound or video alike.
TEST(RecorderVideo, ASaveToAFullDiskNamesTheSystemsReason)
{
    // A 64 KiB tmpfs is filled completely by the filler below, so any write into it fails with
    // ENOSPC.
    SmallFileSystem full(64 * 1024);
    if (!full.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    QDir().mkpath(full.path() + "/Audio-Video");
    TempAppHome::writeFileAt(full.path() + "/filler", QByteArray(64 * 1024, 'x'));
    for (const bool video : {false, true}) {
        SCOPED_TRACE(video ? "video" : "sound");
        RecorderRig rig;
        const QString target = full.path() + "/Audio-Video/" + takeName(video);
        recordAndSave(rig, video, target);
        // The expected reason is the system's own text for ENOSPC, for sound and video alike.
        expectKeptFor(rig, target, QString::fromLocal8Bit(std::strerror(ENOSPC)));
    }
}
