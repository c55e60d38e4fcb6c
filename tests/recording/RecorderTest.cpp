// The recorder with no window at all. This program runs on a QCoreApplication, where making
// any widget aborts, so every step below proves the recorder needs none: sound recordings
// from Rec to Save, the choices after Stop, the synchronised start and closing.
#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "recording/RecorderRig.h"
#include "support/RiffReader.h"
#include "support/SmallFileSystem.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

namespace {

// The command each opening of the "waveaudio" device logs under the alias audiocap; Rec logs it
// twice, once for a probe that is closed at once and once for the recording itself.
const QString Open = "open new type waveaudio alias audiocap";
const QString Close = "close audiocap";

// Turns a control into the name the window would give it, by indexing with the control's numeric
// value, so the table must list the names in the order of Recorder::Control's values.
const char *nameOf(Recorder::Control control)
{
    static const char *const names[] = {"chkAudio",   "chkVideo", "chkPreview",
                                        "chkKarView", "chkSync",  "cmdRec",
                                        "cmdStop",    "cmdSave",  "cmdPhoto"};
    return names[std::size_t(control)];
}

// Writes down each change the recorder announces, as a window would show it.
struct Announcements {
    // Hooks both of the recorder's change signals so a test can compare the exact sequence of
    // announcements; each entry reads the control's state at the moment the signal fires, not
    // later.
    explicit Announcements(Recorder &recorder)
    {
        QObject::connect(
            &recorder, &Recorder::controlChanged, &context, [&recorder, this](Recorder::Control c) {
                // One entry per control change, for example "chkAudio on ticked" when Audio is
                // enabled and ticked, or "cmdRec off" when Rec is disabled.
                heard << QStringLiteral("%1 %2%3").arg(nameOf(c),
                                                       recorder.isEnabled(c) ? "on" : "off",
                                                       recorder.isTicked(c) ? " ticked" : "");
            });
        QObject::connect(&recorder, &Recorder::statusChanged, &context, [&recorder, this] {
            // One entry per status change, carrying the colour number and text, for example status
            // 9 "PCM; 22050 Hz; 16 bit; Stereo".
            heard << QStringLiteral("status %1 \"%2\"")
                         .arg(recorder.statusColour())
                         .arg(recorder.statusText());
        });
    }
    QStringList heard;
    // Declared after heard so it is destroyed before it; its destruction cuts the connections, so
    // no lambda can write into a destroyed list.
    QObject context; // goes first, taking the connections with it
};

// The work files the recorder holds in the program's Service folder.
QStringList workFiles(const RecorderRig &rig)
{
    // Counts only names starting with AudioWork-, which is how the tests tell whether a recording
    // is still held or has been dropped.
    return QDir(rig.home.appFolder() + "Service").entryList({"AudioWork-*"}, QDir::Files);
}

// The RIFF size field counts everything after its own 8-byte tag and size, so a file written whole
// has riffSize + 8 equal to its length; a header left claiming a longer stream fails that check,
// and a file without a data chunk fails too.
bool isWholeWav(const QString &path)
{
    const RiffFile wav = RiffFile::read(path);
    return wav.ok && wav.riffSize + 8 == wav.fileSize && wav.find("data");
}

} // namespace

