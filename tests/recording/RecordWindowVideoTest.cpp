/*
 * Tests the record window's video capture and photo path on a RecordWindowRig. Ticking Video
 * connects the capture driver and lays out the 160×120 capture picture. Rec starts a capture
 * through fake timers, the backend's status and error callbacks drive it to its end, and the work
 * file is saved by CapSave. It also covers the preview layout in an MDI frame, the throttling of
 * driver status texts, close refusal, photos, the text of the settings summary, key shortcuts and
 * the services boxes the options dialog uses. Each test or case builds a fresh rig.
 */
#include "core/ZelLocalize.h"
#include "core/shortcuts/ShortcutTable.h"
#include "platform/capture/CaptureRun.h"
#include "recording/RecordSettingsText.h"
#include "recording/RecordWindowRig.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

TEST(RecordWindowVideo, TickingVideoConnectsTheDriverWithTheWorkFile)
{
    RecordWindowRig rig;
    frmRecord &w = *rig.window;
    ASSERT_TRUE(w.chkVideo->isEnabled());
    w.chkAudio->setChecked(true);
    // Ticking Video after Audio unticks Audio, sets RecordMode 2 and allocates a 10000000-byte
    // Work.AVI in the Service folder.
    w.chkVideo->setChecked(true);

    VidCap *cap = rig.state.CaptureDevice;
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->Parent(), &w);
    EXPECT_EQ(QList<long>({cap->Left(), cap->Width(), cap->Height()}), QList<long>({4, 160, 120}));
    EXPECT_EQ(cap->Overlay(), rig.settings.capture.VideoOverlay);
    // The backend records with the same audio format the recorder holds.
    EXPECT_EQ(rig.backend->audioFormat, rig.state.AudioFormat.format);
    EXPECT_EQ(cap->CaptureFile(), coreState().ServiceFolder + "/Work.AVI");
    EXPECT_TRUE(rig.captureLog.contains("alloc 10000000"));
    EXPECT_EQ(rig.state.RecordMode, 2);
    EXPECT_FALSE(w.chkAudio->isChecked());
    EXPECT_TRUE(w.cmdRec->isEnabled());
    EXPECT_TRUE(w.cmdPhoto->isEnabled());

    // With the preview the picture shows whole below the boxes and buttons, the status and
    // the settings below it; without, the window ends above the picture.
    const auto picture = [cap] { return QRect(cap->Left(), cap->Top(), 160, 120); };
    // Without the preview the picture sits at or below the window's bottom edge, out of sight.
    EXPECT_GE(cap->Top(), w.height());
    w.chkPreview->setChecked(true);
    EXPECT_TRUE(w.rect().contains(picture()));
    // Only named, visible direct children are checked, so unnamed helpers and hidden controls may
    // overlap the picture.
    for (QWidget *control : w.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!control->objectName().isEmpty() && control->isVisibleTo(&w))
            EXPECT_FALSE(control->geometry().intersects(picture()))
                << control->objectName().toStdString();
    }
    EXPECT_TRUE(w.rect().contains(w.lblNote->geometry()));
    w.chkPreview->setChecked(false);
    EXPECT_GE(cap->Top(), w.height());
    EXPECT_TRUE(w.rect().contains(w.lblStatus->geometry()));

    // Unticking releases the device, returns RecordMode to 0 and disables Photo.
    w.chkVideo->setChecked(false);
    EXPECT_EQ(rig.state.CaptureDevice, nullptr);
    EXPECT_EQ(rig.state.RecordMode, 0);
    EXPECT_FALSE(w.cmdPhoto->isEnabled());
}

