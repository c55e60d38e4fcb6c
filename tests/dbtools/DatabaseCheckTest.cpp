/*
 * Tests DatabaseCheck, which walks the library's song rows, reads each MIDI file, counts lyric
 * songs and problem songs, and can tag, delete, trash, back up or restore them. It also tests
 * frmUtilities, the window that drives the walk. The fixture builds five songs with known
 * contents. The check gets a reader that logs each file name, a status sink that logs
 * "path|progress", and a yield hook that counts calls so tests can break off or close in the
 * middle of a walk. The message boxes with queued answers, the beeper and trashed() come from
 * DuplicatesFixture.
 */
#include "DuplicatesFixture.h"

#include "core/LyricCounts.h"
#include "core/MidiHeaderReader.h"
#include "dbtools/SongActionChoice.h"
#include "dbtools/check/DatabaseCheck.h"
#include "dbtools/check/frmUtilities.h"
#include "library/SongBackups.h"
#include "playback/MidiFileHeaderReader.h"
#include "support/MountTableFile.h"
#include "support/ReadOnlyFile.h"
#include "support/SmfWriter.h"
#include "support/ReadTimeLimit.h"
#include "support/StalledFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>

using Action = DatabaseCheck::ProblemAction;
using Outcome = DatabaseCheck::Outcome;

// A MIDI file with `lyricChars` one-character lyric events and `wordBoxes` word-box rows.
QByteArray lyricSong(int lyricChars, int wordBoxes)
{
    // Format 1 at 480 ticks per quarter; the first track holds only the tempo, and the second
    // holds the lyrics, the SysEx rows and one note.
    SmfWriter writer(1, 480);
    writer.addTrack().tempo(0, 500000);
    SmfTrack &words = writer.addTrack();
    for (int i = 0; i < lyricChars; ++i)
        words.lyric(20, "a");
    for (int i = 0; i < wordBoxes; ++i)
        words.sysEx(10, QByteArray("\x41\x10$\x00\x04Row\xF7", 10));
    words.noteOn(0, 0, 60, 100).noteOff(480, 0, 60);
    return writer.toBytes();
}

class DatabaseCheckFixture : public DuplicatesFixture {
protected:
    void SetUp() override
    {
        DuplicatesFixture::SetUp();
        // Songs are read from their real files during these tests; TearDown clears the factory
        // again so later tests get the default.
        setMidiHeaderReaderFactory([] { return std::make_unique<MidiFileHeaderReader>(); });
    }
    void TearDown() override
    {
        setMidiHeaderReaderFactory({});
        DuplicatesFixture::TearDown();
    }

    // s1 400 lyric characters, s2 20 word boxes, s3 missing, s4 empty, s5 no lyrics.
    void fiveSongs()
    {
        // The padded name and author check trimming ("Night Sky - Blue"); s3 has a path but no
        // file and a NULL author, which is reported as "Gone - ".
        ids = {addSong("Night Sky ", " Blue", songFile("s1.kar", lyricSong(400, 0))),
               addSong("Boxes", "Red", songFile("s2.kar", lyricSong(0, 20))),
               addSong("Gone", QVariant(), home.root() + "/songs/s3.mid"),
               addSong("Empty", "Red", songFile("s4.mid", QByteArray())),
               addSong("Plain", "Band", songFile("s5.mid", lyricSong(0, 0)))};
        showAll();
    }
    // The view in the order the songs were added.
    void showAll()
    {
        // ORDER BY ID keeps report rows and progress in the same order as `ids`.
        ASSERT_FALSE(library.setRecordSource("SELECT * FROM [All Songs] ORDER BY ID"));
    }
    QString path(int song) const { return home.root() + "/songs/" + files_[size_t(song)]; }

    DatabaseCheck makeCheck(SongFileActions *fileActions = nullptr)
    {
        // The reader lambda logs the file name before the real read, so `read` also lists files
        // whose read fails.
        return DatabaseCheck(
            {[this](const QString &p, bool meta, bool wordBoxes) {
                 read << QFileInfo(p).fileName();
                 return ReadMidiFileInfo(p, meta, wordBoxes);
             },
             fileActions ? *fileActions : files,
             [this](const QString &p, const QString &progress) { status << p + "|" + progress; },
             [this] {
                 ++yields;
                 if (onYield)
                     onYield(yields);
             },
             {}});
    }

