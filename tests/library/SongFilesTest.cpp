/*
 * Tests the library window's work on song files: adding a folder's files to the database, deleting
 * song files to the trash along with their grid rows, numbered backups and restores, compacting a
 * database file, and printing the selected songs. Each SongFiles test loads the window through
 * settings written to the ini file, drives LibraryWindowServices, and reads the outcome from the
 * fakes, the database and the files under the temporary home. The fake message boxes answer with
 * boxes.next and record every box in boxes.shown, so tests clear that list between steps.
 * Compacting and PrintingSongs extend the fixture with database builders and a captured preview,
 * and one plain test runs only as a child process that a compacting test kills.
 */
#include "support/LibraryFixture.h"

#include "FakeLibraryDialogs.h"
#include "core/CoreState.h"
#include "core/MessageNumbers.h"
#include "core/Settings.h"
#include "core/ZelFunct.h"
#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "core/mainwindow/frmMain.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "library/DatabaseCompaction.h"
#include "library/DatabaseFile.h"
#include "library/LibraryWindowServices.h"
#include "library/RecordSource.h"
#include "library/SelectedSongsReport.h"
#include "library/SongBackups.h"
#include "library/SongFields.h"
#include "library/SongFileOps.h"
#include "library/SongRows.h"
#include "library/frmDataGrid.h"
#include "platform/IniFile.h"
#include "support/FakeBeeper.h"
#include "support/FakeMessageBoxes.h"
#include "support/fakes/FakeDbTools.h"
#include "support/fakes/FakeNeighbours.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTreeWidget>
#include <cerrno>
#include <sqlite3.h>

namespace {

// Reads the whole file, or returns an empty array when it cannot be opened, so a missing file
// never compares equal to contents such as "song".
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns the path it was given, so a call can both create a file and name it, as in write(folder
// + "a.kar").
QString write(const QString &path, const QByteArray &bytes = "song")
{
    return TempAppHome::writeFileAt(path, bytes);
}

} // namespace

// The library window with the core's frame and fakes of every other neighbour.
class SongFiles : public LibraryFixture {
protected:
    // The base fixture's SetUp runs first. The frame and the library services are then registered
    // as neighbours, so code that reaches its neighbours finds the real frame instead of a fake.
    // The frame's unique_ptr keeps the registered raw pointer valid for the whole test.
    void SetUp() override
    {
        LibraryFixture::SetUp();
        InitFileTypes();
        frame = std::make_unique<frmMain>();
        neighbours().frame = frame.get();
        neighbours().library = &library;
    }

    // Loads the window on the database `path` with the record source `sql`, in database mode
    // or in folder mode.
    void load(const QString &path, const QString &sql = "SELECT * FROM [All Songs]",
              bool databaseMode = true)
    {
        // Load reads the database, the record source and the mode from the settings file, so all
        // three are written before it runs. DBorFiles is 1 for database mode and 0 for folder
        // mode.
        IniFile ini(AppFolder::settingsFile());
        ini.writeString("DATABASE", "CurDB", path);
        ini.writeString("DATABASE", "RecordSource", sql);
        ini.writeInt("DATABASE", "DBorFiles", databaseMode ? 1 : 0);
        library.frmDataGrid_Load();
        // The fake dialogs go onto the window that the load just created.
        window().setDialogs(&dialogs);
    }
    frmDataGrid &window() { return *library.window(); }
    SongTableModel &grid() { return window().Data1().model(); }
    // Collects one field of each row the grid counts right now. While the grid is still counting,
    // this may be only its first pages.
    QStringList gridColumn(SongField field)
    {
        QStringList out;
        for (int r = 0; r < grid().rowCount(); ++r)
            out << grid().fieldText(r, field);
        return out;
    }
    // The row is 0-based, unlike the 1-based list items of showFolder.
    void selectGridRow(int row)
    {
        QTableView *view = window().grdDataGrid;
        view->setCurrentIndex(view->model()->index(row, 0));
    }
    // Shows `folder` in the file list and selects the items (1-based), `current` last.
    void showFolder(const QString &folder, QList<int> selected = {}, int current = 0)
    {
        // FillFileList lists the folder held in the shared CurrentFolder, so that is set first.
        sharedState().library.CurrentFolder = folder;
        window().FillFileList();
        QTreeWidget *list = window().ListView1;
        list->clearSelection();
        if (current)
            list->setCurrentItem(list->topLevelItem(current - 1));
        // Making an item current can also select it, so the selection is cleared again. For
        // example, showFolder(f, {2, 3, 4}, 2) leaves item 2 current and items 2, 3 and 4
        // selected. A current of 0 sets no current item.
        list->clearSelection();
        for (int i : selected)
            list->topLevelItem(i - 1)->setSelected(true);
    }
    QStringList listedNames()
    {
        QStringList out;
        for (int i = 0; i < window().ListView1->topLevelItemCount(); ++i)
            out << window().ListView1->topLevelItem(i)->text(0);
        return out;
    }
    // Returns 1-based positions, the same numbering showFolder takes.
    QList<int> selectedItems()
    {
        QList<int> out;
        for (int i = 0; i < window().ListView1->topLevelItemCount(); ++i) {
            if (window().ListView1->topLevelItem(i)->isSelected())
                out << i + 1;
        }
        return out;
    }
    // The trash's files folder under the temporary home, in the freedesktop layout, where a
    // deleted song is expected to end up.
    QString trashFolder() const { return home.root() + "/home/.local/share/Trash/files/"; }
    QStringList boxTexts() const
    {
        QStringList out;
        for (const auto &b : boxes.shown)
            out << b.text;
        return out;
    }