// In the main frame the sub-window takes the taller preview layout at once, so that the
// arrangement run by the box already places the window by its new height.
TEST(RecordWindowVideo, ThePreviewResizesTheSubWindowBeforeTheArrangement)
{
    RecordWindowRig rig;
    QMdiArea area;
    area.resize(800, 900);
    area.show();
    rig.frame.area = &area;
    frmRecord &w = *rig.window;
    w.frmRecord_Load();
    // A shared_ptr holding null still runs its deleter when the scope ends, unparenting w before
    // area is destroyed.
    const std::shared_ptr<void> unload(nullptr, [&w](void *) { w.setParent(nullptr); });
    ChildWindow &sub = w.childWindow();
    // frame is the sub-window's height beyond w's height scaled by 15; it must stay constant for
    // the sub-window to track w exactly.
    const double frame = sub.height() - w.height() * 15.0;
    ASSERT_GT(frame, 0);

    w.chkVideo->setChecked(true);
    w.chkPreview->setChecked(true);
    // Right after each preview toggle the sub-window already has the new scaled height plus frame.
    EXPECT_EQ(sub.height(), w.height() * 15.0 + frame);
    EXPECT_GE(w.height(), rig.state.CaptureDevice->Top() + 120);
    w.chkPreview->setChecked(false);
    EXPECT_EQ(sub.height(), w.height() * 15.0 + frame);
    EXPECT_LE(w.height(), rig.state.CaptureDevice->Top());
}

TEST(RecordWindowVideo, ADriverThatFailsOrNoneAtAllLeavesVideoOff)
{
    {
        RecordWindowRig rig;
        // A driver that won't connect leaves Video unticked, shows message 1334 with colour 12,
        // beeps once and keeps no device.
        rig.driverConnects = false;
        rig.window->chkVideo->setChecked(true);
        EXPECT_FALSE(rig.window->chkVideo->isChecked());
        EXPECT_EQ(rig.status(), GetMessageText(1334));
        EXPECT_EQ(rig.window->statusColour(), 12);
        EXPECT_EQ(rig.beeper.count, 1);
        EXPECT_EQ(rig.state.CaptureDevice, nullptr);
    }
    {
        RecordWindowRig rig;
        // With no drivers listed, Form_Load disables Video altogether.
        rig.drivers.clear();
        rig.window->Form_Load();
        EXPECT_FALSE(rig.window->chkVideo->isEnabled());
    }
}

TEST(RecordWindowVideo, IndexSizeAndTimeLimitFollowMaxTime)
{
    struct Case {
        int maxTime;
        long indexSize, timeLimit;
    };
    // TimeLimit is MaxTime × 60: 120 gives 7200, 30 gives 1800, 15 gives 900. IndexSize is
    // TimeLimit × 15 for 120 (108000) and 30 (27000), but 15 still expects 27000, not 900 × 15 =
    // 13500.
    for (const Case &c : QList<Case>{{120, 108000, 7200}, {30, 27000, 1800}, {15, 27000, 900}}) {
        RecordWindowRig rig;
        rig.settings.capture.MaxTime = c.maxTime;
        rig.window->chkVideo->setChecked(true);
        rig.window->cmdRec_Click();
        EXPECT_EQ(rig.state.CaptureDevice->IndexSize, c.indexSize) << c.maxTime;
        EXPECT_EQ(rig.state.CaptureDevice->TimeLimit, c.timeLimit) << c.maxTime;
        EXPECT_TRUE(rig.state.CaptureDevice->LimitEnabled);
    }
}

TEST(RecordWindowVideo, ACaptureRunsFromRecToItsEndAndIsSaved)
{
    RecordWindowRig rig;
    rig.settings.capture.CapSave = 3;
    frmRecord &w = *rig.window;
    w.chkVideo->setChecked(true);
    w.cmdRec_Click();
    // Rec does not start the capture at once; it becomes active when the fake timers reach 20 ms,
    // after the callbacks are set.
    EXPECT_FALSE(rig.state.CaptureActive);
    rig.timers.runUntil(20);
    EXPECT_TRUE(rig.state.CaptureActive);
    EXPECT_TRUE(rig.captureLog.contains("on status set"));
    EXPECT_TRUE(rig.captureLog.contains("on yield set"));
    EXPECT_TRUE(rig.captureLog.contains("capture"));
    EXPECT_FALSE(w.cmdRec->isEnabled());

    rig.timers.runUntil(2000);
    w.cmdStop_Click();
    // Stop shows the compressing text until the driver reports its summary.
    EXPECT_EQ(rig.status(), "Compressione in corso... Attendere...");
    // The window removes the callbacks as the capture ends: call a copy.
    const CaptureStatusCallback status = rig.backend->onStatus;
    status(CaptureStatusId::SummaryWithSound, "Captured 30 frames");
    // The frame stays disabled through the summary; only Ended re-enables it, removes the
    // callbacks and saves under the stamped name.
    EXPECT_FALSE(rig.frame.enabled);
    EXPECT_EQ(rig.status(), "Captured 30 frames");

    status(CaptureStatusId::Ended, "");
    EXPECT_TRUE(rig.frame.enabled);
    EXPECT_FALSE(rig.state.CaptureActive);
    EXPECT_TRUE(rig.captureLog.contains("on status removed"));
    EXPECT_TRUE(w.cmdRec->isEnabled());
    EXPECT_TRUE(rig.captureLog.contains("save as " + rig.personal() + "KV_2004_05_19_143005.AVI"));
    EXPECT_FALSE(w.cmdSave->isEnabled());
}