    std::unique_ptr<frmUtilities> openWindow(SongFileActions *fileActions = nullptr)
    {
        auto window =
            std::make_unique<frmUtilities>(library, fileActions ? *fileActions : files,
                                           [this](const QString &p, bool meta, bool wordBoxes) {
                                               read << QFileInfo(p).fileName();
                                               return ReadMidiFileInfo(p, meta, wordBoxes);
                                           });
        // The window gets the same yield hook as the check, so onYield works the same way in the
        // window tests.
        window->yield = [this] {
            ++yields;
            if (onYield)
                onYield(yields);
        };
        // Form_Load must run before the window's controls are used.
        window->Form_Load();
        return window;
    }
    static QString cell(const frmUtilities &window, int row, int column)
    {
        const QTableWidgetItem *item = window.grdLyr->item(row, column);
        return item ? item->text() : QString();
    }

    QVariant codes(qint64 id) { return scalar("SELECT Codes FROM [All Songs] WHERE ID = ?", {id}); }
    bool exists(qint64 id)
    {
        return scalar("SELECT count(*) FROM [All Songs] WHERE ID = ?", {id}).toLongLong() == 1;
    }
    QStringList allCodes()
    {
        QStringList out;
        for (qint64 id : ids)
            out << (exists(id) ? codes(id).toString() : QStringLiteral("<gone>"));
        return out;
    }

    std::vector<qint64> ids;
    const std::vector<QString> files_{"s1.kar", "s2.kar", "s3.mid", "s4.mid", "s5.mid"};
    QStringList read;
    QStringList status;
};

