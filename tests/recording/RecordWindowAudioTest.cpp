/*
 * Tests the record window's sound path on a RecordWindowRig. They tick Audio, press Rec, run the
 * status timer, press Stop and go through the save choices. Each check reads the command strings
 * sent to the sound device (audioLog), the status text and colour, the message boxes, the
 * save-dialog requests and the files left on disk. Every test builds its own rig, and
 * settings.capture.CapSave picks what happens to a finished take. The two full-disk tests mount a
 * small tmpfs and are skipped when that mount fails.
 */
#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "recording/RecordWindowRig.h"
#include "support/RiffReader.h"
#include "support/SmallFileSystem.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Open and Close bracket every device session; tests compare whole logs against them and check
// that a failed or finished session ends with Close.
const QString Open = "open new type waveaudio alias audiocap";
const QString Close = "close audiocap";

} // namespace

// The expected bytespersec follows from the default format: 22050 samples × 2 channels × 2 bytes =
// 88200, and alignment 4 is 2 channels × 2 bytes per sample frame.
TEST(RecordWindowAudio, RecStartsTheRecorderWithTheDefaultFormat)
{
    RecordWindowRig rig;
    frmRecord &w = *rig.window;
    w.chkAudio->setChecked(true);
    // Clearing after the tick keeps only what Rec sends, so the log starts with the Open and Close
    // pair that comes before the real Open.
    rig.audioLog.clear();
    w.cmdRec_Click();

    EXPECT_EQ(rig.audioLog,
              (QStringList{Open, Close, Open, "seek audiocap to start",
                           "set audiocap alignment 4 bitspersample 16 samplespersec 22050 "
                           "channels 2 bytespersec 88200",
                           "record audiocap"}));
    // While a take runs only Stop stays live; Sync, Video and Audio are locked so the source
    // cannot change, and the status timer drives the readout.
    EXPECT_TRUE(rig.state.Recording);
    EXPECT_TRUE(w.cmdStop->isEnabled());
    EXPECT_FALSE(w.chkSync->isEnabled());
    EXPECT_FALSE(w.chkVideo->isEnabled());
    EXPECT_FALSE(w.chkAudio->isEnabled());
    EXPECT_TRUE(w.timStatus->isActive());
}

TEST(RecordWindowAudio, TheStatusTickShowsKilobytesAndSeconds)
{
    RecordWindowRig rig;
    rig.window->chkAudio->setChecked(true);
    rig.window->cmdRec_Click();
    // The fake clock moves 2000 ms. One tick then reads 2 × 88200 = 176400 bytes, shown as 176400
    // / 1024 = 172 Kb, and 2000 ms, shown as 2 Sec.
    rig.clock.advanceByMs(2000);
    rig.audioLog.clear();
    rig.window->timStatus_Timer();

    // Each tick reads the length twice, first in bytes and then in ms, and leaves the format in
    // ms.
    EXPECT_EQ(rig.audioLog, (QStringList{"set audiocap time format bytes", "status audiocap length",
                                         "set audiocap time format ms", "status audiocap length"}));
    EXPECT_EQ(rig.status(), "Audio Recording...  - 172 Kb - 2 Sec.");
    // Colour 0 is the plain status colour; the failure cases below expect 12 instead.
    EXPECT_EQ(rig.window->statusColour(), 0);
}