    // boxes answers and records message boxes. beeper counts beeps. fakes logs which neighbour
    // windows were started. dialogs answers file dialogs and records each request.
    FakeMessageBoxes boxes;
    FakeBeeper beeper;
    FakeNeighbours fakes;
    FakeLibraryDialogs dialogs;
    std::unique_ptr<frmMain> frame;
    LibraryWindowServices library{Settings::instance().display};
};

// ---- adding ----

TEST_F(SongFiles, AddingReportsAddedExistingAndSkippedFilesAndShowsTheNewSong)
{
    // The two folder levels above the song are used as category and author: "Pop Dance" stays as
    // it is and "the blue band" comes back capitalised as "The Blue Band".
    const QString folder = home.root() + "/Pop Dance/the blue band/";
    const QString song = write(folder + "my.song.kar");
    const QString old = write(folder + "old.mid");
    write(folder + "pack.zip");
    const QString db = makeDatabase("songs.zdb", {{"Old", "X", 0, "", old}});
    // Folder mode, so the file list shows the folder and the selection there is what gets added.
    load(db, "SELECT * FROM [All Songs]", false);
    showFolder(folder, {1, 2, 3});
    ASSERT_EQ(listedNames().size(), 3);

    library.AddFilesToDB();

    // The summary carries one count per kind, each 1 here: my.song.kar added, old.mid already
    // stored, and pack.zip not taken as a song.
    ASSERT_EQ(boxes.shown.size(), 1) << "no 845 box for the path already stored";
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(1087) + "1" + GetMessageText(1088) + "\r\n1" +
                                       GetMessageText(1089) + "\r\n1" + GetMessageText(1090));
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Information);
    ResultTable rows;
    // The connection calls return a failure value that is false on success, hence ASSERT_FALSE
    // around them.
    ASSERT_FALSE(open(db)->connection().query(
        "SELECT Transpose, Name, Author, Category, MidiFile FROM [All Songs] WHERE MidiFile = ?",
        {song}, rows));
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.text(0, 0), "0");
    // "my.song.kar" becomes "my" because the name is cut at the first dot.
    EXPECT_EQ(rows.text(0, 1), "my") << "the name ends at the first dot";
    EXPECT_EQ(rows.text(0, 2), "The Blue Band");
    EXPECT_EQ(rows.text(0, 3), "Pop Dance");
    EXPECT_TRUE(gridColumn(SongField::Midifile).contains(song)) << "the grid was read again";
}

// addSongFiles is called directly on a connection, with no window loaded, so its counts and boxes
// can be checked per file.
TEST_F(SongFiles, AddingCutsLongFolderNamesAndARefusedRowFailsAlone)
{
    const QString db = makeDatabase("songs.zdb");
    auto songs = open(db);
    // The trigger aborts only the insert of a song named "bad", so one row fails while the rows
    // around it still go in.
    ASSERT_FALSE(songs->connection().exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON [All Songs] WHEN NEW.Name = 'bad' "
        "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    const QString category(25, 'c'), author(40, 'a');
    const QString folder = home.root() + "/" + category + "/" + author + "/";
    // vanished.kar is never written, so it fails on the file itself and not on the database.
    const QStringList paths = {write(folder + "a.kar"), write(folder + "bad.kar"),
                               folder + "vanished.kar", write(folder + "c.mid")};

    AddedSongFiles result;
    addSongFiles(songs->connection(), paths, folder, result);

    EXPECT_EQ(result.added, 2);
    EXPECT_EQ(result.notAdded, 2);
    ASSERT_EQ(boxes.shown.size(), 2);
    const auto &box = boxes.shown[0];
    // Each failure gets its own box: message 845, the quoted path, "\r\r", then the error. For the
    // trigger, the error ends with the trigger's message after two spaces.
    EXPECT_TRUE(box.text.startsWith(GetMessageText(845) + "'" + paths[1] + "'\r\r"));
    EXPECT_TRUE(box.text.endsWith("  refused by the test")) << box.text.toStdString();
    EXPECT_EQ(box.icon, MessageBoxes::Exclamation);
    EXPECT_TRUE(boxes.shown[1].text.startsWith(GetMessageText(845) + "'" + paths[2] + "'\r\r" +
                                               QString::number(ENOENT) + "  "))
        << "a vanished file is named with its error";
    ResultTable rows;
    ASSERT_FALSE(songs->connection().query(
        "SELECT Author, Category, Name FROM [All Songs] ORDER BY Name", {}, rows));
    ASSERT_EQ(rows.rowCount(), 2);
    // The 40-letter author is cut to 30 characters and gets a capital first letter ("A" plus 29
    // "a"). The 25-letter category is cut to 20.
    EXPECT_EQ(rows.text(0, 0), "A" + QString(29, 'a'));
    EXPECT_EQ(rows.text(0, 1), QString(20, 'c'));
    EXPECT_EQ(rows.text(1, 2), "c");
}

// ---- deleting ----

TEST_F(SongFiles, DeletingARowsFileAsksNamingItAndRemovesTheRowOnlyWhenTheFileIsGone)
{
    // Three rows: a real file, a folder named like a song, and a path with no file behind it.
    const QString song = write(home.root() + "/songs/hit.kar");
    const QString folder = home.root() + "/songs/folder.kar";
    QDir().mkpath(folder);
    const QString missing = home.root() + "/songs/gone.kar";
    const QString db = makeDatabase(
        "songs.zdb",
        {{"Hit", "", 0, "", song}, {"Folder", "", 0, "", folder}, {"Gone", "", 0, "", missing}});
    load(db, "SELECT * FROM [All Songs] ORDER BY Name");
    // Ordered by name, so Hit is row 2, Folder row 0 and Gone row 1, as the later selectGridRow
    // calls expect.
    ASSERT_EQ(gridColumn(SongField::Name), QStringList({"Folder", "Gone", "Hit"}));

    // No keeps both.
    selectGridRow(2);
    // No answers the question, which names the file. The beep comes with the question, and both
    // the file and the row stay.
    boxes.next = MessageBoxes::No;
    // The second argument is true for a grid row here and false for file-list selections in the
    // listed-files test.
    library.DeleteSongs(song, true);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.contains(song));
    EXPECT_EQ(beeper.count, 1);
    EXPECT_TRUE(QFile::exists(song));
    EXPECT_EQ(grid().rowCount(), 3);

    // A trash that fails keeps both.
    library.songFileOps().setTrash([](const QString &, bool, bool) { return 5L; });
    boxes.next = MessageBoxes::Yes;
    library.DeleteSongs(song, true);
    EXPECT_TRUE(QFile::exists(song));
    EXPECT_EQ(grid().rowCount(), 3);
    // Puts the real trash function back for the steps below.
    library.songFileOps().setTrash(
        [](const QString &p, bool c, bool s) { return DeleteFileToBin(p, c, s); });

    // Yes: the file is in the trash, the row gone, and no question about the row.
    boxes.shown.clear();
    library.DeleteSongs(song, true);
    // The only box is the question about the file. Once the file is trashed, the row goes without
    // a second question.
    EXPECT_EQ(boxes.shown.size(), 1);
    EXPECT_FALSE(QFile::exists(song));
    // The trashed file keeps its name and its contents in the trash folder.
    EXPECT_EQ(bytesOf(trashFolder() + "hit.kar"), "song");
    EXPECT_EQ(gridColumn(SongField::Name), QStringList({"Folder", "Gone"}));
    EXPECT_FALSE(sharedState().library.RecordsDeleted);

    // A folder is refused.
    boxes.shown.clear();
    selectGridRow(0);
    // A folder is refused with its own message, formatted with the path, before anything is
    // trashed or removed.
    library.DeleteSongs(folder, true);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(MessageNumber::SongFileIsFolder).arg(folder));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(grid().rowCount(), 2);

    // A file already missing: Yes removes the row.
    boxes.shown.clear();
    selectGridRow(1);
    // boxes.next is still Yes, so the question about the missing file is answered Yes and its row
    // is removed.
    library.DeleteSongs(missing, true);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.contains(missing));
    EXPECT_EQ(gridColumn(SongField::Name), QStringList({"Folder"}));
    qint64 stored = 0;
    // Counting the stored rows shows the deletion reached the database, not just the grid.
    ASSERT_FALSE(open(db)->countSource("All Songs", stored));
    EXPECT_EQ(stored, 1);
}