TEST_F(DatabaseCheckFixture, CountsOnlyAndChangesNothing)
{
    fiveSongs();
    DatabaseCheck check = makeCheck();
    // Empty options only count: 2 lyric songs (s1, s2) and 2 problem songs (s3 missing, s4 empty),
    // while s5 is neither. Every row is read, including the missing s3.
    ASSERT_EQ(check.run(library.data1, {}), Outcome::Finished);

    EXPECT_EQ(check.lyricSongs(), 2);
    EXPECT_EQ(check.problemSongs(), 2);
    EXPECT_TRUE(check.report().empty());
    EXPECT_EQ(check.progressText(), "5/5");
    EXPECT_EQ(read, QStringList({"s1.kar", "s2.kar", "s3.mid", "s4.mid", "s5.mid"}));
    EXPECT_EQ(allCodes(), QStringList(5, QString()));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(DatabaseCheckFixture, ReportsAndTagsLyricAndProblemSongsOnce)
{
    fiveSongs();
    DatabaseCheck check = makeCheck();
    // Options as used here: two switches (off in {} above, leaving counting only), the lyric code,
    // the action for problem songs, the problem code, and whether to ask at each problem.
    ASSERT_EQ(check.run(library.data1, {true, true, "K", Action::SetCodes, "E", false}),
              Outcome::Finished);
    const auto &report = check.report();
    ASSERT_EQ(report.size(), 4u);
    const std::vector<size_t> songs{0, 1, 2, 3};
    for (size_t i = 0; i < report.size(); ++i) {
        EXPECT_EQ(report[i].number, int(i) + 1);
        EXPECT_EQ(report[i].id, ids[songs[i]]);
    }
    EXPECT_EQ(report[0].song, "Night Sky - Blue");
    // 400 one-character lyric events are expected to give a metaCount of at least 320.
    EXPECT_GE(report[0].metaCount, 320);
    EXPECT_EQ(report[1].wordBoxes, 20);
    EXPECT_EQ(report[2].song, "Gone - ");
    EXPECT_EQ(report[3].error, DatabaseCheck::EmptyFileError);
    EXPECT_EQ(report[3].wordBoxes + report[3].metaCount, 0);
    // A lyric song's note is message 1244 followed by the code and two spaces; a problem song's
    // note has the code alone.
    EXPECT_EQ(report[0].notes, GetMessageText(1244) + "K  ");
    EXPECT_EQ(report[1].notes, GetMessageText(1244) + "K  ");
    EXPECT_EQ(report[2].notes, GetMessageText(1244) + "E");
    EXPECT_EQ(report[3].notes, GetMessageText(1244) + "E");
    EXPECT_EQ(allCodes(), QStringList({"K", "K", "E", "E", ""}));

    // Codes are found again whatever their case: nothing changes, and only problems get notes.
    ASSERT_EQ(check.run(library.data1, {true, true, "k", Action::SetCodes, "e", false}),
              Outcome::Finished);
    EXPECT_EQ(allCodes(), QStringList({"K", "K", "E", "E", ""}));
    // K is already in the lyric songs' codes, so they get no note; problem songs still get a note
    // carrying the code as typed, while their codes stay "E".
    EXPECT_EQ(check.report()[0].notes, "");
    EXPECT_EQ(check.report()[2].notes, GetMessageText(1244) + "e");

    // A new code goes in front of the old ones.
    ASSERT_EQ(check.run(library.data1, {true, true, "L", Action::None, "", false}),
              Outcome::Finished);
    // With Action::None and no problem code, the E rows stay untouched; L is prepended, giving
    // "LK".
    EXPECT_EQ(allCodes(), QStringList({"LK", "LK", "E", "E", ""}));
}

TEST_F(DatabaseCheckFixture, ProblemBoxAsksBeforeEachDeletion)
{
    fiveSongs();
    DatabaseCheck check = makeCheck();
    boxes.answers = {MessageBoxes::Yes, MessageBoxes::No};
    // Answers are used in order: Yes to the missing s3 (its row is deleted), then No to the empty
    // s4 (its row is kept).
    ASSERT_EQ(check.run(library.data1, {true, true, "", Action::DeleteRow, "E", true}),
              Outcome::Finished);
    ASSERT_EQ(boxes.shown.size(), 2);
    const MessageBoxes::Box &box = boxes.shown[0];
    EXPECT_TRUE(box.text.endsWith("\r\n\r\n" + GetMessageText(1241))) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(path(2)));
    EXPECT_EQ(box.icon, MessageBoxes::Exclamation);
    EXPECT_EQ(box.buttons, MessageBoxes::YesNoCancel);
    EXPECT_EQ(box.defaultButton, MessageBoxes::No);
    EXPECT_TRUE(box.foreground);
    EXPECT_TRUE(boxes.shown[1].text.startsWith("Empty file: \r\n" + path(3)));
    // Status reports the path and the row position, here s3 as row 3 of 5.
    EXPECT_TRUE(status.contains(path(2) + "|3/5"));

    EXPECT_FALSE(exists(ids[2]));
    EXPECT_TRUE(exists(ids[3]));
    EXPECT_EQ(check.report()[0].notes, GetMessageText(1242));
    EXPECT_EQ(check.report()[1].notes, "");
    EXPECT_FALSE(sharedState().library.RecordsDeleted);

    // Cancel ends the walk there; with None every problem gets an OK box and nothing changes.
    boxes.shown.clear();
    boxes.answers = {MessageBoxes::Cancel};
    // s3 is gone, so there are 4 rows; Cancel at s4, now row 3, ends the walk at "3/4", and the
    // outcome is still Finished.
    ASSERT_EQ(check.run(library.data1, {true, true, "", Action::DeleteRow, "E", true}),
              Outcome::Finished);
    EXPECT_EQ(check.progressText(), "3/4");
    EXPECT_TRUE(exists(ids[3]));
    boxes.shown.clear();
    ASSERT_EQ(check.run(library.data1, {true, true, "", Action::None, "E", true}),
              Outcome::Finished);
    // Only s4 is left as a problem, and with Action::None it gets a plain OK box without question
    // 1241.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].buttons, MessageBoxes::Ok);
    EXPECT_FALSE(boxes.shown[0].text.contains(GetMessageText(1241)));
    EXPECT_TRUE(exists(ids[3]));
}

TEST_F(DatabaseCheckFixture, FileActionsTrashOrBackUpAndDeleteTheRow)
{
    fiveSongs();
    DatabaseCheck check = makeCheck();
    // Only the empty s4 has a file to trash; the missing s3 loses just its row, and report[1] is
    // s4 with note 1243.
    ASSERT_EQ(check.run(library.data1, {true, true, "", Action::TrashFile, "E", false}),
              Outcome::Finished);
    EXPECT_EQ(trashed(), QStringList{"s4.mid"});
    EXPECT_FALSE(exists(ids[2]));
    EXPECT_FALSE(exists(ids[3]));
    EXPECT_EQ(check.report()[1].notes, GetMessageText(1243));
    EXPECT_EQ(check.failedFiles(), 0);

    // The backup folder instead of the trash.
    const qint64 empty = addSong("Empty", "Red", songFile("s6.mid", QByteArray()));
    showAll();
    // With BackupFile, s6 is moved into Backups/Songs/DB_songs under the app folder, and its row
    // is deleted.
    ASSERT_EQ(check.run(library.data1, {true, true, "", Action::BackupFile, "E", false}),
              Outcome::Finished);
    EXPECT_FALSE(exists(empty));
    EXPECT_TRUE(QFileInfo(home.appFolder() + "Backups/Songs/DB_songs/s6.mid").isFile());
    EXPECT_FALSE(QFile::exists(home.root() + "/songs/s6.mid"));
}

