#include "ProgramRig.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/mainwindow/frmMain.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/RecorderServices.h"
#include "core/neighbours/SongRequest.h"
#include "library/LibraryWindowServices.h"
#include "library/frmDataGrid.h"
#include "platform/media/WaveAudioDevice.h"
#include "playback/player/SongPlayer.h"
#include "recording/AudioFormatChoice.h"
#include "recording/RecordingState.h"
#include "recording/frmRecord.h"
#include "support/KilledRecording.h"
#include "support/RiffReader.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

// The host arms a sound recording in the recording window: with "Play Sync" ticked the song's
// start runs Rec, without it the recording waits for the host's own Rec.
TEST(Recording, PlaySyncRunsRecAsTheSongStarts)
{
    for (const bool sync : {false, true}) {
        SCOPED_TRACE(sync ? "Play Sync" : "no Play Sync");
        ProgramRig rig;
        rig.writeSettings();
        const QString song = rig.writeSong("one.kar", 60, 20);
        rig.start({});
        auto *window = rig.program->mainWindow()->findChild<QWidget *>("frmRecord");
        ASSERT_TRUE(window);
        QPushButton *rec = window->findChild<QPushButton *>("cmdRec");
        window->findChild<QCheckBox *>("chkAudio")->click();
        if (sync)
            window->findChild<QCheckBox *>("chkSync")->click();
        ASSERT_TRUE(rec->isEnabled());

        rig.program->player().PlaySong(SongRequest::ofFile(song, SongRequest::Origin::Library));
        rig.runFor(500);
        ASSERT_FALSE(rig.heard().isEmpty()) << "the song plays";
        EXPECT_EQ(rec->isEnabled(), !sync);
        // Rec records the sound input, or says that there is no sound to record when there is
        // none (the engine's capture output is no synthesizer to tap).
        const QString status = window->findChild<QLabel *>("lblStatus")->text();
        const bool recording = neighbours().recorder->recordingState()->Recording;
        const bool refused = status == GetMessageText(WaveAudioDevice::NoSource);
        EXPECT_EQ(recording || refused, sync) << status.toStdString();
    }
}

namespace {

frmRecord &recordWindow(ProgramRig &rig)
{
    auto *window = rig.program->mainWindow()->findChild<frmRecord *>("frmRecord");
    EXPECT_TRUE(window);
    return *window;
}

bool recording()
{
    return neighbours().recorder->recordingState()->Recording;
}

// The sound recordings waiting in the program's Service folder.
QStringList workFiles(ProgramRig &rig)
{
    return QDir(rig.home.appFolder() + "Service").entryList({"AudioWork-*"}, QDir::Files);
}

QStringList savedRecordings(ProgramRig &rig)
{
    return QDir(rig.home.appFolder() + "Audio-Video").entryList({"KV_*"}, QDir::Files);
}

// The host ticks Audio, presses Rec, lets it record `ms` and presses Stop.
void recordSound(ProgramRig &rig, frmRecord &window, int ms)
{
    if (!window.chkAudio->isChecked())
        window.chkAudio->click();
    window.cmdRec->click();
    rig.runFor(ms);
    ASSERT_TRUE(recording()) << window.lblStatus->text().toStdString();
    window.cmdStop->click();
}

// Something in the way of the personal recordings folder: a file of that name, so no save
// into it can work, whoever runs the test.
void blockPersonalFolder(ProgramRig &rig)
{
    const QString personal = rig.home.appFolder() + "Audio-Video";
    QDir(personal).removeRecursively();
    rig.home.writeFile("Audio-Video", "not a folder");
}

// Answers each modal dialog the program opens (the save dialog is one) and notes its kind:
// Enter takes what it offers, or it is cancelled.
struct ModalDialogs {
    explicit ModalDialogs(bool accept)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, accept] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown << dialog->metaObject()->className();
            if (accept)
                QTest::keyClick(dialog, Qt::Key_Return);
            else
                dialog->reject();
        });
        timer.start(10);
    }
    QTimer timer;
    QStringList shown;
};