// The row is found by its song also when the grid, read again meanwhile, has counted only its
// first page.
TEST_F(SongFiles, DeletingTheSongOfARowBeyondTheFirstPageRemovesItsRowWhileTheGridIsCounting)
{
    // The target row lies past the first page: 100 rows into the second page of 2 × PageSize + 50
    // songs.
    const int songs = SongRows::PageSize * 2 + 50;
    const int row = SongRows::PageSize + 100;
    const QString song = write(home.root() + "/songs/late.kar");
    const QString db = makeDatabase("songs.zdb");
    {
        auto connection = open(db);
        ASSERT_FALSE(connection->connection().begin());
        for (int i = 0; i < songs; ++i)
            ASSERT_FALSE(connection->connection().exec(
                "INSERT INTO [All Songs] (Name, MidiFile) VALUES (?, ?)",
                {QString("Song %1").arg(i), i == row ? song : QString("/s/%1.kar").arg(i)}));
        ASSERT_FALSE(connection->connection().commit());
    }
    load(db, "SELECT * FROM [All Songs] ORDER BY ID");
    // Waits up to 60 seconds for the grid to count every page, so the row can be selected and
    // checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grid().rowsPending(); }, 60000));
    selectGridRow(row);
    ASSERT_EQ(grid().fieldText(row, SongField::Midifile), song);
    // The trash step reopens the record source, so at the moment the file goes, the grid has
    // counted only its first page again and the row must be found by its song.
    library.songFileOps().setTrash([this](const QString &p, bool c, bool s) {
        window().OpenRecordSource();
        EXPECT_TRUE(grid().rowsPending());
        return DeleteFileToBin(p, c, s);
    });
    boxes.next = MessageBoxes::Yes;

    library.DeleteSongs(song, true);

    EXPECT_FALSE(QFile::exists(song));
    qint64 stored = 0;
    ASSERT_FALSE(open(db)->countSource("All Songs", stored));
    EXPECT_EQ(stored, songs - 1);
    EXPECT_EQ(grid().rowCount(), songs - 1);
    // Rows are ordered by ID and named "Song i" in insert order, so after the removal the same
    // index shows the next song, row + 1.
    EXPECT_EQ(grid().fieldText(row, SongField::Name), QString("Song %1").arg(row + 1));
}

TEST_F(SongFiles, DeletingListedFilesRefillsTheListAndSelectsTheRememberedPlace)
{
    const QString folder = home.root() + "/songs/";
    // Each case gives the selected items and the current item (both 1-based), the names left after
    // deleting, and the selection after the refill.
    const struct {
        QList<int> selected;
        int current;
        QStringList left;
        QList<int> selectedAfter;
    } cases[] = {
        {{2, 3, 4}, 2, {"1.kar", "5.kar"}, {2}},
        {{3, 4, 5}, 5, {"1.kar", "2.kar"}, {2}}, // remembered index past the end: the last
        {{1, 2, 3, 4, 5}, 1, {}, {}},
    };
    load(makeDatabase("songs.zdb"), "SELECT * FROM [All Songs]", false);
    boxes.next = MessageBoxes::Yes;
    // Each round rebuilds the same five files, since the round before trashed some of them.
    for (const auto &c : cases) {
        QDir(folder).removeRecursively();
        for (int i = 1; i <= 5; ++i)
            write(folder + QString::number(i) + ".kar");
        showFolder(folder, c.selected, c.current);
        ASSERT_EQ(listedNames().size(), 5);
        boxes.shown.clear();
        // Fills the core's SelectedSongList from the file list's selection. DeleteSongs then takes
        // that whole list.
        CollectSelectedSongs(false, false);

        library.DeleteSongs(coreState().SelectedSongList, false);

        ASSERT_EQ(boxes.shown.size(), 1) << "one question for the selection";
        EXPECT_EQ(listedNames(), c.left);
        EXPECT_EQ(selectedItems(), c.selectedAfter);
    }
    // 3.kar is deleted in every case, so it must be in the trash.
    EXPECT_TRUE(QFile::exists(trashFolder() + "3.kar"));
}