// Loading makes no capture object: the drivers are counted at the first ask (the window's
// first showing, the options' capture page), and Video is offered then, with a driver.
TEST(Recorder, LoadingWaitsForAChoiceAndOffersVideoOnlyWithADriver)
{
    for (const bool driver : {true, false}) {
        SCOPED_TRACE(driver);
        RecorderRig rig;
        // The rig's constructor has already counted with the one test camera; clearing now means
        // only the count after the second Form_Load below sees no driver.
        if (!driver)
            rig.drivers.clear();
        // Lists the enabled controls in enum order, so the expectations also pin that order.
        const auto usable = [&rig] {
            QStringList names;
            for (std::size_t c = 0; c < Recorder::ControlCount; ++c)
                if (rig.enabled(Recorder::Control(c)))
                    names << nameOf(Recorder::Control(c));
            return names;
        };
        // Snapshot taken after the rig's own load, so only what this Form_Load and the counts
        // after it make are measured.
        const int made = rig.captureObjectsMade;
        rig.recorder->Form_Load();
        EXPECT_EQ(usable(), QStringList({"chkAudio"}));
        EXPECT_EQ(rig.captureObjectsMade, made) << "loading lists no drivers";
        EXPECT_EQ(rig.status(), GetMessageText(1343));

        // Asked twice, as the window's showing and the options page would each ask; the second
        // answer must come from the stored count.
        EXPECT_EQ(rig.recorder->captureDriverCount(), driver ? 1 : 0);
        EXPECT_EQ(rig.recorder->captureDriverCount(), driver ? 1 : 0);
        EXPECT_EQ(rig.captureObjectsMade, made + 1) << "counted once";
        EXPECT_EQ(usable(),
                  driver ? QStringList({"chkAudio", "chkVideo"}) : QStringList({"chkAudio"}));
        EXPECT_EQ(rig.state.CaptureDriverCount, driver ? 1 : 0);
    }
}

TEST(Recorder, RecStartsTheRecorderWithTheDefaultFormatAndAnnouncesWhatChanged)
{
    RecorderRig rig;
    Announcements told(*rig.recorder);
    // Ticking Audio alone arms the recording: Rec and Sync become usable and the status shows the
    // default format in colour 9.
    rig.recorder->setTicked(Recorder::Control::chkAudio, true);
    EXPECT_EQ(told.heard, (QStringList{"chkAudio on ticked", "cmdRec on", "chkSync on",
                                       "status 9 \"PCM; 22050 Hz; 16 bit; Stereo\""}));
    EXPECT_EQ(rig.state.RecordMode, 1);
    told.heard.clear();
    rig.audioLog.clear();
    rig.recorder->cmdRec_Click();

    // The format line follows from 22050 Hz, 16 bits and 2 channels: alignment 2 × 2 = 4 bytes a
    // frame, and 22050 × 4 = 88200 bytes a second.
    EXPECT_EQ(rig.audioLog,
              (QStringList{Open, Close, Open, "seek audiocap to start",
                           "set audiocap alignment 4 bitspersample 16 samplespersec 22050 "
                           "channels 2 bytespersec 88200",
                           "record audiocap"}));
    EXPECT_TRUE(rig.state.Recording);
    // While recording, Rec, Sync, Video and Audio are all disabled, but Audio keeps its tick.
    EXPECT_EQ(told.heard, (QStringList{"cmdRec off", "cmdStop on", "chkSync off", "chkVideo off",
                                       "chkAudio off ticked"}));
    EXPECT_TRUE(rig.recorder->timStatus->isActive());
}

TEST(Recorder, TheStatusTickShowsKilobytesAndSeconds)
{
    RecorderRig rig;
    rig.recorder->setTicked(Recorder::Control::chkAudio, true);
    rig.recorder->cmdRec_Click();
    rig.clock.advanceByMs(2000);
    rig.audioLog.clear();
    // Called directly, the tick asks the device for its length first in bytes and then in
    // milliseconds.
    rig.recorder->timStatus_Timer();

    EXPECT_EQ(rig.audioLog, (QStringList{"set audiocap time format bytes", "status audiocap length",
                                         "set audiocap time format ms", "status audiocap length"}));
    // Two seconds at 88200 bytes a second are 176400 bytes, and 176400 / 1024 is 172.27, shown
    // whole as 172 Kb.
    EXPECT_EQ(rig.status(), "Audio Recording... - 172 Kb - 2 Sec.");
    EXPECT_EQ(rig.recorder->statusColour(), 0);
}