// The pixels of `image` in the light red of an error status.
int redInk(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 160 && qGreen(p) < 100 && qBlue(p) < 100)
                ++count;
        }
    }
    return count;
}

QString question()
{
    return GetMessageText(1341) + "\r\n" + GetMessageText(1342);
}

} // namespace

// Closing the main window with a recording stopped and not saved: the question comes before
// anything closes. No ends the program and lets the recording go; Yes saves it, and a save
// dialog cancelled keeps both the recording and the program as they were.
TEST(Recording, ClosingTheProgramAsksAboutAnUnsavedRecording)
{
    struct Case {
        const char *road;
        MessageBoxes::Answer answer;
        bool dialogAccepted;
        bool closes;
        int saved;
    };
    const Case cases[] = {
        {"No", MessageBoxes::No, false, true, 0},
        {"Yes, the save dialog cancelled", MessageBoxes::Yes, false, false, 0},
        {"Yes, saved", MessageBoxes::Yes, true, true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.road);
        ProgramRig rig;
        rig.writeSettings("[VideoCapture]\nCapSave=1\n");
        const QString song = rig.writeSong("one.kar", 60, 20);
        rig.start({});
        frmRecord &window = recordWindow(rig);
        recordSound(rig, window, 1000);
        ASSERT_EQ(workFiles(rig).size(), 1);
        ASSERT_TRUE(window.cmdSave->isEnabled());

        rig.boxes.next = c.answer;
        ModalDialogs dialogs(c.dialogAccepted);
        EXPECT_EQ(rig.program->mainWindow()->close(), c.closes);
        ASSERT_EQ(rig.boxes.shown.size(), 1);
        EXPECT_EQ(rig.boxes.shown[0].text, question());
        EXPECT_EQ(rig.boxes.shown[0].buttons, MessageBoxes::YesNo);
        EXPECT_EQ(dialogs.shown.size(), c.answer == MessageBoxes::Yes ? 1 : 0);
        EXPECT_EQ(savedRecordings(rig).size(), c.saved);
        EXPECT_EQ(workFiles(rig).size(), c.closes ? 0 : 1);
        EXPECT_EQ(rig.program->mainWindow()->isVisible(), !c.closes);
        if (c.closes)
            continue;

        // Nothing of the close was done: Save is offered and a song plays.
        EXPECT_TRUE(window.cmdSave->isEnabled());
        rig.program->player().PlaySong(SongRequest::ofFile(song, SongRequest::Origin::Library));
        rig.runFor(500);
        EXPECT_FALSE(rig.heard().isEmpty()) << "the song plays";
        // Asked again at the next close, No ends the program.
        rig.boxes.next = MessageBoxes::No;
        EXPECT_TRUE(rig.program->mainWindow()->close());
        EXPECT_EQ(rig.boxes.shown.size(), 2);
        EXPECT_TRUE(workFiles(rig).isEmpty());
    }
}

// While a sound recording runs the program does not close, by the close box or by Exit: the
// recording and the song go on, and the recording window's status line says, under the
// progress, that the recording must be stopped first. Once stopped, the close road ends the
// program.
TEST(Recording, TheProgramStaysOpenWhileASoundRecordingRuns)
{
    ProgramRig rig;
    rig.writeSettings("[VideoCapture]\nCapSave=1\n");
    const QString song = rig.writeSong("one.kar", 60, 20);
    rig.start({});
    frmRecord &window = recordWindow(rig);
    window.chkAudio->click();
    window.cmdRec->click();
    rig.program->player().PlaySong(SongRequest::ofFile(song, SongRequest::Origin::Library));
    rig.runFor(500);
    ASSERT_TRUE(recording());

    const QString why = GetMessageText(MessageNumber::StopRecordingToClose);
    for (const bool exit : {false, true}) {
        SCOPED_TRACE(exit ? "File > Exit" : "close box");
        if (exit)
            rig.program->mainWindow()->menuItem("mnuExit")->trigger();
        else
            EXPECT_FALSE(rig.program->mainWindow()->close());
        EXPECT_TRUE(rig.program->mainWindow()->isVisible());
        EXPECT_TRUE(window.lblStatus->text().endsWith(why)) << "said at once";
        EXPECT_TRUE(rig.boxes.shown.isEmpty()) << "no box stops the song";
        const qsizetype notes = rig.heard().size();
        rig.runFor(1000);
        EXPECT_TRUE(recording());
        EXPECT_GT(rig.heard().size(), notes) << "the song plays on";
        const QStringList lines = window.lblStatus->text().split('\n');
        EXPECT_TRUE(lines.first().startsWith("Audio Recording...") && lines.last() == why)
            << "the progress goes on above it: " << window.lblStatus->text().toStdString();
    }

    window.cmdStop->click();
    EXPECT_FALSE(window.lblStatus->text().contains(why));
    rig.boxes.next = MessageBoxes::No;
    EXPECT_TRUE(rig.program->mainWindow()->close());
    EXPECT_TRUE(workFiles(rig).isEmpty());
}