// ---- backups ----

TEST_F(SongFiles, BackupsAreNumberedInTheDatabasesFolderAndRestoredOnlyOntoAFreePath)
{
    const QString songs = home.root() + "/songs/";
    // With this database name, backups go to Backups/Songs/DB_Songs/ under the app folder.
    sharedState().library.DatabaseName = home.root() + "/dbs/Songs.zdb";
    const QString folder = home.appFolder() + "Backups/Songs/DB_Songs/";

    const QString intro = write(songs + "Intro", "intro");
    // The second argument false copies and true moves, and 0 means success. The first backup keeps
    // the bare name "Intro" and the second becomes "Intro-001".
    EXPECT_EQ(MoveSongToBackup(intro, false), 0);
    EXPECT_EQ(MoveSongToBackup(intro, true), 0);
    EXPECT_EQ(bytesOf(folder + "Intro"), "intro");
    EXPECT_EQ(bytesOf(folder + "Intro-001"), "intro");
    EXPECT_FALSE(QFile::exists(intro)) << "a move removes the source";

    const QString percent = write(songs + "100%1 %2.kar", "percent");
    // Names with %1 and %2 must come through unchanged. The number goes before the extension:
    // "100%1 %2-001.kar".
    EXPECT_EQ(MoveSongToBackup(percent, false), 0);
    EXPECT_EQ(MoveSongToBackup(percent, false), 0);
    EXPECT_EQ(bytesOf(folder + "100%1 %2-001.kar"), "percent") << "the name is kept as it is";

    write(folder + "Hit.mid");
    // Fills Hit.mid and Hit-001.mid through Hit-999.mid, all three-digit numbers, so the next
    // backup has to use four digits: Hit-1000.mid.
    for (int i = 1; i <= 999; ++i)
        write(folder + QString("Hit-%1.mid").arg(i, 3, 10, QChar('0')));
    const QString hit = write(songs + "Hit.mid", "hit");
    EXPECT_EQ(MoveSongToBackup(hit, false), 0);
    EXPECT_EQ(bytesOf(folder + "Hit-1000.mid"), "hit");
    EXPECT_TRUE(QFile::exists(hit)) << "a copy keeps the source";

    // The third argument names the backup. Only its file name counts, so "../x.mid" lands in the
    // database's folder and not one level up.
    EXPECT_EQ(MoveSongToBackup(hit, false, "../x.mid"), 0);
    EXPECT_EQ(bytesOf(folder + "x.mid"), "hit");
    EXPECT_FALSE(QFile::exists(home.appFolder() + "Backups/Songs/x.mid"));

    // With no database name, backups go straight into Backups/Songs/.
    sharedState().library.DatabaseName.clear();
    EXPECT_EQ(MoveSongToBackup(hit, false), 0);
    EXPECT_EQ(bytesOf(home.appFolder() + "Backups/Songs/Hit.mid"), "hit");

    // A backup only in Backups/Songs/ is found for the database too.
    sharedState().library.DatabaseName = home.root() + "/dbs/Songs.zdb";
    const QString restored = songs + "sub/Hit.mid";
    QDir().mkpath(songs + "sub");
    // With false, it returns true because a backup exists, yet writes nothing to the target path.
    EXPECT_TRUE(RestoreSongFromBackup(restored, false));
    EXPECT_FALSE(QFile::exists(restored));
    // Removing the database folder's Hit.mid leaves the copies in Backups/Songs/, which a restore
    // for this database still finds.
    QFile::remove(folder + "Hit.mid");
    EXPECT_TRUE(RestoreSongFromBackup(restored, true));
    EXPECT_EQ(bytesOf(restored), "hit");
    // No backup of that name anywhere, so false.
    EXPECT_FALSE(RestoreSongFromBackup(songs + "Nothing.mid", false));
}

TEST_F(SongFiles, RestoringLeavesTheUsersFilesBesideTheSongAlone)
{
    const QString songs = home.root() + "/songs/";
    sharedState().library.DatabaseName.clear();
    // No database name, so the backup is looked for in Backups/Songs/ only.
    write(home.appFolder() + "Backups/Songs/Hit.mid", "backup");
    // Files the user may keep under the names a fixed work file would take.
    const QStringList mine{songs + ".Hit.mid.restoring", songs + ".Hit.mid.part"};
    for (const QString &path : mine)
        write(path, "mine");

    ASSERT_TRUE(RestoreSongFromBackup(songs + "Hit.mid", true));
    EXPECT_EQ(bytesOf(songs + "Hit.mid"), "backup");
    for (const QString &path : mine)
        EXPECT_EQ(bytesOf(path), "mine") << path.toStdString();
    // Hit.mid plus the two user files, hidden ones counted, means the restore left no work file of
    // its own.
    EXPECT_EQ(QDir(songs).entryList(QDir::Files | QDir::Hidden).size(), 3) << "no work file left";
}

// ---- compacting ----