TEST(RecordWindowAudio, FailuresShowInRedAndCloseTheRecorder)
{
    {
        // With no source the device reports NoSource. Rec then unticks Audio, beeps once and
        // closes the device rather than leaving it open.
        SCOPED_TRACE("record without any source");
        RecordWindowRig rig;
        rig.haveSource = false;
        rig.window->chkAudio->setChecked(true);
        rig.audioLog.clear();
        rig.window->cmdRec_Click();
        EXPECT_FALSE(rig.window->chkAudio->isChecked());
        EXPECT_EQ(rig.status(), GetMessageText(WaveAudioDevice::NoSource));
        EXPECT_EQ(rig.window->statusColour(), 12);
        EXPECT_EQ(rig.beeper.count, 1);
        EXPECT_EQ(rig.audioLog.last(), Close);
        EXPECT_FALSE(rig.state.Recording);
    }
    {
        SCOPED_TRACE("a format the recorder refuses");
        RecordWindowRig rig;
        // A 96000 Hz format is refused when it is set, so record is never sent, yet the session
        // still ends with Close.
        rig.state.AudioFormat.format = WaveFormat::pcm(96000, 16, 2);
        rig.window->chkAudio->setChecked(true);
        rig.audioLog.clear();
        rig.window->cmdRec_Click();
        EXPECT_EQ(rig.status(), GetMessageText(1352));
        EXPECT_EQ(rig.window->statusColour(), 12);
        EXPECT_EQ(rig.audioLog.last(), Close);
        EXPECT_FALSE(rig.audioLog.contains("record audiocap"));
    }
    {
        SCOPED_TRACE("a recording that took in no sound at all");
        RecordWindowRig rig;
        // A zero-length take with CapSave 1 is dropped outright: no question, no Save button and
        // no work file left in Service.
        rig.settings.capture.CapSave = 1;
        rig.recordAudio(0);
        EXPECT_EQ(rig.status(), GetMessageText(MessageNumber::NothingRecorded));
        EXPECT_EQ(rig.window->statusColour(), 12);
        EXPECT_FALSE(rig.window->chkAudio->isChecked());
        EXPECT_FALSE(rig.window->cmdSave->isEnabled());
        EXPECT_TRUE(rig.boxes.shown.isEmpty()) << "nothing to offer for saving";
        EXPECT_TRUE(QDir(rig.home.appFolder() + "Service").entryList(QDir::Files).isEmpty());
    }
}

TEST(RecordWindowAudio, AutomaticSavesGoToThePersonalFolderAndNeverOverwrite)
{
    RecordWindowRig rig;
    // CapSave 3 saves each take without a dialog. Both takes get the same stamped name because the
    // rig's clock shows the same second, so the second gets _2 instead of overwriting the first.
    rig.settings.capture.CapSave = 3;
    rig.recordAudio(1500);
    rig.recordAudio(500);

    EXPECT_EQ(rig.personalFiles(),
              (QStringList{"KV_2004_05_19_143005.WAV", "KV_2004_05_19_143005_2.WAV"}));
    EXPECT_TRUE(rig.dialogs.requests.isEmpty());
    // The status names the last file written.
    EXPECT_EQ(rig.status(), GetMessageText(1339) + rig.personal() + "KV_2004_05_19_143005_2.WAV");
    EXPECT_FALSE(rig.window->cmdSave->isEnabled());
    // The size tolerance is 4 × 1200 = 4800 bytes, about 54 ms of sound at 88200 bytes a second.
    QFile first(rig.personal() + "KV_2004_05_19_143005.WAV");
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray bytes = first.readAll();
    EXPECT_TRUE(bytes.startsWith("RIFF"));
    // 1.5 s of 22,050 Hz 16-bit stereo plus the header.
    EXPECT_NEAR(bytes.size(), 132300 + 44, 4 * 1200);
}