// The program ends without the host's answer (its objects destroyed as at the end of a
// desktop session): the recording, stopped or still running, stays in its work file whole.
TEST(Recording, AnEndTheHostDidNotAnswerLeavesTheRecordingInPlace)
{
    for (const bool stopped : {true, false}) {
        SCOPED_TRACE(stopped ? "stopped" : "still recording");
        ProgramRig rig;
        rig.writeSettings("[VideoCapture]\nCapSave=1\n");
        rig.start({});
        frmRecord &window = recordWindow(rig);
        window.chkAudio->click();
        window.cmdRec->click();
        rig.runFor(1000);
        if (stopped)
            window.cmdStop->click();
        const QStringList before = workFiles(rig);
        ASSERT_EQ(before.size(), 1);

        rig.program.reset();
        EXPECT_EQ(workFiles(rig), before);
        const RiffFile wav = RiffFile::read(rig.home.appFolder() + "Service/" + before[0]);
        EXPECT_TRUE(wav.ok && wav.riffSize + 8 == wav.fileSize && wav.find("data"))
            << wav.error.toStdString();
        EXPECT_TRUE(rig.boxes.shown.isEmpty());
    }
}

// The program was killed during a sound recording: the next start gives the WAV work file it
// left the sizes of the sound it holds (its header claimed 2 GB) and leaves it in the Service
// folder, where the host finds it.
TEST(Recording, ARecordingKilledWithTheProgramIsFinishedAtTheNextStartWhereItIs)
{
    ProgramRig rig;
    rig.writeSettings("[VideoCapture]\nCapSave=1\n");
    const QString killed = rig.home.appFolder() + "Service/AudioWork-k1Ll3d.WAV";
    QDir().mkpath(QFileInfo(killed).path());
    ASSERT_TRUE(writeKilledRecording(killed, 1000));
    const qint64 size = QFileInfo(killed).size();
    ASSERT_GT(size, 44 + 8820) << "a tenth of a second reached the file";
    ASSERT_FALSE(RiffFile::read(killed).ok) << "the header claims more than the file holds";

    rig.start({});
    EXPECT_EQ(workFiles(rig), QStringList{"AudioWork-k1Ll3d.WAV"});
    const RiffFile wav = RiffFile::read(killed);
    ASSERT_TRUE(wav.ok) << wav.error.toStdString();
    EXPECT_EQ(wav.riffSize + 8, wav.fileSize);
    ASSERT_TRUE(wav.find("data"));
    EXPECT_EQ(wav.find("data")->data.size(), (size - 44) / 4 * 4) << "the sound it holds";
    EXPECT_TRUE(rig.boxes.shown.isEmpty());
}