class Compacting : public SongFiles {
protected:
    // A song database of 1,000 songs of which 600 were deleted.
    QString shrunkDatabase(const QString &name)
    {
        // The inserts run in one transaction. Each name is padded with 200 characters so that
        // deleting 600 rows frees enough pages for the file to shrink. Deleting IDs above 400
        // keeps 400 rows, which the tests count by Author = 'Me'.
        const QString path = makeDatabase(name);
        auto db = open(path);
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_FALSE(db->connection().begin());
        for (int i = 0; i < 1000; ++i)
            EXPECT_FALSE(db->connection().exec(
                "INSERT INTO [All Songs] (Name, Author, MidiFile) VALUES (?, ?, ?)",
                {QString("Song %1 ").arg(i) + QString(200, 'x'), "Me",
                 QString("/s/%1.kar").arg(i)}));
        EXPECT_FALSE(db->connection().commit());
        EXPECT_FALSE(db->connection().exec("DELETE FROM [All Songs] WHERE ID > 400"));
        return path;
    }
    QStringList folderEntries()
    {
        // Lists the app folder's files, hidden ones included, so work files of a compaction show
        // up as extra entries.
        return QDir(home.appFolder()).entryList(QDir::Files | QDir::Hidden);
    }
};

TEST_F(Compacting, TheOpenDatabaseOrALinkToItIsInUseAndOnlyZdbFilesAreTaken)
{
    const QString db = makeDatabase("songs.zdb");
    load(db);
    const QString link = home.root() + "/link.zdb";
    // The link is a second path to the open database. Following it must still lead to the "in use"
    // refusal.
    ASSERT_TRUE(QFile::link(db, link));
    const QByteArray before = bytesOf(db);
    for (const QString &chosen : {db, link}) {
        boxes.shown.clear();
        dialogs.openAnswer = chosen;
        library.CompactDatabaseFile();
        ASSERT_EQ(boxes.shown.size(), 1);
        // The box is the same for the database and its link, each named by the path chosen, with
        // no icon.
        EXPECT_EQ(boxes.shown[0].text, "Database " + chosen + "\rin use!!");
        EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::NoIcon);
    }
    EXPECT_EQ(bytesOf(db), before);
    // The last file-dialog request shows that compacting asks for a file under title 1152 and
    // filters on .zdb files.
    EXPECT_EQ(dialogs.requests.last().title, GetMessageText(1152));
    EXPECT_EQ(dialogs.requests.last().filter, "Zelvio song database (*.zdb)");

    boxes.shown.clear();
    // A file without the .zdb extension is refused with message 1138.
    dialogs.openAnswer = write(home.root() + "/notes.txt");
    library.CompactDatabaseFile();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(1138));
}

TEST_F(Compacting, AnotherDatabaseShrinksAndKeepsItsRows)
{
    load(makeDatabase("songs.zdb"));
    const QString other = shrunkDatabase("other.zdb");
    const qint64 before = QFileInfo(other).size();
    dialogs.openAnswer = other;
    const QStringList entries = folderEntries();
    int steps = 0;
    // Counts calls of the progress hook, which is how the test sees that the progress window was
    // fed.
    library.databaseCompaction().onProgress = [&](QProgressDialog &) { ++steps; };

    library.CompactDatabaseFile();

    EXPECT_TRUE(boxes.shown.isEmpty()) << boxTexts().join("|").toStdString();
    EXPECT_GT(steps, 0) << "the progress window was fed";
    EXPECT_LT(QFileInfo(other).size(), before);
    auto db = open(other);
    QVariant verdict, count, names;
    ASSERT_FALSE(db->connection().scalar("PRAGMA integrity_check", {}, verdict));
    EXPECT_EQ(verdict.toString(), "ok");
    ASSERT_FALSE(
        db->connection().scalar("SELECT count(*) FROM [All Songs] WHERE Author = 'Me'", {}, count));
    EXPECT_EQ(count.toInt(), 400);
    // Compares the folder listing taken before the compaction, so any temporary copy must have
    // been removed.
    EXPECT_EQ(folderEntries(), entries) << "no work file left";
    // The busy cursor set during the compaction must be restored, leaving no override cursor.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Compacting, AFailedRenameOrCancelLeavesTheOriginalAndNoTemporaryFile)
{
    load(makeDatabase("songs.zdb"));
    const QString other = shrunkDatabase("other.zdb");
    const QByteArray before = bytesOf(other);
    const QStringList entries = folderEntries();
    dialogs.openAnswer = other;

    // The rename that would put the compacted copy in place fails with errno 28. The box joins
    // messages 1154 and 689 with the code and text, separated by "\r".
    window().databaseFile().setRenameFunction([](const QString &, const QString &, DbError &e) {
        e = {28, "No space left on device"};
        return false;
    });
    library.CompactDatabaseFile();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text,
              GetMessageText(1154) + "\r" + GetMessageText(689) + "28\rNo space left on device");
    EXPECT_EQ(bytesOf(other), before);
    EXPECT_EQ(folderEntries(), entries);

    boxes.shown.clear();
    // Cancelling from the first progress step stops the compaction, shows nothing and leaves the
    // file as it was.
    library.databaseCompaction().onProgress = [](QProgressDialog &progress) { progress.cancel(); };
    library.CompactDatabaseFile();
    EXPECT_TRUE(boxes.shown.isEmpty()) << "Cancel shows nothing";
    EXPECT_EQ(bytesOf(other), before);
    EXPECT_EQ(folderEntries(), entries);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A database that another program holds open in WAL mode, with rows still in its log.
TEST_F(Compacting, ADatabaseOpenInAnotherProgramInWalModeIsRefusedAndStaysWhole)
{
    load(makeDatabase("songs.zdb"));
    const QString other = shrunkDatabase("other.zdb");
    // A raw sqlite3 connection stands for the other program. It stays open until sqlite3_close
    // below.
    sqlite3 *holder = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(other).constData(), &holder, SQLITE_OPEN_READWRITE,
                              nullptr),
              SQLITE_OK);
    const auto run = [&](const char *sql) {
        return sqlite3_exec(holder, sql, nullptr, nullptr, nullptr);
    };
    // Turning off automatic checkpoints keeps the inserted row only in the -wal file, which the
    // size check confirms.
    ASSERT_EQ(run("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; "
                  "INSERT INTO [All Songs] (Name, Author) VALUES ('Late', 'Me')"),
              SQLITE_OK);
    ASSERT_GT(QFileInfo(other + "-wal").size(), 0);
    const QStringList entries = folderEntries();
    dialogs.openAnswer = other;

    library.CompactDatabaseFile();

    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(MessageNumber::DatabaseOpenElsewhere).arg(other));
    EXPECT_EQ(folderEntries(), entries);
    // Opens the database through SongDb and counts the 'Me' rows. Returns -1 when opening or a
    // query fails, and -2 when the integrity check is not "ok".
    const auto countRows = [](const QString &path) {
        DbError error;
        auto db = SongDb::open(path, error);
        QVariant verdict, count;
        if (!db || db->connection().scalar("PRAGMA integrity_check", {}, verdict) ||
            db->connection().scalar("SELECT count(*) FROM [All Songs] WHERE Author = 'Me'", {},
                                    count))
            return -1;
        return verdict.toString() == "ok" ? count.toInt() : -2;
    };
    // 400 rows plus "Late", which lives only in the log, show the refusal lost nothing.
    EXPECT_EQ(countRows(other), 401);
    // The other program can still write after the refusal.
    ASSERT_EQ(run("INSERT INTO [All Songs] (Name, Author) VALUES ('Later', 'Me')"), SQLITE_OK);
    // Closing the last connection to a WAL database checkpoints the log into the file and removes
    // it, so the next compaction is no longer refused.
    sqlite3_close(holder);

    // Once the other program has closed it, the database is compacted and keeps every row.
    boxes.shown.clear();
    library.CompactDatabaseFile();
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxTexts().join("|").toStdString();
    // 402 is 400 plus "Late" and "Later".
    EXPECT_EQ(countRows(other), 402);
    EXPECT_FALSE(QFile::exists(other + "-wal"));
}