TEST_F(DatabaseCheckFixture, AFileThatCannotBeRemovedKeepsItsSongWithTheCode)
{
    fiveSongs();
    FailingSongFileActions failing;
    DatabaseCheck check = makeCheck(&failing);
    // In both passes the one existing problem file (s4) cannot be removed, so failedFiles is 1,
    // its row stays coded E and its note shows the code.
    for (Action action : {Action::TrashFile, Action::BackupFile}) {
        ASSERT_EQ(check.run(library.data1, {true, true, "", action, "E", false}),
                  Outcome::Finished);
        EXPECT_EQ(check.failedFiles(), 1);
        EXPECT_TRUE(exists(ids[3]));
        EXPECT_EQ(codes(ids[3]).toString(), "E");
        EXPECT_EQ(check.report().back().notes, GetMessageText(1244) + "E");
    }
    EXPECT_FALSE(exists(ids[2]));       // missing: only its row went
    EXPECT_TRUE(boxes.shown.isEmpty()); // the summary is the window's

    boxes.answers = {MessageBoxes::Yes, MessageBoxes::AnswerOk};
    // Yes answers the deletion question for s4; the second box tells that the file could not be
    // deleted and that the code is set instead.
    ASSERT_EQ(check.run(library.data1, {true, true, "", Action::TrashFile, "E", true}),
              Outcome::Finished);
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[1].text, "Cannot delete file!\r\n" + path(3) +
                                       "\r\nNow set 'Codes' to 'E' and not delete it from DB.");
}

TEST_F(DatabaseCheckFixture, OffersTheBackupCopyOfAMissingFileOnlyWhereItCanGoBack)
{
    fiveSongs();
    touch("app/Backups/Songs/DB_songs/s3.mid", "backup bytes");
    DatabaseCheck check = makeCheck();
    boxes.answers = {MessageBoxes::Yes};
    // With a backup copy of the missing s3, a Yes/No box offers a restore; Yes copies it back,
    // leaves Codes NULL and notes "Restored!".
    ASSERT_EQ(check.run(library.data1, {true, true, "", Action::SetCodes, "E", false}),
              Outcome::Finished);
    ASSERT_GE(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "Midi file not found!\r\n" + path(2) +
                                       "\r\nDo you want restore it from backup folder ?");
    EXPECT_EQ(boxes.shown[0].buttons, MessageBoxes::YesNo);
    QFile restored(path(2));
    ASSERT_TRUE(restored.open(QIODevice::ReadOnly));
    EXPECT_EQ(restored.readAll(), "backup bytes");
    EXPECT_TRUE(codes(ids[2]).isNull());
    EXPECT_EQ(check.report()[0].notes, "Restored!");

    // A relative path or a folder that is gone: no question, handled as missing.
    const qint64 relative = addSong("Rel", "", "songs/s3b.mid");
    const qint64 gone = addSong("Gone", "", home.root() + "/nowhere/s3b.mid");
    touch("app/Backups/Songs/DB_songs/s3b.mid", "backup bytes");
    showAll();
    boxes.shown.clear();
    ASSERT_EQ(check.run(library.data1, {true, true, "", Action::SetCodes, "E", false}),
              Outcome::Finished);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(codes(relative).toString(), "E");
    EXPECT_EQ(codes(gone).toString(), "E");
    EXPECT_FALSE(QDir(home.root() + "/nowhere").exists());
}

TEST_F(DatabaseCheckFixture, BreakStopsAfterTheRowInHand)
{
    fiveSongs();
    DatabaseCheck check = makeCheck();
    // Two yields a row: before it and after it; the fifth opens the third row.
    onYield = [&check](int n) {
        if (n == 5)
            check.requestBreak();
    };
    // Yield 5 is the one before row 3, so row 3 is still finished before the walk stops, and the
    // first three rows keep their codes.
    EXPECT_EQ(check.run(library.data1, {true, true, "K", Action::SetCodes, "E", false}),
              Outcome::BrokenOff);
    EXPECT_EQ(check.progressText(), "3/5");
    EXPECT_EQ(allCodes(), QStringList({"K", "K", "E", "", ""})); // committed on the way out
}