TEST(RecordWindowVideo, ATestPatternCaptureIsSavedAsTheWorkFile)
{
    RecordWindowRig rig;
    // The test pattern writes real frames, so the saved file can be compared byte for byte with
    // Work.AVI.
    rig.testPattern = true;
    rig.settings.capture.CapSave = 3;
    frmRecord &w = *rig.window;
    w.chkVideo->setChecked(true);
    const QString work = coreState().ServiceFolder + "/Work.AVI";
    // The work file is preallocated to 10,000,000 bytes before any capture.
    EXPECT_EQ(QFileInfo(work).size(), 10'000'000);

    w.cmdRec_Click();
    rig.timers.runUntil(20);
    ASSERT_TRUE(rig.state.CaptureActive);
    rig.timers.runUntil(2020);
    QCoreApplication::processEvents();
    w.cmdStop_Click();
    // The capture ends through queued events, so up to ten event-loop passes are allowed before
    // the check.
    for (int i = 0; i < 10 && rig.state.CaptureActive; ++i)
        QCoreApplication::processEvents();
    ASSERT_FALSE(rig.state.CaptureActive) << rig.status().toStdString();

    const QString saved = rig.personal() + "KV_2004_05_19_143005.AVI";
    QFile a(work), b(saved);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    const QByteArray workBytes = a.readAll();
    EXPECT_GT(workBytes.size(), 1000);
    EXPECT_TRUE(workBytes == b.readAll()) << "the saved file is the work file";
    EXPECT_TRUE(rig.frame.enabled);
}

TEST(RecordWindowVideo, AnErrorEndsTheCaptureOnceWithoutSaving)
{
    RecordWindowRig rig;
    rig.settings.capture.CapSave = 3;
    rig.window->chkVideo->setChecked(true);
    rig.window->cmdRec_Click();
    rig.timers.runUntil(20);
    // Copies of the callbacks are taken first because the window removes them as the capture ends.
    auto status = rig.backend->onStatus;
    auto error = rig.backend->onError;
    rig.captureLog.clear();
    // The error text shows with colour 12, the capture is aborted and Rec is enabled again.
    error(7, "Disk full");
    EXPECT_EQ(rig.status(), "Disk full");
    EXPECT_EQ(rig.window->statusColour(), 12);
    EXPECT_TRUE(rig.captureLog.contains("abort"));
    EXPECT_TRUE(rig.window->cmdRec->isEnabled());
    const QStringList afterError = rig.captureLog;

    // A later Ended and a second error change neither the status nor the log, and nothing is
    // saved.
    status(CaptureStatusId::Ended, "");
    error(8, "Again");
    EXPECT_EQ(rig.status(), "Disk full");
    EXPECT_EQ(rig.captureLog, afterError);
    EXPECT_FALSE(rig.captureLog.join('\n').contains("save as"));
}