// While a compaction copies the database, a second compaction of the same file (a command
// that came in while the progress window runs events) or another instance's start-up
// cleanup must leave its work file alone.
TEST_F(Compacting, WorkOnTheFileWhileItIsCompactedLeavesTheRunningCompactionAlone)
{
    // meanwhile runs during the first compaction's progress, and boxes are the texts that
    // meanwhile is expected to show.
    struct Case {
        const char *name;
        std::function<void()> meanwhile;
        QStringList boxes; // what the meanwhile shows
    };
    load(makeDatabase("songs.zdb"));
    const QString other = home.appFolder() + "other.zdb";
    dialogs.openAnswer = other;
    const Case cases[] = {
        {"a second compaction",
         [&] { library.CompactDatabaseFile(); },
         {GetMessageText(MessageNumber::DatabaseBeingCompacted).arg(other)}},
        {"another instance's start-up cleanup", [] { DatabaseFile::removeLeftoverWork(); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each round rebuilds other.zdb under the path held in `other`.
        ASSERT_EQ(shrunkDatabase("other.zdb"), other);
        const qint64 before = QFileInfo(other).size();
        const QStringList entries = folderEntries();
        boxes.shown.clear();
        QStringList workDuring, workAfter;
        library.databaseCompaction().onProgress = [&](QProgressDialog &) {
            // Runs only on the first progress call, snapshotting the folder before and after the
            // interference.
            if (!workDuring.isEmpty())
                return;
            workDuring = folderEntries();
            c.meanwhile();
            workAfter = folderEntries();
        };

        library.CompactDatabaseFile();

        ASSERT_GT(workDuring.size(), entries.size()) << "the first compaction had its work file";
        EXPECT_EQ(workAfter.join('|').toStdString(), workDuring.join('|').toStdString())
            << "and kept it";
        // A second compaction of the same file is refused with DatabaseBeingCompacted. The
        // start-up cleanup shows nothing.
        EXPECT_EQ(boxTexts().join('|').toStdString(), c.boxes.join('|').toStdString());
        EXPECT_LT(QFileInfo(other).size(), before) << "the first compaction ended";
        auto db = open(other);
        QVariant verdict, count;
        ASSERT_FALSE(db->connection().scalar("PRAGMA integrity_check", {}, verdict));
        EXPECT_EQ(verdict.toString(), "ok");
        ASSERT_FALSE(db->connection().scalar("SELECT count(*) FROM [All Songs] WHERE Author = 'Me'",
                                             {}, count));
        EXPECT_EQ(count.toInt(), 400);
        // Closes the check's connection so the listing below is taken with no connection open.
        db.reset();
        EXPECT_EQ(folderEntries(), entries) << "no work file left";
    }
}

// Run by the test below in a child process, which it kills while the compaction works.
TEST(CompactionChild, CompactsUntilKilled)
{
    // The path comes from the environment, so an ordinary run of the suite skips this test.
    const QString path = qEnvironmentVariable("ZELVIO_COMPACT_UNTIL_KILLED");
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as a child of WorkFilesOfKilledRunsGoAtTheNextStart";
    DatabaseFile file;
    // Compacts again and again until the parent kills the process. Each pass must succeed, so the
    // file is whole between kills.
    for (;;)
        ASSERT_FALSE(file.compact(path)) << "the database stays whole between kills";
}

TEST_F(Compacting, WorkFilesOfKilledRunsGoAtTheNextStart)
{
    // In a folder of its own, away from the program folder.
    const QString folder = home.root() + "/elsewhere";
    // Outside the app folder, so the cleanup at the next start must find work files beside the
    // database itself.
    const QString other = folder + "/other.zdb";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::rename(shrunkDatabase("other.zdb"), other));
    const auto entries = [&] {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    };
    int leftBehind = 0;
    for (int kill = 0; kill < 20; ++kill) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZELVIO_COMPACT_UNTIL_KILLED", other);
        child.setProcessEnvironment(env);
        // Starts this same test executable, filtered down to the child test, with the database
        // path in the child's environment.
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=CompactionChild.CompactsUntilKilled"});
        ASSERT_TRUE(child.waitForStarted());
        // Killed once a compaction has its copy, at another point of the copy each time.
        QElapsedTimer waited;
        waited.start();
        // Waits up to 10 seconds for a work copy with a six-character suffix to appear beside the
        // database.
        const QRegularExpression copy("\\.zelvio-compact-[A-Za-z0-9]{6}$");
        while (entries().filter(copy).isEmpty() && waited.elapsed() < 10000)
            QThread::usleep(200);
        // A further 0 to 6 ms, depending on kill % 7, so the kill lands at a different point of
        // the copy on each run.
        QThread::usleep(1000 * (kill % 7));
        child.kill();
        child.waitForFinished();
        // A killed process ends with CrashExit, and any output of the child is shown if it did
        // not.
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAll().toStdString();
        // More than one file in the folder means this kill left a work file behind.
        if (entries().size() > 1)
            ++leftBehind;
    }
    EXPECT_GT(leftBehind, 0) << "the kills left work files";

    // Loading the window stands for the next start, whose cleanup must remove the left-behind work
    // files.
    load(makeDatabase("songs.zdb"));

    EXPECT_EQ(entries(), QStringList{"other.zdb"});
    auto db = open(other);
    QVariant verdict, count;
    ASSERT_FALSE(db->connection().scalar("PRAGMA integrity_check", {}, verdict));
    EXPECT_EQ(verdict.toString(), "ok");
    ASSERT_FALSE(
        db->connection().scalar("SELECT count(*) FROM [All Songs] WHERE Author = 'Me'", {}, count));
    EXPECT_EQ(count.toInt(), 400);
}