TEST(RecordWindowAudio, SaveChoicesAfterStopAndWhenTheBoxIsUnticked)
{
    // Each row follows one CapSave value through Stop and then through unticking Audio.
    struct Case {
        int capSave;
        QString dialogAnswer;
        MessageBoxes::Answer question;
        int dialogsAfterStop;
        bool saveEnabledAfterStop;
        int questions; // when chkAudio is unticked
        bool saveEnabledAfterUntick;
        int filesAtEnd;
    };
    // 0 asks nothing and keeps Save enabled with no file. 1 asks on untick and saves to chosen.WAV
    // on Yes, or drops the take on No. 3 saves at Stop, so Save is already off and nothing is
    // asked.
    const QList<Case> cases{
        {0, "", MessageBoxes::Yes, 0, true, 0, true, 0},
        {1, "chosen.WAV", MessageBoxes::Yes, 0, true, 1, false, 1},
        {1, "chosen.WAV", MessageBoxes::No, 0, true, 1, false, 0},
        // the dialog is cancelled after Stop, then the question leads to it again
        {2, "", MessageBoxes::No, 1, true, 1, false, 0},
        {3, "", MessageBoxes::Yes, 0, false, 0, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.capSave);
        RecordWindowRig rig;
        rig.settings.capture.CapSave = c.capSave;
        // An empty dialogAnswer leaves saveAnswer unset, and the rig then answers the save dialog
        // as cancelled.
        if (!c.dialogAnswer.isEmpty())
            rig.dialogs.saveAnswer = rig.personal() + c.dialogAnswer;
        rig.boxes.next = c.question;
        rig.recordAudio(500);
        EXPECT_EQ(rig.dialogs.requests.size(), c.dialogsAfterStop);
        EXPECT_EQ(rig.window->cmdSave->isEnabled(), c.saveEnabledAfterStop);

        // Unticking Audio is where an unsaved take is offered, and whatever the answer the device
        // ends closed.
        rig.window->chkAudio->setChecked(false);
        ASSERT_EQ(rig.boxes.shown.size(), c.questions);
        if (c.questions) {
            // The question joins two messages with CRLF.
            EXPECT_EQ(rig.boxes.shown[0].text,
                      GetMessageText(1341) + "\r\n" + GetMessageText(1342));
            EXPECT_EQ(rig.boxes.shown[0].icon, MessageBoxes::Information);
            EXPECT_EQ(rig.boxes.shown[0].buttons, MessageBoxes::YesNo);
        }
        EXPECT_EQ(rig.window->cmdSave->isEnabled(), c.saveEnabledAfterUntick);
        EXPECT_EQ(rig.personalFiles().size(), c.filesAtEnd);
        EXPECT_EQ(rig.audioLog.last(), Close);
    }
}

TEST(RecordWindowAudio, TheSaveDialogFollowsTheEncoder)
{
    struct Case {
        QString encoder, param, ext;
        int notices;
    };
    // The extension follows the encoder's name, so a full path to oggenc still gives OGG. sox
    // matches none of them, falls back to WAV and raises one notice that quotes its name.
    const QList<Case> cases{{"", "", "WAV", 0},
                            {"lame", "-b 128", "MP3", 0},
                            {"/usr/bin/oggenc", "-q 5", "OGG", 0},
                            {"sox", "", "WAV", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.encoder.toStdString());
        RecordWindowRig rig;
        // CapSave 2 shows the save dialog straight after Stop, so exactly one request is recorded
        // per case.
        rig.settings.capture.CapSave = 2;
        rig.settings.capture.AudioEncoder = c.encoder;
        rig.settings.capture.AudioEncoderParam = c.param;
        rig.recordAudio(300);
        ASSERT_EQ(rig.dialogs.requests.size(), 1);
        const auto &request = rig.dialogs.requests[0];
        EXPECT_EQ(request.title, GetMessageText(1336));
        EXPECT_EQ(request.defaultSuffix, c.ext);
        EXPECT_EQ(request.proposedName, "KV_2004_05_19_143005." + c.ext);
        EXPECT_EQ(request.filter, "Karaoke Audio (*." + c.ext + ")");
        EXPECT_EQ(request.folder, rig.personal());
        ASSERT_EQ(rig.boxes.shown.size(), c.notices);
        if (c.notices) {
            EXPECT_TRUE(rig.boxes.shown[0].text.contains("\"sox\""));
        }
    }
}