TEST_F(DatabaseCheckFixture, EdgesOfTheRows)
{
    showAll();
    DatabaseCheck check = makeCheck();
    // With no rows the walk finishes at "0/0" without any box.
    EXPECT_EQ(check.run(library.data1, {}), Outcome::Finished);
    EXPECT_EQ(check.progressText(), "0/0");
    EXPECT_TRUE(boxes.shown.isEmpty());

    // A Null MidiFile is a missing file, never read and never offered a restore.
    fiveSongs();
    const qint64 nullFile = addSong("Null", "", QString());
    connect()->exec("UPDATE [All Songs] SET MidiFile = NULL WHERE ID = ?", {nullFile});
    showAll();
    EXPECT_EQ(check.run(library.data1, {true, true, "", Action::SetCodes, "E", false}),
              Outcome::Finished);
    // Problem songs are s3, s4 and the NULL row; read.size() of 5 shows that the NULL row was
    // never passed to the reader.
    EXPECT_EQ(check.problemSongs(), 3);
    EXPECT_EQ(codes(nullFile).toString(), "E");
    EXPECT_EQ(read.size(), 5);

    // This source lacks the columns the walk needs, so the run fails with one "Error on DB:" box
    // before any file is read.
    ASSERT_FALSE(library.setRecordSource("SELECT ID, Name FROM [All Songs]"));
    read.clear();
    EXPECT_EQ(check.run(library.data1, {}), Outcome::Failed);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.startsWith("Error on DB:"));
    EXPECT_TRUE(read.isEmpty());
}

TEST_F(DatabaseCheckFixture, AReadOnlyDatabaseStopsTheWalkWithOneError)
{
    fiveSongs();
    library.data1.close();
    const ReadOnlyFile readOnly(sharedState().library.DatabaseName);
    if (!readOnly.active())
        GTEST_SKIP() << "the file system cannot make the database read-only";
    showAll();
    DatabaseCheck check = makeCheck();
    // The first write fails, so the walk stops after one row with a single box, and no codes are
    // stored.
    EXPECT_EQ(check.run(library.data1, {true, true, "K", Action::SetCodes, "E", false}),
              Outcome::BrokenOff);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.startsWith("Error on DB:"));
    EXPECT_EQ(check.processed(), 1);
    library.data1.close();
    EXPECT_EQ(allCodes(), QStringList(5, QString()));
}

// A song on a server that stops answering holds the walk no longer than its read would (it is
// looked at once, its read and its check for a missing file carry that look on), and is a
// problem song but not a missing one: its row is never treated as a song whose file has gone.
TEST_F(DatabaseCheckFixture, ASongOnAStalledServerIsNotTakenForAMissingOne)
{
    MountTableFile mounts(MountTableFile::withNetworkFolder());
    StalledFolder stalled("/mnt/nas/");
    // 50 is the read time limit that the stalled song waits out once.
    ReadTimeLimit limit(50);
    ids = {addSong("Far", "Band", "/mnt/nas/far.kar"),
           addSong("Near", "Band", songFile("near.kar", lyricSong(400, 0)))};
    showAll();
    DatabaseCheck check = makeCheck();
    ASSERT_EQ(check.run(library.data1, {true, true, "", Action::SetCodes, "E", false}),
              Outcome::Finished);

    EXPECT_FALSE(stalled.answered());
    EXPECT_EQ(stalled.asked(), 1) << "one wait of the read time limit";
    EXPECT_EQ(check.lyricSongs(), 1);
    ASSERT_EQ(check.report().size(), 1u);
    EXPECT_EQ(check.report()[0].id, ids[0]);
    EXPECT_NE(check.report()[0].error, 0);
    // The stalled song counts as a problem with an error, but that error is not MissingFileError.
    EXPECT_NE(check.report()[0].error, DatabaseCheck::MissingFileError);
}