TEST(Recorder, FailuresShowInRedAndCloseTheRecorder)
{
    {
        SCOPED_TRACE("record without any source");
        RecorderRig rig;
        // The source factory then returns null, which the device reports as NoSource.
        rig.haveSource = false;
        rig.recorder->setTicked(Recorder::Control::chkAudio, true);
        rig.audioLog.clear();
        rig.recorder->cmdRec_Click();
        EXPECT_FALSE(rig.ticked(Recorder::Control::chkAudio));
        EXPECT_EQ(rig.status(), GetMessageText(WaveAudioDevice::NoSource));
        EXPECT_EQ(rig.recorder->statusColour(), 12);
        EXPECT_EQ(rig.beeper.count, 1);
        EXPECT_EQ(rig.audioLog.last(), Close);
        EXPECT_FALSE(rig.state.Recording);
    }
    {
        SCOPED_TRACE("a format the recorder refuses");
        RecorderRig rig;
        // 96000 Hz is refused before record is sent, so the device is closed without ever
        // recording.
        rig.state.AudioFormat.format = WaveFormat::pcm(96000, 16, 2);
        rig.recorder->setTicked(Recorder::Control::chkAudio, true);
        rig.audioLog.clear();
        rig.recorder->cmdRec_Click();
        EXPECT_EQ(rig.status(), GetMessageText(1352));
        EXPECT_EQ(rig.recorder->statusColour(), 12);
        EXPECT_EQ(rig.audioLog.last(), Close);
        EXPECT_FALSE(rig.audioLog.contains("record audiocap"));
    }
    {
        SCOPED_TRACE("a recording that took in no sound at all");
        RecorderRig rig;
        rig.settings.capture.CapSave = 1;
        // Stop comes before the virtual clock moves, so no sound reaches the work file; the work
        // file is then removed and nothing is offered.
        rig.recordAudio(0);
        EXPECT_EQ(rig.status(), GetMessageText(MessageNumber::NothingRecorded));
        EXPECT_EQ(rig.recorder->statusColour(), 12);
        EXPECT_FALSE(rig.ticked(Recorder::Control::chkAudio));
        EXPECT_FALSE(rig.enabled(Recorder::Control::cmdSave));
        EXPECT_TRUE(rig.boxes.shown.isEmpty()) << "nothing to offer for saving";
        EXPECT_TRUE(QDir(rig.home.appFolder() + "Service").entryList(QDir::Files).isEmpty());
    }
}

TEST(Recorder, AutomaticSavesGoToThePersonalFolderAndNeverOverwrite)
{
    RecorderRig rig;
    rig.settings.capture.CapSave = 3;
    // Both recordings get the same fixed time from the rig's clock, so the second takes the _2
    // suffix instead of overwriting the first.
    rig.recordAudio(1500);
    rig.recordAudio(500);

    EXPECT_EQ(rig.personalFiles(),
              (QStringList{"KV_2004_05_19_143005.WAV", "KV_2004_05_19_143005_2.WAV"}));
    EXPECT_TRUE(rig.dialogs.requests.isEmpty());
    EXPECT_EQ(rig.status(), GetMessageText(1339) + rig.personal() + "KV_2004_05_19_143005_2.WAV");
    // An automatic save leaves nothing to save, so Save goes off.
    EXPECT_FALSE(rig.enabled(Recorder::Control::cmdSave));
    QFile first(rig.personal() + "KV_2004_05_19_143005.WAV");
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray bytes = first.readAll();
    EXPECT_TRUE(bytes.startsWith("RIFF"));
    // 1.5 s of 22,050 Hz 16-bit stereo plus the header.
    EXPECT_NEAR(bytes.size(), 132300 + 44, 4 * 1200);
}