TEST(RecordWindowVideo, StatusTextsAreThrottledToAboutOnePerSecond)
{
    RecordWindowRig rig;
    rig.window->chkVideo->setChecked(true);
    auto &callbacks = rig.window->callbacks();
    // Before Rec no capture runs, so a status text is ignored.
    callbacks.CaptureStatusCallback(510, "ignored while no capture runs");
    EXPECT_NE(rig.status(), "ignored while no capture runs");

    rig.window->cmdRec_Click();
    rig.timers.runUntil(20);
    QStringList shown;
    // At 0 ms the text shows; at 500 ms it is within a second of the last one and is dropped; at
    // 1000 ms it shows.
    for (int ms : {0, 500, 1000}) {
        rig.clock.advanceToMs(20 + ms);
        rig.backend->onStatus(510, QStringLiteral("at %1").arg(ms));
        shown << rig.status();
    }
    EXPECT_EQ(shown, (QStringList{"at 0", "at 0", "at 1000"}));
    // Id 0 with empty text clears the status at once. An empty text two seconds later leaves it
    // empty.
    rig.backend->onStatus(0, "");
    EXPECT_EQ(rig.status(), "");
    rig.clock.advanceByMs(2000);
    rig.backend->onStatus(510, QString());
    EXPECT_EQ(rig.status(), "");
}

TEST(RecordWindowVideo, ClosingIsRefusedDuringACapture)
{
    RecordWindowRig rig;
    rig.window->chkVideo->setChecked(true);
    rig.window->cmdRec_Click();
    rig.timers.runUntil(20);
    QCloseEvent event;
    QCoreApplication::sendEvent(rig.window.get(), &event);
    EXPECT_FALSE(event.isAccepted());
    ASSERT_EQ(rig.boxes.shown.size(), 1);
    // A close during a capture is refused with message 1340.
    EXPECT_EQ(rig.boxes.shown[0].text, GetMessageText(1340));
}

TEST(RecordWindowVideo, PhotosGoToThePersonalFolderOrTheProgramFolder)
{
    struct Case {
        bool savePhoto, photoOnWindow;
    };
    // With SavePhoto the picture goes to the personal folder under a stamped name; otherwise it
    // goes to WorkPhoto.BMP in the program folder. PhotoOnWindow makes it the back picture and
    // reinitialises the display once.
    for (const Case &c : QList<Case>{{true, false}, {false, true}}) {
        RecordWindowRig rig;
        rig.settings.capture.SavePhoto = c.savePhoto;
        rig.settings.capture.PhotoOnWindow = c.photoOnWindow;
        rig.settings.display.KaraokeBackPicture = "old.jpg";
        rig.window->chkVideo->setChecked(true);
        rig.window->cmdPhoto_Click();
        const QString expected = c.savePhoto ? rig.personal() + "KV_2004_05_19_143005.BMP"
                                             : rig.home.appFolder() + "WorkPhoto.BMP";
        EXPECT_TRUE(rig.captureLog.contains("save dib " + expected))
            << rig.captureLog.join('\n').toStdString();
        EXPECT_EQ(rig.settings.display.KaraokeBackPicture, c.photoOnWindow ? expected : "old.jpg");
        EXPECT_EQ(rig.reinits, c.photoOnWindow ? 1 : 0);
    }
}