// With Play Sync ticked and a recording waiting unsaved, a song double-clicked in the library
// starts with no box and no dialog: the new recording takes the old one's place, or, when a
// save of the old one failed, it is left alone and the status line says why.
TEST(Recording, PlaySyncStartsTheSongWithoutAQuestion)
{
    struct Case {
        const char *name;
        bool saveFailed;
        QByteArray encoder; // one the recorder does not know is told of, not asked about
    };
    for (const Case &c : {Case{"not saved", false, ""}, Case{"a save of it failed", true, ""},
                          Case{"an unknown encoder", false, "flac"}}) {
        SCOPED_TRACE(c.name);
        const bool saveFailed = c.saveFailed;
        ProgramRig rig;
        const QString db = rig.writeDatabase({{"One", rig.writeSong("one.kar", 60, 20)}});
        rig.home.writeFile("ZELVIO.INI", "[SETUP]\nLanguage=0\nRegistryUpdate=0\n[DATABASE]\n"
                                         "CurDB=" +
                                             db.toUtf8() + "\nDBorFiles=1\n[VideoCapture]\n" +
                                             (saveFailed ? "CapSave=3\n" : "CapSave=1\n"));
        rig.start({});
        frmRecord &window = recordWindow(rig);
        if (saveFailed)
            blockPersonalFolder(rig);
        recordSound(rig, window, 1000);
        const QStringList waiting = workFiles(rig);
        ASSERT_EQ(waiting.size(), 1);
        ASSERT_TRUE(window.cmdSave->isEnabled());
        ASSERT_EQ(rig.boxes.shown.size(), 0);

        window.chkSync->click();
        Settings::instance().capture.AudioEncoder = QString::fromUtf8(c.encoder);
        ModalDialogs dialogs(false);
        QTableView *grid = rig.program->library().window()->grdDataGrid;
        grid->setCurrentIndex(grid->model()->index(0, 1));
        rig.program->library().grdDataGrid_DblClick();
        rig.runFor(500);
        EXPECT_FALSE(rig.heard().isEmpty()) << "the song plays";
        EXPECT_TRUE(rig.boxes.shown.isEmpty());
        EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(' ').toStdString();
        EXPECT_EQ(recording(), !saveFailed);
        if (saveFailed) {
            EXPECT_EQ(workFiles(rig), waiting);
            EXPECT_TRUE(window.cmdSave->isEnabled());
            EXPECT_EQ(window.lblStatus->text(),
                      GetMessageText(MessageNumber::SyncKeepsUnsavedRecording));
        } else {
            EXPECT_FALSE(workFiles(rig).contains(waiting[0])) << "recorded over";
        }
        if (!c.encoder.isEmpty()) {
            rig.runFor(1000);
            EXPECT_TRUE(window.lblStatus->text().endsWith(
                GetMessageText(MessageNumber::UnknownAudioEncoder).arg("flac")))
                << window.lblStatus->text().toStdString();
        }
    }
}

// A save into the personal folder fails: the red status names the whole file path, and the
// recording window shows all of it, wrapped within its width (a path is one long word).
TEST(Recording, TheWholeStatusShowsInTheRecordingWindow)
{
    ProgramRig rig;
    rig.writeSettings("[VideoCapture]\nCapSave=3\n");
    rig.start({});
    frmRecord &window = recordWindow(rig);
    blockPersonalFolder(rig);
    recordSound(rig, window, 1000);
    const QString status = window.lblStatus->text();
    ASSERT_TRUE(status.startsWith(GetMessageText(MessageNumber::RecordingKept).section("%1", 0, 0)))
        << status.toStdString();
    rig.runFor(100);

    // The status's red ink as the host sees the window in the frame, against the same text
    // on one unbroken line.
    QWidget *area = window.parentWidget()->parentWidget(); // the frame's area for its windows
    const QRect shown = QRect(window.mapTo(area, QPoint(0, 0)), window.size()) & area->rect();
    const QImage seen = area->grab(shown).toImage();
    QLabel whole(status);
    whole.setFont(window.lblStatus->font());
    whole.setPalette(window.lblStatus->palette());
    whole.resize(whole.sizeHint());
    const int expected = redInk(whole.grab().toImage());
    ASSERT_GT(expected, 200);
    EXPECT_NEAR(redInk(seen), expected, expected / 10);
}