TEST(RecordWindowAudio, SyncStartsOnlyAnArmedRecording)
{
    RecordWindowRig rig;
    frmRecord &w = *rig.window;
    w.chkAudio->setChecked(true);
    EXPECT_FALSE(w.SyncRecordStart()); // Play Sync not ticked
    w.chkSync->setChecked(true);
    EXPECT_TRUE(w.SyncRecordStart());
    EXPECT_TRUE(rig.state.Recording);
    rig.audioLog.clear();
    // Once recording, Rec is disabled, so a second sync start returns false and sends nothing to
    // the device.
    EXPECT_FALSE(w.SyncRecordStart()); // Rec is disabled now
    EXPECT_TRUE(rig.audioLog.isEmpty());
}

TEST(RecordWindowAudio, OptionsOpenTheRecordingMixerWhileRecordingElseTheDialog)
{
    RecordWindowRig rig;
    // Outside a take, Options opens the options dialog with caller 4 and leaves the mixer alone;
    // during a take it opens the recording mixer instead.
    rig.window->cmdOptions_Click();
    EXPECT_EQ(coreState().OptionsCaller, 4);
    EXPECT_TRUE(rig.fakes.log.calls.contains("frmOptions"));
    EXPECT_EQ(rig.core.recordingMixerOpened, 0);

    rig.window->chkAudio->setChecked(true);
    rig.window->cmdRec_Click();
    rig.window->cmdOptions_Click();
    EXPECT_EQ(rig.core.recordingMixerOpened, 1);
}

TEST(RecordWindowAudio, ClosingIsRefusedSilentlyWhileRecording)
{
    RecordWindowRig rig;
    rig.window->chkAudio->setChecked(true);
    rig.window->cmdRec_Click();
    // A close during a sound take is ignored without any box; after Stop the same close is
    // accepted.
    QCloseEvent event;
    QCoreApplication::sendEvent(rig.window.get(), &event);
    EXPECT_FALSE(event.isAccepted());
    EXPECT_TRUE(rig.boxes.shown.isEmpty());
    rig.window->cmdStop_Click();
    QCloseEvent later;
    QCoreApplication::sendEvent(rig.window.get(), &later);
    EXPECT_TRUE(later.isAccepted());
}

namespace {

// The work files the recorder holds in the program's Service folder.
QStringList workFiles(const RecordWindowRig &rig)
{
    // Work files are matched as AudioWork-* in Service.
    return QDir(rig.home.appFolder() + "Service").entryList({"AudioWork-*"}, QDir::Files);
}

bool isWholeWav(const QString &path)
{
    const RiffFile wav = RiffFile::read(path);
    // A WAV is whole when the RIFF size field plus the 8 bytes of id and size equals the file size
    // and a data chunk can be found.
    return wav.ok && wav.riffSize + 8 == wav.fileSize && wav.find("data");
}

} // namespace