// ---- printing the selected songs ----

class PrintingSongs : public SongFiles {
protected:
    QString database()
    {
        // Three songs, two of them by "Me", so filtering on Author shows which rows a report took.
        return makeDatabase("Songs.zdb", {{"Alpha", "Me", 0, "", "/s/a.kar"},
                                          {"Beta", "You", 0, "", "/s/b.kar"},
                                          {"Gamma", "Me", 0, "", "/s/c.kar"}});
    }
    // The preview renders the list to a PDF file, whose text it keeps.
    void previewToPdf()
    {
        // Replaces the preview with one that counts calls, paints the report into a PDF and reads
        // its text back with pdftotext. It returns true like a shown preview.
        library.selectedSongsPrinter().setPreview([this](const SelectedSongsReport &report) {
            ++previews;
            QPrinter printer;
            printer.setOutputFormat(QPrinter::PdfFormat);
            const QString pdf = home.root() + "/list.pdf";
            printer.setOutputFileName(pdf);
            report.paint(printer);
            QProcess tool;
            tool.start("pdftotext", {"-layout", pdf, "-"});
            tool.waitForFinished();
            pdfText = QString::fromUtf8(tool.readAllStandardOutput());
            return true;
        });
    }
    int previews = 0;
    QString pdfText;
};

TEST_F(PrintingSongs, TheGridsSourceBecomesOneWorkQueryListedInAPrintableList)
{
    const QString db = database();
    // The source ends with a semicolon and filters on Author, and that is how it must reach the
    // work query.
    const QString sql = "SELECT * FROM [All Songs] WHERE Author='Me';";
    load(db, sql);
    previewToPdf();
    // A song added meanwhile shows once the grid is read again.
    ASSERT_FALSE(open(db)->connection().exec(
        "INSERT INTO [All Songs] (Name, Author, MidiFile) VALUES ('Delta', 'Me', '/s/d.kar')"));

    library.PrintSelectedSongs(db, sql, 2);
    // Printing twice must still leave a single work view, as the sqlite_master count below checks.
    library.PrintSelectedSongs(db, sql, 2);

    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(previews, 2);
    auto songs = open(db);
    QVariant views;
    ASSERT_FALSE(songs->connection().scalar(
        "SELECT count(*) FROM sqlite_master WHERE type = 'view' AND name = ?",
        {SelectedSongsPrinter::WorkQuery}, views));
    EXPECT_EQ(views.toInt(), 1);
    ResultTable rows;
    // The work view is queried by name: Alpha, Delta and Gamma, so Gamma is third by name.
    ASSERT_FALSE(songs->connection().query(
        "SELECT Name FROM [Selected_Songs_DONTUSEIT] ORDER BY Name", {}, rows));
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.text(2, 0), "Gamma");
    // The work view is kept out of the window's list of queries.
    EXPECT_TRUE(window().lstQuery->findItems("DONTUSEIT", Qt::MatchContains).isEmpty());

    for (const char *expected : {"Songs.zdb", "3", "Alpha", "Gamma", "Delta", "Page 1"})
        EXPECT_TRUE(pdfText.contains(expected)) << expected << "\n" << pdfText.toStdString();
    EXPECT_FALSE(pdfText.contains("Beta"));
    EXPECT_FALSE(pdfText.contains("You"));
    EXPECT_EQ(gridColumn(SongField::Name).size(), 3) << "the grid's rows were read again";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A bare table name as the source takes every song, so Beta now appears.
    library.PrintSelectedSongs(db, "All Songs", 2);
    EXPECT_EQ(previews, 3);
    EXPECT_TRUE(pdfText.contains("Beta"));
}