TEST(Recorder, SaveChoicesAfterStopAndWhenTheBoxIsUnticked)
{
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
    // CapSave 0 keeps the recording without asking; 1 asks when Audio is unticked; 2 opens the
    // dialog after Stop; 3 saves automatically, so nothing is left to ask about.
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
        RecorderRig rig;
        rig.settings.capture.CapSave = c.capSave;
        // An empty answer leaves the fake dialog's default, which the CapSave 2 case reads as a
        // cancelled dialog.
        if (!c.dialogAnswer.isEmpty())
            rig.dialogs.saveAnswer = rig.personal() + c.dialogAnswer;
        // The answer the question box gives when Audio is unticked; with CapSave 1, Yes saves to
        // the dialog's answer and No drops the recording.
        rig.boxes.next = c.question;
        rig.recordAudio(500);
        EXPECT_EQ(rig.dialogs.requests.size(), c.dialogsAfterStop);
        EXPECT_EQ(rig.enabled(Recorder::Control::cmdSave), c.saveEnabledAfterStop);

        // Unticking Audio is the point where an unsaved recording is asked about.
        rig.recorder->setTicked(Recorder::Control::chkAudio, false);
        ASSERT_EQ(rig.boxes.shown.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(rig.boxes.shown[0].text,
                      GetMessageText(1341) + "\r\n" + GetMessageText(1342));
            EXPECT_EQ(rig.boxes.shown[0].icon, MessageBoxes::Information);
            EXPECT_EQ(rig.boxes.shown[0].buttons, MessageBoxes::YesNo);
        }
        EXPECT_EQ(rig.enabled(Recorder::Control::cmdSave), c.saveEnabledAfterUntick);
        EXPECT_EQ(rig.personalFiles().size(), c.filesAtEnd);
        // Whichever road a case takes, the device ends closed.
        EXPECT_EQ(rig.audioLog.last(), Close);
    }
}