TEST_F(DatabaseCheckFixture, GoRefusesABlankCode)
{
    fiveSongs();
    auto window = openWindow();
    // Action option 1 with a blank code is refused: one beep, status 933, and focus on the code
    // box.
    window->frmAction->options[1]->setChecked(true);
    window->frmAction->code->setText("  ");
    window->cmdWB_Click();
    EXPECT_EQ(beeper.count, 1);
    EXPECT_EQ(window->statusText(), GetMessageText(933));
    EXPECT_EQ(window->focusWidget(), window->frmAction->code);

    window->frmAction->options[0]->setChecked(true);
    window->frmError->options[1]->setChecked(true);
    window->frmError->code->clear();
    window->cmdWB_Click();
    EXPECT_EQ(beeper.count, 2);
    EXPECT_EQ(window->focusWidget(), window->frmError->code);
    // The refused clicks read no file and yield nothing; the grid still has its single starting
    // row.
    EXPECT_TRUE(read.isEmpty());
    EXPECT_EQ(yields, 0);
    EXPECT_EQ(window->grdLyr->rowCount(), 1);

    // Choosing problem options 2, 3 or 4 turns chkError on; option 1 leaves it off.
    for (int option : {2, 3, 4}) {
        window->chkError->setChecked(false);
        window->frmError->options[option]->click();
        EXPECT_TRUE(window->chkError->isChecked()) << option;
    }
    window->chkError->setChecked(false);
    window->frmError->options[1]->click();
    EXPECT_FALSE(window->chkError->isChecked());
}

TEST_F(DatabaseCheckFixture, WindowShowsCountsReportAndProgress)
{
    fiveSongs();
    auto window = openWindow();
    window->cmdWB_Click();
    EXPECT_EQ(window->lblLyr->text(), GetMessageText(1245) + "2");
    EXPECT_EQ(window->lblError->text(), GetMessageText(1246) + "2");
    // A count-only run leaves the grid at one blank row, while the labels show both counts and the
    // progress bar sits at its maximum.
    EXPECT_EQ(window->grdLyr->rowCount(), 1);
    EXPECT_EQ(cell(*window, 0, 1), "");
    EXPECT_EQ(window->statusText(), GetMessageText(1020));
    EXPECT_EQ(window->progressText(), "5/5");
    EXPECT_EQ(window->progress->value(), window->progress->maximum());
    EXPECT_TRUE(window->cmdWB->isEnabled());
    EXPECT_TRUE(window->frmError->isEnabled());

    window->frmAction->options[1]->setChecked(true);
    window->frmError->options[1]->setChecked(true);
    window->chkError->setChecked(false);
    window->cmdWB_Click();
    ASSERT_EQ(window->grdLyr->rowCount(), 4);
    // Grid columns: 1 is the report number, 2 the row ID, 3 and 4 the two counts (both 0 for the
    // empty s4), 5 the song and 6 the notes.
    EXPECT_EQ(cell(*window, 3, 1), "4");
    EXPECT_EQ(cell(*window, 3, 2), QString::number(ids[3]));
    EXPECT_EQ(cell(*window, 3, 3), "0");
    EXPECT_EQ(cell(*window, 3, 4), "0");
    EXPECT_EQ(cell(*window, 3, 5), "Empty - Red");
    // The lyric note carries K, though the code box was not set in this test.
    EXPECT_EQ(cell(*window, 0, 6), GetMessageText(1244) + "K  ");
}

TEST_F(DatabaseCheckFixture, WindowSumsUpFilesThatCouldNotBeRemoved)
{
    fiveSongs();
    FailingSongFileActions failing;
    auto window = openWindow(&failing);
    // Problem option 3 with failing file actions produces one summary box counting the files that
    // could not be moved or deleted.
    window->frmError->options[3]->click();
    window->chkError->setChecked(false);
    window->cmdWB_Click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "Cannot delete or move 1 files!\r\nSet 'Codes' to 'E' !!");
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Exclamation);
}

TEST_F(DatabaseCheckFixture, WindowBreakAndClose)
{
    fiveSongs();
    auto window = openWindow();
    window->frmError->options[1]->setChecked(true);
    window->chkError->setChecked(false);
    bool closedDuringWalk = true;
    // Closing at yield 2 must be refused while the walk runs; the break at yield 5 beeps once and
    // leaves no box.
    onYield = [&](int n) {
        if (n == 2)
            closedDuringWalk = window->close();
        if (n == 5)
            window->cmdBreak->click();
    };
    window->cmdWB_Click();
    EXPECT_FALSE(closedDuringWalk);
    EXPECT_EQ(beeper.count, 1);
    EXPECT_EQ(window->statusText(), GetMessageText(1020));
    EXPECT_EQ(window->grdLyr->rowCount(), 1); // s3, the third row, was the last one
    EXPECT_TRUE(window->cmdWB->isEnabled());
    EXPECT_TRUE(window->cmdBreak->isHidden());
    EXPECT_TRUE(boxes.shown.isEmpty());
    // The library is not reopened during the walk; closing the window with Escape reopens it once.
    EXPECT_EQ(library.reopened, 0);

    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &esc);
    EXPECT_TRUE(window->isClosed());
    EXPECT_EQ(library.reopened, 1);
}