TEST_F(PrintingSongs, LongListsRunOverPagesWithTheListedColumnsOrAllOfThem)
{
    const QString db = database();
    auto songs = open(db);
    // Each name ends with "cut short" after 80 more characters, so eliding to the column width
    // drops that end.
    for (int i = 0; i < 150; ++i)
        ASSERT_FALSE(songs->connection().exec(
            "INSERT INTO [All Songs] (Name, Author, MidiFile) VALUES (?, 'Me', ?)",
            {QString("Song %1 with a title far too long for its column: ").arg(i) +
                 QString(80, 'w') + " cut short",
             QString("/s/%1.mid").arg(i)}));
    load(db);
    previewToPdf();

    library.PrintSelectedSongs(db, "SELECT Name, MidiFile, Author FROM [All Songs]", 2);
    EXPECT_TRUE(pdfText.contains("Page 2"));
    EXPECT_TRUE(pdfText.contains("Song 149"));
    EXPECT_FALSE(pdfText.contains("cut short")) << "texts are elided to their column";
    // Only the columns of the report's own list that the view has are printed, so the selected
    // MidiFile is left out.
    EXPECT_FALSE(pdfText.contains("/s/5.mid")) << "only the listed columns the view has";

    // With no listed column other than MidiFile, the report prints every column of the view,
    // MidiFile included.
    library.PrintSelectedSongs(db, "SELECT ID, MidiFile FROM [All Songs]", 2);
    EXPECT_TRUE(pdfText.contains("MidiFile"));
    EXPECT_TRUE(pdfText.contains("/s/5.mid")) << "none listed: every column";
}

// The foot of each page names the page in the host's language, as the title line does.
TEST_F(PrintingSongs, TheFootNamesThePageInTheHostsLanguage)
{
    struct Case {
        int language;
        const char *title, *foot;
    };
    // Each language's title and page foot. Language 4 has a space before the colon.
    const Case cases[] = {{0, "Songs.zdb: 3 songs", "Page 1"},
                          {1, "Songs.zdb: 3 brani", "Pagina 1"},
                          {2, "Songs.zdb: 3 canciones", "Página 1"},
                          {3, "Songs.zdb: 3 Titel", "Seite 1"},
                          {4, "Songs.zdb : 3 chansons", "Page 1"},
                          {5, "Songs.zdb: 3 canções", "Página 1"}};
    const QString db = database();
    load(db);
    previewToPdf();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        useLanguageCatalogue(c.language);
        library.PrintSelectedSongs(db, "All Songs", 2);
        EXPECT_TRUE(pdfText.contains(QString::fromUtf8(c.title))) << pdfText.toStdString();
        EXPECT_TRUE(pdfText.contains(QString::fromUtf8(c.foot))) << pdfText.toStdString();
        // The abbreviated page word must appear in no language.
        EXPECT_FALSE(pdfText.contains("Pag. "));
    }
    // Puts the first catalogue back so later tests read the default texts.
    useLanguageCatalogue(0);
}

TEST_F(PrintingSongs, EverySongOfALargeViewIsListedWhileTheGridIsStillCounting)
{
    const QString db = database();
    {
        auto songs = open(db);
        ASSERT_FALSE(songs->connection().begin());
        // 2 × PageSize more rows, so right after the load the grid is still counting.
        for (int i = 0; i < SongRows::PageSize * 2; ++i)
            ASSERT_FALSE(
                songs->connection().exec("INSERT INTO [All Songs] (Name, MidiFile) VALUES (?, ?)",
                                         {QString("Song %1").arg(i), QString("/s/%1.mid").arg(i)}));
        ASSERT_FALSE(songs->connection().commit());
    }
    load(db);
    ASSERT_TRUE(grid().rowsPending());
    qsizetype listed = 0;
    library.selectedSongsPrinter().setPreview([&](const SelectedSongsReport &report) {
        listed = report.songCount();
        return true;
    });

    library.PrintSelectedSongs(db, "SELECT * FROM [All Songs]", 2);

    // All rows of the view: the 3 from database() plus 2 × PageSize, not just the pages counted so
    // far.
    EXPECT_EQ(listed, SongRows::PageSize * 2 + 3);
}

TEST_F(PrintingSongs, AReadOnlyDatabaseFallsBackToTheReportWindow)
{
    const QString db = database();
    load(db);
    previewToPdf();
    // Makes the window's own connection read-only, so the work view cannot be written.
    ASSERT_FALSE(window().Data1().database()->connection().exec("PRAGMA query_only = 1"));

    library.PrintSelectedSongs(db, "SELECT * FROM [All Songs]", 2);

    // With no work view, no preview is shown. Message 1257 with only OK appears, and the report
    // window is started instead.
    EXPECT_EQ(previews, 0);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(1257));
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::NoIcon);
    EXPECT_EQ(boxes.shown[0].buttons, MessageBoxes::Ok);
    EXPECT_EQ(fakes.log.starting("frmReport"), QStringList({"frmReport"}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PrintingSongs, TheReportButtonOpensTheReportAndTheUtilitiesButtonItsMenu)
{
    // A dbtools fake that reports every window as available, registered before the load so the
    // window finds it.
    struct ReportTools : FakeDbTools {
        using FakeDbTools::FakeDbTools;
        bool hasWindow(const QString &) const override { return true; }
    } tools(fakes.log);
    neighbours().dbtools = &tools;
    load(database());
    window().cmdPrintReport->click();
    EXPECT_EQ(fakes.log.starting("frmReport"), QStringList({"frmReport"}));

    // Enabled by hand so the click below reaches the button's handler.
    window().cmdLyric->setEnabled(true);
    window().cmdLyric->click();
    QMenu *menu = frame->menuNamed("UtilityDB");
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    for (int item : {10, 20, 30})
        EXPECT_TRUE(frame->menuItem("mnuUtilityDB", item)) << item;
    // Item 30 starts the MIDI utility window. The menu is hidden afterwards so it does not stay
    // open after the test.
    frame->menuItem("mnuUtilityDB", 30)->trigger();
    menu->hide();
    EXPECT_EQ(fakes.log.starting("frmMidiUtil"), QStringList({"frmMidiUtil"}));
}