TEST(RecordWindowVideo, ThePhotoButtonFollowsTheLiveBackgroundOrAnArmedVideo)
{
    RecordWindowRig rig;
    frmRecord &w = *rig.window;
    struct Case {
        bool background, video, recEnabled, expected;
    };
    // Photo is on when a live background runs, or when Video is ticked and Rec is enabled; Video
    // alone is not enough.
    for (const Case &c : QList<Case>{{false, false, false, false},
                                     {false, true, false, false},
                                     {false, true, true, true},
                                     {true, false, false, true}}) {
        rig.state.CaptureBackground = c.background;
        // Signals are blocked so the box changes state without connecting the driver.
        w.chkVideo->blockSignals(true);
        w.chkVideo->setChecked(c.video);
        w.chkVideo->blockSignals(false);
        w.cmdRec->setEnabled(c.recEnabled);
        w.UpdatePhotoButton();
        EXPECT_EQ(w.cmdPhoto->isEnabled(), c.expected) << c.background << c.video << c.recEnabled;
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
    // The padded tag and the trailing spaces of the name come out trimmed.
    in.formatTag = "PCM" + QString(45, ' ');
    in.formatName = "22050 Hz; 16 bit; Stereo   ";
    // Lines end in CRLF, with a blank line closing each group.
    EXPECT_EQ(ShowRecordSettings(in).lines.split("\r\n"),
              (QStringList{"Video: 160x120", "Capture: 15 fps", "Preview: 3 fps", "Auto save: Yes",
                           "", "Audio: Yes", "PCM", "22050 Hz; 16 bit; Stereo", ""}));
    in.preview = false;
    in.AudioCapture = false;
    // Without the preview the note puts everything on one line and reports Audio as No.
    EXPECT_EQ(ShowRecordSettings(in).note,
              "Video:160x120 - Capture:15 fps - Audio: No - (PCM; 22050 Hz; 16 bit; Stereo)");

    RecordWindowRig rig;
    rig.window->chkAudio->setChecked(true);
    // Ticking Audio shows the format as the status, in colour 9.
    EXPECT_EQ(rig.status(), "PCM; 22050 Hz; 16 bit; Stereo");
    EXPECT_EQ(rig.window->statusColour(), 9);
}

TEST(RecordWindowKeys, F2AndCtrlKeysReachTheLibrary)
{
    RecordWindowRig rig;
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QCoreApplication::sendEvent(rig.window.get(), &f2);
    QKeyEvent ctrlS(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
    // Ctrl+S does nothing until a database name is set, then runs QuickSelect; Ctrl+7 selects
    // query 7.
    QCoreApplication::sendEvent(rig.window.get(), &ctrlS); // no database: nothing
    sharedState().library.DatabaseName = "songs.zdb";
    QCoreApplication::sendEvent(rig.window.get(), &ctrlS);
    QKeyEvent ctrl7(QEvent::KeyPress, Qt::Key_7, Qt::ControlModifier);
    QCoreApplication::sendEvent(rig.window.get(), &ctrl7);
    EXPECT_EQ(rig.fakes.log.calls,
              (QStringList{"ShowSongList", "QuickSelect", "SelectQueryByKey(7)"}));
}

TEST(RecordWindowKeys, LoadingRegistersTheWindowAndLettersRunTheirShortcut)
{
    RecordWindowRig rig;
    // The shortcut table is global, so it is saved and put back after the test.
    const QString saved = Settings::instance().display.ShortCuts;
    Settings::instance().display.ShortCuts = QString::fromLatin1(DefaultShortCuts);
    rig.fakes.channels.tempoPercent = 10;
    rig.window->frmRecord_Load();
    EXPECT_EQ(neighbours().windows.frmRecord, &rig.window->childWindow());
    // Under the default table 't' lowers the tempo by one, from 10 to 9.
    QTest::keyClick(rig.window.get(), 't');
    EXPECT_EQ(rig.fakes.channels.tempoPercent, 9);
    Settings::instance().display.ShortCuts = saved;
}

// The options dialog reaches the boxes through the recorder's services: setting the video box
// connects the driver as a tick does, and clearing it releases the driver.
TEST(RecordWindowVideo, TheServicesBoxesConnectAndReleaseTheDriver)
{
    RecordWindowRig rig;
    // The window serves as RecorderServices: setting chkVideo to 1 connects the driver, 0 releases
    // it, and chkAudio 1 sets RecordMode 1.
    RecorderServices &services = *rig.window;
    services.setValue(RecorderServices::chkVideo, 1);
    EXPECT_EQ(services.value(RecorderServices::chkVideo), 1);
    EXPECT_NE(rig.state.CaptureDevice, nullptr);
    EXPECT_EQ(rig.state.RecordMode, 2);

    services.setValue(RecorderServices::chkVideo, 0);
    EXPECT_EQ(services.value(RecorderServices::chkVideo), 0);
    EXPECT_EQ(rig.state.CaptureDevice, nullptr);
    EXPECT_EQ(rig.state.RecordMode, 0);

    services.setValue(RecorderServices::chkAudio, 1);
    EXPECT_EQ(services.value(RecorderServices::chkAudio), 1);
    EXPECT_EQ(rig.state.RecordMode, 1);
}