// Automatic saving into a personal folder on a full disk: the recording stays in its work
// file, the next save asks where to put it, and it goes only once it is saved or dropped.
TEST(RecordWindowAudio, AFailedSaveKeepsTheRecordingUntilItIsSavedElsewhereOrDropped)
{
    // 64 KiB of filler fills the 64 KiB tmpfs, so any save into it fails.
    SmallFileSystem full(64 * 1024);
    if (!full.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    TempAppHome::writeFileAt(full.path() + "/filler", QByteArray(64 * 1024, 'x'));
    struct Case {
        const char *road;
        QList<MessageBoxes::Answer> questions; // asked as Audio is unticked
        bool savedElsewhere;
    };
    // Every row leaves no work file at the end. Pressing Save or answering Yes asks where and
    // writes elsewhere; No drops the take without a dialog.
    const QList<Case> cases{
        {"Save again", {}, true},
        {"Yes when Audio is unticked", {MessageBoxes::Yes}, true},
        {"No when Audio is unticked", {MessageBoxes::No}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.road);
        RecordWindowRig rig;
        rig.settings.capture.CapSave = 3;
        // The personal folder lies on the full disk, so the automatic save fails.
        sharedState().library.PersonalFolder = full.path() + "/Audio-Video/";
        rig.recordAudio(1000);

        const QString automatic = full.path() + "/Audio-Video/KV_2004_05_19_143005.WAV";
        // The status names the path that failed, the take stays in one work file, and Save stays
        // enabled so it can go elsewhere.
        EXPECT_EQ(rig.status(), GetMessageText(MessageNumber::RecordingKept).arg(automatic));
        EXPECT_EQ(rig.window->statusColour(), 12);
        EXPECT_FALSE(QFile::exists(automatic));
        EXPECT_TRUE(rig.window->cmdSave->isEnabled());
        ASSERT_EQ(workFiles(rig).size(), 1) << "the recording is kept";

        const QString elsewhere = rig.home.root() + "/take.WAV";
        rig.dialogs.saveAnswer = elsewhere;
        rig.boxes.answers = c.questions;
        if (c.questions.isEmpty())
            rig.window->cmdSave_Click();
        else
            rig.window->chkAudio->setChecked(false);
        EXPECT_EQ(rig.boxes.shown.size(), c.questions.size());
        EXPECT_EQ(rig.dialogs.requests.size(), c.savedElsewhere ? 1 : 0) << "asked where";
        EXPECT_EQ(isWholeWav(elsewhere), c.savedElsewhere);
        EXPECT_TRUE(workFiles(rig).isEmpty());
    }
}

// The disk of the work file fills during the recording: what reached it is saved elsewhere,
// never lost to a save that tries the full disk again.
TEST(RecordWindowAudio, ARecordingCutByAFullDiskIsSavedToAnotherDisk)
{
    // 256 KiB is 262144 bytes, just under three seconds at 88200 bytes a second.
    SmallFileSystem disk(256 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    RecordWindowRig rig;
    rig.settings.capture.CapSave = 3;
    const QString service = rig.home.appFolder() + "Service";
    // Service becomes a symlink into the small disk, so the work file fills it during the take.
    ASSERT_TRUE(QDir(service).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(disk.path() + "/Service"));
    ASSERT_TRUE(QFile::link(disk.path() + "/Service", service));
    sharedState().library.PersonalFolder = disk.path() + "/Audio-Video/";

    rig.window->chkAudio->setChecked(true);
    rig.window->cmdRec_Click();
    // 88,200 bytes a second fill 256 KiB in three seconds; the encoder writes in real time.
    for (int step = 0; step < 400 && rig.state.Recording; ++step) {
        // Each step moves the fake timers by 100 ms and sleeps 10 ms of real time so the encoder
        // can write. The loop gives up after 400 steps or stops as soon as Recording clears.
        rig.timers.runUntil(rig.timers.nowMs() + 100);
        QThread::msleep(10);
    }
    ASSERT_FALSE(rig.state.Recording);
    // The full disk is reported once, naming the Service path.
    ASSERT_EQ(rig.boxes.shown.size(), 1);
    EXPECT_EQ(rig.boxes.shown[0].text,
              GetMessageText(MessageNumber::RecordingDiskFull).arg(service));
    ASSERT_EQ(workFiles(rig).size(), 1);

    const QString elsewhere = rig.home.root() + "/take.WAV";
    rig.dialogs.saveAnswer = elsewhere;
    rig.window->cmdSave_Click();
    // Saving asks once and writes elsewhere; more than 88200 bytes shows that over a second of
    // sound survived.
    EXPECT_EQ(rig.dialogs.requests.size(), 1) << "the full disk is not tried again";
    EXPECT_TRUE(isWholeWav(elsewhere));
    EXPECT_GT(QFileInfo(elsewhere).size(), 88200);
    EXPECT_EQ(rig.status(), GetMessageText(1339) + elsewhere);
    EXPECT_TRUE(workFiles(rig).isEmpty());
}