// A format save the program was killed in left its temporary file beside the format file:
// the next start removes it and reads the format file as it was.
TEST(Recording, StartUpRemovesWhatAKilledFormatSaveLeft)
{
    ProgramRig rig;
    rig.writeSettings();
    const WaveFormat mono = WaveFormat::pcm(44100, 16, 1);
    const QByteArray format = AudioFormatRec{"PCM", PcmFormatName(mono), mono}.toBytes();
    rig.home.writeFile("WAVEFormat.WFT", format);
    rig.home.writeFile("WAVEFormat.WFT.q7Xb2K", format.left(200));
    rig.home.writeFile("WAVEFormat.WFT.bak", format);
    rig.start({});

    EXPECT_EQ(QDir(rig.home.appFolder()).entryList({"WAVEFormat*"}, QDir::Files),
              (QStringList{"WAVEFormat.WFT", "WAVEFormat.WFT.bak"}));
    frmRecord &window = recordWindow(rig);
    window.chkAudio->click();
    EXPECT_EQ(window.lblStatus->text(), "PCM; " + PcmFormatName(mono));
}

// A host who chose Italian reads the recordings' status in Italian, its figures written as
// Italian writes them (whatever the machine's locale): the sound recording's progress, and the
// video capture's start, its progress and its summary after Stop.
TEST(Recording, TheProgressAndTheCaptureSummaryReadInTheHostsLanguage)
{
    {
        SCOPED_TRACE("sound recording");
        ProgramRig rig;
        rig.language = 1;
        rig.writeSettings("[VideoCapture]\nCapSave=1\n");
        const WaveFormat stereo = WaveFormat::pcm(44100, 16, 2); // 172 Kb a second
        rig.home.writeFile("WAVEFormat.WFT",
                           AudioFormatRec{"PCM", PcmFormatName(stereo), stereo}.toBytes());
        rig.start({});
        frmRecord &window = recordWindow(rig);
        window.chkAudio->click();
        window.cmdRec->click();
        rig.runFor(7000);
        ASSERT_TRUE(recording());
        const QString status = window.lblStatus->text();
        EXPECT_TRUE(QRegularExpression(R"(^Registrazione audio\.\.\. - 1\.\d{3} Kb - \d s$)")
                        .match(status)
                        .hasMatch())
            << status.toStdString();
        window.cmdStop->click();
    }

    SCOPED_TRACE("video capture of the test pattern");
    qputenv("ZELVIO_CAPTURE", "testpattern");
    const auto ordinaryCamera = qScopeGuard([] { qunsetenv("ZELVIO_CAPTURE"); });
    ProgramRig rig;
    rig.language = 1;
    rig.writeSettings("[VideoCapture]\nCapSave=1\nAudioCapture=0\n");
    rig.start({});
    rig.runFor(200);
    frmRecord &window = recordWindow(rig);
    ASSERT_TRUE(window.chkVideo->isEnabled());
    window.chkVideo->click();
    window.cmdRec->click();
    // The capture runs on the machine's clock, its status on the program's.
    QStringList statuses;
    for (int i = 0; i < 25; ++i) {
        QTest::qWait(100);
        rig.runFor(100);
        if (statuses.isEmpty() || statuses.last() != window.lblStatus->text())
            statuses << window.lblStatus->text();
    }
    const QRegularExpression progress(R"(^\d+ fotogrammi \(\d+ persi\) \d+,\d secondi$)");
    EXPECT_TRUE(statuses.indexOf(progress) >= 0) << statuses.join(" | ").toStdString();
    EXPECT_TRUE(statuses.indexOf(QRegularExpression("^Acquisizione in .*Work\\.AVI$")) >= 0)
        << statuses.join(" | ").toStdString();

    window.cmdStop->click();
    const QRegularExpression summary(
        R"(^Acquisiti \d+,\d\d secondi: \d+ fotogrammi \(\d+ persi\) \(\d+,\d\d fps\)$)");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            rig.runFor(10);
            return summary.match(window.lblStatus->text()).hasMatch();
        },
        5000))
        << window.lblStatus->text().toStdString();
}