TEST(Recorder, TheSaveDialogFollowsTheEncoder)
{
    struct Case {
        QString encoder, param, ext;
        int notices;
    };
    // The encoder's name, even as a full path, picks the extension; an encoder the recorder does
    // not know falls back to WAV with one notice that quotes its name.
    const QList<Case> cases{{"", "", "WAV", 0},
                            {"lame", "-b 128", "MP3", 0},
                            {"/usr/bin/oggenc", "-q 5", "OGG", 0},
                            {"sox", "", "WAV", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.encoder.toStdString());
        RecorderRig rig;
        // CapSave 2 opens the save dialog after each Stop, so exactly one request is made.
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

// Play Sync is the recorder's own flag: a song's start records only what is armed and not
// yet recording, and Stop then leaves it armed for the next song.
TEST(Recorder, PlaySyncStartsOnlyAnArmedRecording)
{
    RecorderRig rig;
    Recorder &r = *rig.recorder;
    // The player only sees the recorder through this interface.
    RecorderServices &player = r; // what the player calls as a song starts
    r.setTicked(Recorder::Control::chkSync, true);
    // Sync alone arms nothing, so no recording starts.
    EXPECT_FALSE(player.SyncRecordStart()) << "nothing armed";
    r.setTicked(Recorder::Control::chkSync, false);
    r.setTicked(Recorder::Control::chkAudio, true);
    EXPECT_FALSE(player.SyncRecordStart()) << "Play Sync not ticked";
    EXPECT_FALSE(rig.state.Recording);

    r.setTicked(Recorder::Control::chkSync, true);
    EXPECT_TRUE(player.SyncRecordStart());
    EXPECT_TRUE(rig.state.Recording);
    rig.audioLog.clear();
    // Rec is disabled while recording, so a second song start neither starts anything nor touches
    // the device.
    EXPECT_FALSE(player.SyncRecordStart()) << "Rec is disabled now";
    EXPECT_TRUE(rig.audioLog.isEmpty());

    rig.timers.runUntil(rig.timers.nowMs() + 500);
    EXPECT_TRUE(r.SyncRecordStop());
    EXPECT_FALSE(rig.state.Recording);
    // Stop leaves Sync ticked and Rec enabled, so the next song's start records again.
    EXPECT_TRUE(r.isTicked(Recorder::Control::chkSync) && r.isEnabled(Recorder::Control::cmdRec));
    EXPECT_FALSE(r.SyncRecordStop()) << "nothing records";
}

// The options reach the audio and video choices through the recorder's services; setting
// the audio one arms the recording as a tick does.
TEST(Recorder, TheServicesAudioChoiceArmsTheRecording)
{
    RecorderRig rig;
    RecorderServices &services = *rig.recorder;
    // Setting the value to 1 has the same effects as ticking the box: RecordMode 1 and Rec
    // enabled; 0 undoes both.
    services.setValue(RecorderServices::chkAudio, 1);
    EXPECT_EQ(services.value(RecorderServices::chkAudio), 1);
    EXPECT_EQ(rig.state.RecordMode, 1);
    EXPECT_TRUE(rig.enabled(Recorder::Control::cmdRec));
    // The services hand out the rig's own state object, not a copy.
    EXPECT_EQ(services.recordingState(), &rig.state);

    services.setValue(RecorderServices::chkAudio, 0);
    EXPECT_EQ(services.value(RecorderServices::chkAudio), 0);
    EXPECT_EQ(rig.state.RecordMode, 0);
    EXPECT_FALSE(rig.enabled(Recorder::Control::cmdRec));
}

TEST(Recorder, OptionsOpenTheRecordingMixerWhileRecordingElseTheDialog)
{
    RecorderRig rig;
    // Idle, Options opens the options form with caller 4; while recording it opens the recording
    // mixer instead.
    rig.recorder->cmdOptions_Click();
    EXPECT_EQ(coreState().OptionsCaller, 4);
    EXPECT_TRUE(rig.fakes.log.calls.contains("frmOptions"));
    EXPECT_EQ(rig.core.recordingMixerOpened, 0);

    rig.recorder->setTicked(Recorder::Control::chkAudio, true);
    rig.recorder->cmdRec_Click();
    rig.recorder->cmdOptions_Click();
    EXPECT_EQ(rig.core.recordingMixerOpened, 1);
}

TEST(Recorder, ClosingIsRefusedWithoutABoxWhileRecordingThenOffersTheRecording)
{
    RecorderRig rig;
    rig.settings.capture.CapSave = 1;
    rig.recorder->setTicked(Recorder::Control::chkAudio, true);
    rig.recorder->cmdRec_Click();
    // False refuses the close; while recording it refuses without showing any box.
    EXPECT_FALSE(rig.recorder->Form_QueryUnload());
    EXPECT_TRUE(rig.boxes.shown.isEmpty());
    rig.timers.runUntil(rig.timers.nowMs() + 500);
    rig.recorder->cmdStop_Click();
    rig.boxes.next = MessageBoxes::No;
    // Once stopped, closing is allowed after the question about the unsaved recording, answered No
    // here.
    EXPECT_TRUE(rig.recorder->Form_QueryUnload());
    ASSERT_EQ(rig.boxes.shown.size(), 1);
    EXPECT_EQ(rig.boxes.shown[0].text, GetMessageText(1341) + "\r\n" + GetMessageText(1342));
}

// Rec records over a recording not saved without asking: the new one takes its place.
TEST(Recorder, RecRecordsOverAnUnsavedRecordingWithoutAsking)
{
    RecorderRig rig;
    rig.settings.capture.CapSave = 1;
    rig.recordAudio(500);
    const QStringList before = workFiles(rig);
    ASSERT_EQ(before.size(), 1);
    rig.recorder->cmdRec_Click();
    EXPECT_TRUE(rig.boxes.shown.isEmpty());
    EXPECT_TRUE(rig.state.Recording);
    // The earlier work file is gone as soon as Rec starts over it.
    EXPECT_FALSE(workFiles(rig).contains(before[0]));
    rig.timers.runUntil(rig.timers.nowMs() + 500);
    rig.recorder->cmdStop_Click();
    EXPECT_TRUE(rig.enabled(Recorder::Control::cmdSave));
    rig.boxes.next = MessageBoxes::No;
    EXPECT_TRUE(rig.recorder->Form_QueryUnload());
    // Only one question comes, about the second recording, so the first left nothing behind.
    EXPECT_EQ(rig.boxes.shown.size(), 1) << "the new recording is the one asked about";
}

// Asked about an unsaved recording, the host answers Yes and cancels the save dialog: the
// question ends there and nothing changes, the recording stays and Audio stays ticked, and
// Rec (over a recording a save of which failed) records nothing. No, asked again, lets the
// recording go and the click takes effect.
TEST(Recorder, ACancelledSaveEndsTheQuestionAndKeepsEverythingAsItWas)
{
    for (const bool rec : {false, true}) {
        SCOPED_TRACE(rec ? "Rec after a failed save" : "Audio unticked");
        RecorderRig rig;
        rig.settings.capture.CapSave = rec ? 3 : 1;
        if (rec) // a file in the way of the automatic place
            sharedState().library.PersonalFolder = rig.home.writeFile("blocked", "") + "/A-V/";
        rig.recordAudio(500);
        const QStringList kept = workFiles(rig);
        ASSERT_EQ(kept.size(), 1);
        auto click = [&] {
            if (rec)
                rig.recorder->cmdRec_Click();
            else
                rig.recorder->setTicked(Recorder::Control::chkAudio, false);
        };

        // The first question gets Yes, which leads to the save dialog; with no answer set the
        // dialog is cancelled, and every later question gets No.
        rig.boxes.answers = {MessageBoxes::Yes};
        rig.boxes.next = MessageBoxes::No;
        click();
        EXPECT_EQ(rig.boxes.shown.size(), 1);
        EXPECT_EQ(rig.dialogs.requests.size(), 1);
        EXPECT_EQ(workFiles(rig), kept);
        EXPECT_TRUE(rig.enabled(Recorder::Control::cmdSave));
        EXPECT_TRUE(rig.ticked(Recorder::Control::chkAudio));
        EXPECT_FALSE(rig.state.Recording);

        // Asked again and answered No, the recording is dropped: Rec then records, or Audio
        // becomes unticked.
        click();
        EXPECT_EQ(rig.boxes.shown.size(), 2);
        EXPECT_FALSE(workFiles(rig).contains(kept[0]));
        EXPECT_EQ(rig.state.Recording, rec);
        EXPECT_EQ(rig.ticked(Recorder::Control::chkAudio), rec);
    }
}

// Automatic saving into a personal folder on a full disk: the recording stays in its work
// file, the next save asks where to put it, and it goes only once it is saved or dropped.
TEST(Recorder, AFailedSaveKeepsTheRecordingUntilItIsSavedElsewhereOrDropped)
{
    // A 64 KiB disk filled to the last byte, so any save onto it fails with ENOSPC.
    SmallFileSystem full(64 * 1024);
    if (!full.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    TempAppHome::writeFileAt(full.path() + "/filler", QByteArray(64 * 1024, 'x'));
    struct Case {
        const char *road;
        QList<MessageBoxes::Answer> questions; // asked as Audio is unticked
        bool savedElsewhere;
    };
    const QList<Case> cases{
        {"Save again", {}, true},
        {"Yes when Audio is unticked", {MessageBoxes::Yes}, true},
        {"No when Audio is unticked", {MessageBoxes::No}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.road);
        RecorderRig rig;
        rig.settings.capture.CapSave = 3;
        sharedState().library.PersonalFolder = full.path() + "/Audio-Video/";
        rig.recordAudio(1000);

        const QString automatic = full.path() + "/Audio-Video/KV_2004_05_19_143005.WAV";
        // The expected reason is the C library's text for ENOSPC, in the local encoding, as the
        // recorder shows it.
        const QString reason = QString::fromLocal8Bit(std::strerror(ENOSPC));
        EXPECT_TRUE(rig.status().contains(reason)) << rig.status().toStdString();
        EXPECT_EQ(rig.status(),
                  GetMessageText(MessageNumber::RecordingKept).arg(automatic, reason));
        EXPECT_EQ(rig.recorder->statusColour(), 12);
        EXPECT_FALSE(QFile::exists(automatic));
        EXPECT_TRUE(rig.enabled(Recorder::Control::cmdSave));
        ASSERT_EQ(workFiles(rig).size(), 1) << "the recording is kept";

        const QString elsewhere = rig.home.root() + "/take.WAV";
        rig.dialogs.saveAnswer = elsewhere;
        // The three roads are Save at once, or untick Audio and answer Yes, which leads to the
        // dialog, or No, which drops the recording.
        rig.boxes.answers = c.questions;
        if (c.questions.isEmpty())
            rig.recorder->cmdSave_Click();
        else
            rig.recorder->setTicked(Recorder::Control::chkAudio, false);
        EXPECT_EQ(rig.boxes.shown.size(), c.questions.size());
        EXPECT_EQ(rig.dialogs.requests.size(), c.savedElsewhere ? 1 : 0) << "asked where";
        EXPECT_EQ(isWholeWav(elsewhere), c.savedElsewhere);
        // On every road the work file goes, whether the recording was saved elsewhere or dropped.
        EXPECT_TRUE(workFiles(rig).isEmpty());
    }
}

// The disk of the work file fills during the recording: what reached it is saved elsewhere,
// never lost to a save that tries the full disk again.
TEST(Recorder, ARecordingCutByAFullDiskIsSavedToAnotherDisk)
{
    SmallFileSystem disk(256 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    RecorderRig rig;
    rig.settings.capture.CapSave = 3;
    const QString service = rig.home.appFolder() + "Service";
    ASSERT_TRUE(QDir(service).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(disk.path() + "/Service"));
    // The Service folder becomes a link into the 256 KiB disk, so the work file fills that disk
    // while the recording runs.
    ASSERT_TRUE(QFile::link(disk.path() + "/Service", service));
    sharedState().library.PersonalFolder = disk.path() + "/Audio-Video/";

    rig.recorder->setTicked(Recorder::Control::chkAudio, true);
    rig.recorder->cmdRec_Click();
    // 88,200 bytes a second fill 256 KiB in three seconds; the encoder writes in real time.
    for (int step = 0; step < 400 && rig.state.Recording; ++step) {
        rig.timers.runUntil(rig.timers.nowMs() + 100);
        QThread::msleep(10);
    }
    // The full disk stops the recording by itself, with one box naming the Service folder.
    ASSERT_FALSE(rig.state.Recording);
    ASSERT_EQ(rig.boxes.shown.size(), 1);
    EXPECT_EQ(rig.boxes.shown[0].text,
              GetMessageText(MessageNumber::RecordingDiskFull).arg(service));
    ASSERT_EQ(workFiles(rig).size(), 1);

    const QString elsewhere = rig.home.root() + "/take.WAV";
    rig.dialogs.saveAnswer = elsewhere;
    rig.recorder->cmdSave_Click();
    // Save asks where to put the recording at once instead of trying the full disk again.
    EXPECT_EQ(rig.dialogs.requests.size(), 1) << "the full disk is not tried again";
    EXPECT_TRUE(isWholeWav(elsewhere));
    // More than one second of sound (88200 bytes) reached the disk before it filled, and all of it
    // is kept.
    EXPECT_GT(QFileInfo(elsewhere).size(), 88200);
    EXPECT_EQ(rig.status(), GetMessageText(1339) + elsewhere);
    EXPECT_TRUE(workFiles(rig).isEmpty());
}

int main(int argc, char **argv)
{
    // Built before the tests and kept alive through RUN_ALL_TESTS, so every test runs inside this
    // one core application.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
