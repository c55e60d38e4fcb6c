/*
 * Drives the library window frmDataGrid end to end on real song database files in a temporary
 * application home, with fakes for dialogs, message boxes, the beeper, the lyrics screen and the
 * player. The LibraryWindow fixture creates a main frame and registers it and the lyrics fake in
 * neighbours(). load() writes [DATABASE] settings to the settings file, then builds the window and
 * runs Form_Load, so settings must be written before load and a second load builds a new window.
 * Tests act through the window's handlers or simulated input. They check the widgets, the shared
 * library and player state, the frame's status panels, the settings file and the message boxes
 * shown.
 */
#include "FakeLibraryDialogs.h"
#include "support/LibraryFixture.h"

#include "core/MessageNumbers.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "core/mainwindow/frmMain.h"
#include "library/DatabaseFile.h"
#include "library/SongFields.h"
#include "library/browser/DirTree.h"
#include "library/frmDataGrid.h"
#include "platform/IniFile.h"
#include "support/FakeBeeper.h"
#include "support/FakeMessageBoxes.h"
#include "support/FileBytes.h"
#include "support/fakes/FakeLyrics.h"
#include "support/fakes/FakeNeighbours.h"
#include "support/fakes/FakePlayer.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// Counts the idle screen's redraws.
class RelayoutLyrics : public FakeLyrics {
public:
    using FakeLyrics::FakeLyrics;
    // The tests use the redraw count to tell how many times a mode switch or a folder change ran.
    void ShowSongScreen() override
    {
        FakeLyrics::ShowSongScreen();
        ++redraws;
    }
    int redraws = 0;
};

} // namespace

class LibraryWindow : public LibraryFixture {
protected:
    // The frame and the lyrics fake go into neighbours() before any window is built. The window's
    // status panels and screen redraws are observed through them.
    void SetUp() override
    {
        LibraryFixture::SetUp();
        frame = std::make_unique<frmMain>();
        neighbours().frame = frame.get();
        neighbours().lyrics = &lyrics;
        // Records the index of each mnupData action the window triggers, so key tests can see
        // which popup command a key ran.
        frame->setMenuHandler("mnupData", [this](int index) { popupActions << index; });
    }

    // A new IniFile on each call, so reads see whatever the window has written since.
    IniFile ini() { return IniFile(AppFolder::settingsFile()); }

    // The window loaded with these [DATABASE] settings.
    frmDataGrid &load(const QString &curDb = {}, int dbOrFiles = 0,
                      const QString &recordSource = {})
    {
        // Empty arguments leave the stored CurDB and RecordSource as they are, while DBorFiles is
        // always written.
        if (!curDb.isEmpty())
            ini().writeString("DATABASE", "CurDB", curDb);
        if (!recordSource.isEmpty())
            ini().writeString("DATABASE", "RecordSource", recordSource);
        ini().writeInt("DATABASE", "DBorFiles", dbOrFiles);
        window = std::make_unique<frmDataGrid>(Settings::instance().display);
        window->setDialogs(&dialogs);
        // Key codes sent to the dispatcher are recorded here instead of run.
        window->ExecuteShortcut = [this](int &code) { shortcuts << code; };
        window->Form_Load();
        return *window;
    }

    // Opens `path` through the Open button's road.
    void open(const QString &path)
    {
        // The fake dialog returns this path as the file chosen for DB_Open.
        dialogs.openAnswer = path;
        window->DB_Open();
    }

    QStringList names()
    {
        QStringList out;
        // Reads the Name field by SongField, so the result does not depend on where the source
        // puts that column.
        auto &m = window->Data1().model();
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.fieldText(r, SongField::Name);
        return out;
    }

    // Gives -1 when no row has that name.
    int row(const QString &name) { return int(names().indexOf(name)); }

    void playRow(int r)
    {
        // The double-click handler plays the current row, so the row is made current first.
        window->grdDataGrid->setCurrentIndex(window->Data1().model().index(r, 0));
        window->grdDataGrid_DblClick();
    }

    LibraryState &library() { return sharedState().library; }
    PlayerState &player() { return sharedState().player; }
    QString panel(int n) { return frame->panelText(n); }
    bool databaseMenu(int index) { return frame->menuItem("mnuDataBase", index)->isEnabled(); }
    QAction *popupItem(int index) { return frame->menuItem("mnupData", index); }
    // Only the player log lines that start with "PlaySong".
    QStringList played() { return fakes.log.starting("PlaySong"); }

    FakeMessageBoxes boxes;
    FakeBeeper beeper;
    FakeNeighbours fakes;
    RelayoutLyrics lyrics{fakes.log};
    std::unique_ptr<frmMain> frame;
    FakeLibraryDialogs dialogs;
    QList<int> popupActions, shortcuts;
    std::unique_ptr<frmDataGrid> window;
};

// DBorFiles 1 is stored, but with no database the mode box is disabled and the folder panel takes
// the grid's place. Import and Lyric stay hidden, and no SQL is current.
TEST_F(LibraryWindow, WithoutADatabaseItOpensOnTheFolderPanelWhateverTheStoredMode)
{
    frmDataGrid &w = load({}, 1);
    EXPECT_FALSE(w.optDBFile->isEnabled());
    EXPECT_FALSE(w.picFiles->isHidden());
    EXPECT_EQ(w.picFiles->geometry().topLeft(), w.grdDataGrid->geometry().topLeft());
    EXPECT_TRUE(w.cmdImport->isHidden());
    EXPECT_TRUE(w.cmdLyric->isHidden());
    EXPECT_TRUE(library().CurrentSQL.isEmpty());
}

// With a database and mode 1, the database panel sits at the top and the list panel is moved to
// the y the test expects. One redraw means the mode switch ran exactly once.
TEST_F(LibraryWindow, StoredModeIsAppliedOnceAtLoadAlsoWhenItIsTheDesignValue)
{
    const QString path = makeDatabase("songs.zdb", {{"A", "Me", 0, "", "/s/a.kar"}});
    frmDataGrid &w = load(path, 1, DefaultRecordSource());
    EXPECT_TRUE(w.optDBFile->isChecked());
    EXPECT_TRUE(w.optDBFile->isEnabled());
    EXPECT_EQ(w.picDB->y(), 0);
    EXPECT_EQ(w.picList->y(), -20000 / 15);
    EXPECT_EQ(lyrics.redraws, 1); // one mode switch
    EXPECT_EQ(w.Data1().model().rowCount(), 1);

    // Folder mode stored (the box's design value): the switch still runs once.
    lyrics.redraws = 0;
    // A value that does not read as a number counts as 0. The load below writes "0" back.
    ini().writeString("DATABASE", "DBorFiles", "x"); // reads as 0
    frmDataGrid &again = load(path, 0);
    EXPECT_FALSE(again.optDBFile->isChecked());
    EXPECT_EQ(again.picList->y(), 0);
    EXPECT_EQ(lyrics.redraws, 1);
    EXPECT_EQ(ini().readString("DATABASE", "DBorFiles", ""), "0");
}

// Leaving database mode stores 0 and clears grid editing. Returning stores 1 but leaves editing
// off. Menu items 10 and 11 are enabled in opposite modes.
TEST_F(LibraryWindow, FolderModeTurnsGridEditingOffAndBackDoesNotTurnItOn)
{
    frmDataGrid &w = load(makeDatabase("songs.zdb"), 1, DefaultRecordSource());
    w.chkUpd->setChecked(true);
    w.optDBFile->setChecked(false);
    EXPECT_EQ(ini().readString("DATABASE", "DBorFiles", ""), "0");
    EXPECT_FALSE(w.chkUpd->isChecked());
    EXPECT_FALSE(w.picFiles->isHidden());
    EXPECT_TRUE(w.grdDataGrid->isHidden());
    EXPECT_FALSE(w.cmdImport->isHidden()); // a database is open
    EXPECT_TRUE(databaseMenu(10));
    EXPECT_FALSE(databaseMenu(11));

    w.optDBFile->setChecked(true);
    EXPECT_EQ(ini().readString("DATABASE", "DBorFiles", ""), "1");
    EXPECT_FALSE(w.chkUpd->isChecked());
    EXPECT_TRUE(w.picFiles->isHidden());
    EXPECT_FALSE(databaseMenu(10));
    EXPECT_TRUE(databaseMenu(11));
}

// The template is removed, so DB_New cannot build the new file. It reports message 1139 as
// critical, keeps the open database with its row and creates nothing at the chosen path.
TEST_F(LibraryWindow, NewDatabaseWithoutTemplateShowsMessage1139AndKeepsTheOpenOne)
{
    const QString path = makeDatabase("songs.zdb", {{"A", "Me", 0, "", "/s/a.kar"}});
    load(path, 1, DefaultRecordSource());
    QFile::remove(templatePath());
    dialogs.saveAnswer = home.appFolder() + "fresh.zdb";
    window->DB_New();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(1139));
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Critical);
    EXPECT_EQ(library().DatabaseName, path);
    EXPECT_EQ(window->Data1().model().rowCount(), 1);
    EXPECT_FALSE(QFileInfo::exists(dialogs.saveAnswer));
}

// The chosen file already exists. Its old bytes are found in the trash under the test home, and
// the new database is empty with an All Songs table. The settings then point at it with the
// default record source, in database mode.
TEST_F(LibraryWindow, NewDatabaseOverAnExistingFileTrashesTheOldOne)
{
    load();
    const QString target = makeDatabase("target.zdb", {{"Old", "", 0, "", "/s/old.kar"}});
    const QByteArray oldBytes = readAll(target);
    dialogs.saveAnswer = target;
    window->DB_New();
    EXPECT_TRUE(boxes.shown.isEmpty());

    const QString trashed = home.root() + "/home/.local/share/Trash/files/target.zdb";
    EXPECT_EQ(readAll(trashed), oldBytes);
    EXPECT_EQ(window->Data1().model().rowCount(), 0);
    ASSERT_TRUE(window->Data1().database());
    EXPECT_TRUE(window->Data1().database()->IsSongTable("All Songs"));
    EXPECT_EQ(ini().readString("DATABASE", "CurDB", ""), target);
    EXPECT_EQ(ini().readString("DATABASE", "RecordSource", ""), DefaultRecordSource());
    EXPECT_EQ(library().CurrentSQL, DefaultRecordSource());
    EXPECT_TRUE(window->optDBFile->isChecked());
    EXPECT_TRUE(window->optDBFile->isEnabled());
    // No temporary copy is left beside it.
    EXPECT_EQ(QDir(home.appFolder()).entryList({"*.zdb"}, QDir::Files | QDir::Hidden),
              QStringList{"target.zdb"});
}

// The copy function is replaced with one that always fails. The message is 689 followed by the
// error code and " - " with the description, shown in the foreground. The target keeps its bytes,
// and no database is open because load() opened none.
TEST_F(LibraryWindow, FailedCopyOfTheTemplateLeavesTheExistingFileInPlace)
{
    load();
    const QString target = makeDatabase("target.zdb", {{"Old", "", 0, "", "/s/old.kar"}});
    const QByteArray oldBytes = readAll(target);
    window->databaseFile().setCopyFunction([](const QString &, QFile &, DbError &error) {
        error = {QFileDevice::WriteError, "No space left on device"};
        return false;
    });
    dialogs.saveAnswer = target;
    window->DB_New();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(689) + QString::number(QFileDevice::WriteError) +
                                       " - No space left on device");
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Exclamation);
    EXPECT_TRUE(boxes.shown[0].foreground);
    EXPECT_EQ(readAll(target), oldBytes);
    EXPECT_TRUE(library().DatabaseName.isEmpty());
    EXPECT_EQ(QDir(home.appFolder()).entryList({"*.zdb"}, QDir::Files | QDir::Hidden),
              QStringList{"target.zdb"});
}

// Both DB_New and DB_Open refuse the file with message 1138 and keep the open database, and the
// file's bytes stay the same. requests[0] is the first dialog request of the loop.
TEST_F(LibraryWindow, OpeningAFileWithoutTheDatabaseExtensionChangesNothing)
{
    const QString path = makeDatabase("songs.zdb");
    load(path, 1, DefaultRecordSource());
    const QString notes = home.writeFile("notes.txt", "hello");
    for (bool create : {false, true}) {
        boxes.shown.clear();
        dialogs.openAnswer = dialogs.saveAnswer = notes;
        create ? window->DB_New() : window->DB_Open();
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, GetMessageText(1138));
        EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Exclamation);
        EXPECT_EQ(library().DatabaseName, path);
        EXPECT_EQ(readAll(notes), "hello");
    }
    // The dialogs start in the folder of the open database and offer only song databases.
    EXPECT_EQ(dialogs.requests[0].folder, QFileInfo(path).absolutePath());
    EXPECT_EQ(dialogs.requests[0].filter, "Zelvio song database (*.zdb)");
    EXPECT_EQ(dialogs.requests[0].defaultSuffix, "zdb");
}

// The read default "x" is not returned, so Close writes both keys as empty strings rather than
// removing them.
TEST_F(LibraryWindow, ClosingForgetsTheDatabaseAndGoesToFolderMode)
{
    load(makeDatabase("songs.zdb"), 1, DefaultRecordSource());
    window->DB_Close();
    EXPECT_EQ(ini().readString("DATABASE", "CurDB", "x"), "");
    EXPECT_EQ(ini().readString("DATABASE", "RecordSource", "x"), "");
    for (int item : {8, 10, 11, 12, 14, 15, 18})
        EXPECT_FALSE(databaseMenu(item)) << item;
    EXPECT_FALSE(window->optDBFile->isChecked());
    EXPECT_FALSE(window->optDBFile->isEnabled());
    EXPECT_FALSE(window->picFiles->isHidden());
    EXPECT_TRUE(library().DatabaseName.isEmpty());
}

TEST_F(LibraryWindow, AFileThatIsNoDatabaseFailsTheOpeningWithItsError)
{
    load(makeDatabase("songs.zdb"), 1, DefaultRecordSource());
    // 8192 bytes of a fixed arithmetic pattern: a file with the database extension that is not a
    // database.
    QByteArray noise;
    for (int i = 0; i < 8192; ++i)
        noise.append(char((i * 31 + 7) % 251));
    const QString junk = home.writeFile("junk.zdb", noise);
    open(junk);
    ASSERT_EQ(boxes.shown.size(), 1);
    // After message 1134 and a carriage return come the error code and its text. The size check
    // proves the text is not empty.
    EXPECT_TRUE(boxes.shown[0].text.startsWith(GetMessageText(1134) + "\r26 "))
        << boxes.shown[0].text.toStdString();
    EXPECT_GT(boxes.shown[0].text.size(), (GetMessageText(1134) + "\r26 ").size());
    EXPECT_EQ(panel(3), GetMessageText(1135));
    EXPECT_TRUE(library().CurrentSQL.isEmpty());
    EXPECT_TRUE(library().DatabaseName.isEmpty());
    EXPECT_FALSE(window->optDBFile->isChecked());
    EXPECT_FALSE(window->optDBFile->isEnabled());
    EXPECT_FALSE(window->cmdLyric->isEnabled());
    EXPECT_FALSE(window->cmdImport->isEnabled());
    // The failed open leaves the file's bytes unchanged.
    EXPECT_EQ(readAll(junk), noise);
}

// Panel 3 holds the row count, message 1143, the source, message 1145 and the database path. For a
// named query, the query's name is shown as the source.
TEST_F(LibraryWindow, StatusLineShowsCountSourceAndDatabase)
{
    const QString path = makeDatabase(
        "songs.zdb",
        {{"A", "", 0, "", "/s/a.kar"}, {"B", "", 0, "", "/s/b.kar"}, {"C", "", 0, "", "/s/c.kar"}});
    load(path, 1, DefaultRecordSource());
    EXPECT_EQ(panel(3), "3" + GetMessageText(1143) + "[All Songs];" + GetMessageText(1145) + path);

    // createQuery, like the other database calls here, returns a false value on success.
    ASSERT_FALSE(window->Data1().database()->createQuery(
        "Rock", "SELECT * FROM [All Songs] WHERE Category = 'Rock'"));
    library().CurrentSQL = "Rock";
    window->OpenRecordSource();
    EXPECT_EQ(panel(3), "0" + GetMessageText(1143) + "Rock" + GetMessageText(1145) + path);
}

// 450 rows are more than one page. The model first holds SongRows::PageSize rows, and the count is
// left out of the panel until counting in the background finishes.
TEST_F(LibraryWindow, StatusLineLeavesTheCountOutUntilALargeResultIsCounted)
{
    const QString path = makeDatabase("songs.zdb");
    {
        DbError error;
        auto db = openSongDatabase(path, error);
        ASSERT_FALSE(db->begin());
        // Inserted in one transaction between begin and commit.
        for (int i = 0; i < 450; ++i)
            ASSERT_FALSE(
                db->exec("INSERT INTO [All Songs] (Name, MidiFile) VALUES (?, ?)",
                         {QStringLiteral("Song %1").arg(i), QStringLiteral("/s/%1").arg(i)}));
        ASSERT_FALSE(db->commit());
    }
    load(path, 1, DefaultRecordSource());
    auto &m = window->Data1().model();
    EXPECT_EQ(m.rowCount(), SongRows::PageSize);
    EXPECT_EQ(panel(3), GetMessageText(1143) + "[All Songs];" + GetMessageText(1145) + path);
    // Waits up to 60 seconds for the background count to end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m.rowsPending(); }, 60000));
    EXPECT_EQ(panel(3),
              "450" + GetMessageText(1143) + "[All Songs];" + GetMessageText(1145) + path);
    EXPECT_EQ(m.rowCount(), 450);

    // Ctrl+F from the first row of the source read afresh, while its rows are being counted.
    library().CurrentSQL = DefaultRecordSource();
    // Reopening the source starts the count again, so each search below begins while rows are
    // still pending.
    const auto findFromTheTop = [&](const QString &text) {
        window->OpenRecordSource();
        ASSERT_TRUE(m.rowsPending());
        window->grdDataGrid->setCurrentIndex(m.index(0, m.columns()[SongField::Name]));
        dialogs.inputAnswers = {text};
        window->FindInColumn(QString());
    };

    // A walk over the rows reads those still being counted first: F3 finds the last song.
    findFromTheTop(QStringLiteral("Song 449"));
    EXPECT_EQ(window->grdDataGrid->currentIndex().row(), 449);
    EXPECT_EQ(m.rowCount(), 450);

    // A match in the next page of rows is looked up by their IDs: the rest are counted
    // meanwhile.
    findFromTheTop(QStringLiteral("Song 7"));
    EXPECT_EQ(window->grdDataGrid->currentIndex().row(), 7);
    EXPECT_TRUE(m.rowsPending()) << "the search read every row";
    window->FindNext();
    EXPECT_EQ(window->grdDataGrid->currentIndex().row(), 70);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m.rowsPending(); }, 60000));
    EXPECT_EQ(m.rowCount(), 450);
}

// An older database asks one OK/Cancel question (1130 and 1131) and, after OK, reports the upgrade
// (1132 and 1133). The upgrade leaves the grid closed and no database open.
TEST_F(LibraryWindow, OlderDatabaseIsBroughtUpToDateAfterOneQuestion)
{
    load();
    const QString old = makeOldDatabase("old.zdb");
    boxes.answers = {MessageBoxes::AnswerOk};
    open(old);
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(1130) + "\r" + GetMessageText(1131));
    EXPECT_EQ(boxes.shown[0].buttons, MessageBoxes::OkCancel);
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Exclamation);
    EXPECT_EQ(boxes.shown[1].text, GetMessageText(1132) + "\r" + GetMessageText(1133));
    EXPECT_EQ(boxes.shown[1].icon, MessageBoxes::Information);
    EXPECT_EQ(window->Data1().model().rowCount(), 0); // the grid stays closed
    EXPECT_TRUE(library().DatabaseName.isEmpty());

    auto db = SongDb::open(old, *std::make_unique<DbError>());
    ASSERT_TRUE(db);
    // The six upgraded columns follow the first six fields of the table.
    EXPECT_EQ(db->tableFields("All Songs").mid(6),
              (QStringList{"MutedCh", "ITempo", "IVolume", "MelodyCh", "Codes", "Quality"}));
    // Closes this handle before the window opens the same file.
    db.reset();

    boxes.shown.clear();
    // The second open needs no question. It shows both rows and both queries.
    open(old);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(window->Data1().model().rowCount(), 2);
    EXPECT_EQ(window->lstQuery->count(), 2); // All Songs and the rewritten Old
}

// While the query list holds entries, the upgrade is refused with message 1134 and code 3061, and
// panel 3 shows 1135. The table gains no Quality column.
TEST_F(LibraryWindow, OlderDatabaseIsNotUpgradedWhileTheQueryListHoldsEntries)
{
    load(makeDatabase("songs.zdb"), 1, DefaultRecordSource());
    ASSERT_GT(window->lstQuery->count(), 0);
    const QString old = makeOldDatabase("old.zdb");
    open(old);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(GetMessageText(1134) + "\r3061 "));
    EXPECT_EQ(panel(3), GetMessageText(1135));
    auto db = SongDb::open(old, *std::make_unique<DbError>());
    EXPECT_FALSE(db->tableFields("All Songs").contains("Quality"));

    // Cancel leaves an old database as it is too.
    window->lstQuery->clear();
    boxes.shown.clear();
    boxes.answers = {MessageBoxes::Cancel};
    open(old);
    EXPECT_EQ(boxes.shown.size(), 1);
    EXPECT_FALSE(db->tableFields("All Songs").contains("Quality"));
}

// A stored source carrying a second, writing statement fails the opening with code 3129. Counting
// the table afterwards shows its one row is still there.
TEST_F(LibraryWindow, ASourceThatWouldWriteFromTheSettingsFailsTheOpening)
{
    const QString path = makeDatabase("songs.zdb", {{"A", "", 0, "", "/s/a.kar"}});
    load(path, 1, "SELECT * FROM [All Songs]; DELETE FROM [All Songs]");
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(GetMessageText(1134) + "\r3129 "));
    auto db = SongDb::open(path, *std::make_unique<DbError>());
    qint64 count = 0;
    ASSERT_FALSE(db->countSource("All Songs", count));
    EXPECT_EQ(count, 1);
}

// The stored name and author keep their spaces. The title trims them and joins them with " - ",
// and the row's transpose and muted channels go to the player. The played log line holds the file
// and the title separated by "|".
TEST_F(LibraryWindow, DoubleClickPlaysTheRowWithItsStoredValues)
{
    const QString song = home.writeFile("songs/song.kar", "MThd");
    const QString path = makeDatabase("songs.zdb", {{" Song ", "Me ", -3, "10,11", song}});
    load(path, 1, DefaultRecordSource());
    playRow(0);
    EXPECT_EQ(played(), QStringList{"PlaySong " + song + "|" + fakes.player.lastSong.title});
    EXPECT_EQ(fakes.player.lastSong.transpose, -3);
    EXPECT_EQ(fakes.player.lastSong.mutedChannels, "10,11");
    EXPECT_EQ(fakes.player.lastSong.title, "Song - Me");
    EXPECT_EQ(beeper.count, 0);
}

// The source is a plain SELECT * on an upgraded older table, so the file, tempo and muted channels
// are found by column name, not position. The author X and the transpose -3 come from
// makeOldDatabase.
TEST_F(LibraryWindow, DoubleClickFindsFileAndValuesByColumnNameInAnySource)
{
    load();
    const QString song = home.writeFile("songs/song.kar", "MThd");
    const QString old = makeOldDatabase("old.zdb");
    {
        auto db = SongDb::open(old, *std::make_unique<DbError>());
        ASSERT_FALSE(db->UpgradeSongTable());
        ASSERT_FALSE(db->connection().exec(
            "UPDATE [All Songs] SET MidiFile = ?, MutedCh = '10,11', ITempo = 4 WHERE Name = "
            "'Song'",
            {song}));
    }
    ini().writeString("DATABASE", "CurDB", old);
    ini().writeString("DATABASE", "RecordSource", "SELECT * FROM [All Songs]");
    load(old, 1);
    ASSERT_EQ(window->Data1().model().rowCount(), 2);
    playRow(row("Song"));
    EXPECT_EQ(played(), QStringList{"PlaySong " + song + "|" + fakes.player.lastSong.title});
    EXPECT_EQ(fakes.player.lastSong.transpose, -3);
    EXPECT_EQ(fakes.player.lastSong.tempo, 4);
    EXPECT_EQ(fakes.player.lastSong.mutedChannels, "10,11");
    EXPECT_EQ(fakes.player.lastSong.title, "Song - X");
}

// A missing file beeps and puts message 714 with ")" in panel 2. It logs "!" to lblErrore and
// sends nothing to the player.
TEST_F(LibraryWindow, DoubleClickOnARowWhoseFileIsGonePlaysNothing)
{
    const QString path = makeDatabase("songs.zdb", {{"Gone", "Me", 0, "", "/nowhere/gone.kar"}});
    load(path, 1, DefaultRecordSource());
    playRow(0);
    EXPECT_TRUE(played().isEmpty());
    EXPECT_EQ(beeper.count, 1);
    EXPECT_EQ(panel(2), GetMessageText(714) + ")");
    EXPECT_EQ(fakes.log.starting("lblErrore"), QStringList{"lblErrore !"});
    EXPECT_EQ(fakes.player.lastSong.file, "");

    // A source without a file column plays nothing either.
    library().CurrentSQL = "SELECT Name, Author FROM [All Songs]";
    window->OpenRecordSource();
    playRow(0);
    EXPECT_TRUE(played().isEmpty());
    EXPECT_EQ(beeper.count, 2);
}

// Shift+click sorts descending for that click only, and SortDescending stays false. A plain click
// sorts ascending, ignoring case. Trans sorts by number: -3, 2, 10 gives Apple, cherry, banana.
// Reopening the source clears the sort order.
TEST_F(LibraryWindow, HeaderClickSortsAndShiftSortsDescending)
{
    const QString path = makeDatabase("songs.zdb", {{"banana", "", 10, "", "/s/1.kar"},
                                                    {"Apple", "", -3, "", "/s/2.kar"},
                                                    {"cherry", "", 2, "", "/s/3.kar"}});
    load(path, 1, DefaultRecordSource());
    window->resize(900, 400);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QHeaderView *header = window->grdDataGrid->horizontalHeader();
    auto click = [&](int column, Qt::KeyboardModifiers mods) {
        const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, mods, at);
    };
    // The view columns where the default source puts Name and Trans.
    const int nameColumn = 1, transColumn = 3;

    click(nameColumn, Qt::ShiftModifier);
    EXPECT_EQ(library().SortOrder, "[Name] desc");
    EXPECT_EQ(names(), (QStringList{"cherry", "banana", "Apple"}));
    EXPECT_FALSE(window->SortDescending);
    click(nameColumn, Qt::NoModifier);
    EXPECT_EQ(library().SortOrder, "[Name]");
    EXPECT_EQ(names(), (QStringList{"Apple", "banana", "cherry"}));
    click(transColumn, Qt::NoModifier);
    EXPECT_EQ(library().SortOrder, "[Trans]");
    EXPECT_EQ(names(), (QStringList{"Apple", "cherry", "banana"}));

    window->OpenRecordSource();
    EXPECT_EQ(library().SortOrder, "");
}

// A song's parameters and quality are 16-bit numbers: each of their columns shows whole every
// value a row can have, and again after a sort by it.
TEST_F(LibraryWindow, TheNumberColumnsShowEveryStoredValueWhole)
{
    const QString path = makeDatabase("songs.zdb", {{"Low", "", 0, "", "/s/1.kar"},
                                                    {"High", "", 0, "", "/s/2.kar"},
                                                    {"Quiet", "", 0, "", "/s/3.kar"}});
    {
        DbError error;
        auto db = openSongDatabase(path, error);
        ASSERT_TRUE(db) << error.description.toStdString();
        for (const auto &[name, value] :
             {std::pair{"Low", -32768}, {"High", 32767}, {"Quiet", -100}})
            ASSERT_FALSE(db->exec("UPDATE [All Songs] SET Transpose = ?, ITempo = ?, "
                                  "IVolume = ?, MelodyCh = ?, Quality = ? WHERE Name = ?",
                                  {value, value, value, value, value, QString::fromLatin1(name)}));
    }
    load(path, 1, DefaultRecordSource());
    window->resize(900, 400);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QAbstractItemView &grid = *window->grdDataGrid;
    const struct {
        SongField field;
        const char *sortOrder;
    } columns[] = {{SongField::Trans, "[Trans]"},
                   {SongField::Tempo, "[Tempo]"},
                   {SongField::Vol, "[Vol]"},
                   {SongField::Mel, "[Mel]"},
                   {SongField::Qty, "[Qty]"}};
    for (const auto &c : columns) {
        // Each column is checked as opened and again after a click has sorted by it. After the
        // click, the sort order must name that column.
        SCOPED_TRACE(c.sortOrder);
        const int column = window->Data1().model().columns()[c.field];
        for (const bool sorted : {false, true}) {
            SCOPED_TRACE(sorted ? "sorted by it" : "as opened");
            if (sorted) {
                QHeaderView &header = *window->grdDataGrid->horizontalHeader();
                QTest::mouseClick(
                    header.viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(header.sectionViewportPosition(column) + 5, header.height() / 2));
                ASSERT_EQ(library().SortOrder, c.sortOrder);
            }
            ASSERT_EQ(window->Data1().model().rowCount(), 3);
            EXPECT_GE(window->grdDataGrid->columnWidth(column), grid.sizeHintForColumn(column))
                << "the widest value needs " << grid.sizeHintForColumn(column) << " px";
        }
    }
}

// Without a header click, SortRecords asks with message 1111 and offers the 12 result columns,
// Trans fourth. Author descending puts a (Y) before b (X).
TEST_F(LibraryWindow, SortWithoutAHeaderOffersTheResultColumnsOnly)
{
    load(makeDatabase("songs.zdb", {{"a", "Y", 0, "", "/s/1.kar"}, {"b", "X", 0, "", "/s/2.kar"}}),
         1, DefaultRecordSource());
    dialogs.sortAnswer = LibraryDialogs::SortChoice{"Author", true};
    window->SortRecords();
    EXPECT_EQ(dialogs.sortPrompt, GetMessageText(1111));
    EXPECT_EQ(dialogs.sortColumns.size(), 12);
    EXPECT_EQ(dialogs.sortColumns[3], "Trans");
    EXPECT_EQ(library().SortOrder, "[Author] desc");
    EXPECT_EQ(names(), (QStringList{"a", "b"}));

    // A reset answer stands for a cancelled dialog, which keeps the previous sort order.
    dialogs.sortAnswer.reset();
    window->SortRecords();
    EXPECT_EQ(library().SortOrder, "[Author] desc");
}

TEST_F(LibraryWindow, KeysOfTheWindow)
{
    frmDataGrid &w = load(makeDatabase("songs.zdb"), 1, DefaultRecordSource());
    // Ctrl+S with a database open: quick select; F8: song information, with the popup's
    // find items available in database mode and "move to" not.
    QTest::keyClick(w.grdDataGrid, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(w.grdDataGrid, Qt::Key_F8);
    // Ctrl+S ran popup action 6, and F8 ran action 90.
    EXPECT_EQ(popupActions, (QList<int>{6, 90}));
    EXPECT_TRUE(popupItem(2)->isEnabled());
    EXPECT_FALSE(popupItem(11)->isEnabled());
    // A shortcut letter typed in the grid goes to the dispatcher as typed, consumed.
    QTest::keyClick(w.grdDataGrid, 'v');
    QTest::keyClick(w.grdDataGrid, 'V', Qt::ShiftModifier);
    EXPECT_EQ(shortcuts, (QList<int>{'v', 'V'}));
    // With the queue focused its K and T letters stay with it.
    shortcuts.clear();
    w.QueueHasFocus = true;
    QTest::keyClick(w.grdPren, Qt::Key_K);
    QTest::keyClick(w.grdPren, Qt::Key_T);
    EXPECT_TRUE(shortcuts.isEmpty());
    w.QueueHasFocus = false;

    // Folder mode: Ctrl+Shift+B with no file starting with B beeps and keeps the selection.
    w.optDBFile->setChecked(false);
    for (const char *name : {"apple.kar", "cherry.kar"})
        new QTreeWidgetItem(w.ListView1, {QString(name)});
    // Makes cherry.kar the selected, current file.
    w.SelectListItem(2);
    // Ctrl+Shift plus a letter jumps to the first file starting with it. Here no file starts with
    // B, so it beeps and keeps the selection.
    QTest::keyClick(w.ListView1, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(beeper.count, 1);
    EXPECT_EQ(w.ListView1->currentItem()->text(0), "cherry.kar");
    EXPECT_TRUE(w.ListView1->currentItem()->isSelected());
    EXPECT_FALSE(w.ListView1->topLevelItem(0)->isSelected());
    // A match moves the current item to apple.kar and clears the old selection.
    QTest::keyClick(w.ListView1, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w.ListView1->currentItem()->text(0), "apple.kar");
    EXPECT_FALSE(w.ListView1->topLevelItem(1)->isSelected());
}

// While a name is being edited, the letter replaces the selected text as typed and no code reaches
// the dispatcher.
TEST_F(LibraryWindow, ShortcutLetterTypedWhileRenamingGoesToTheName)
{
    frmDataGrid &w = load();
    w.resize(900, 400);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto *item = new QTreeWidgetItem(w.ListView1, {QString("song.kar")});
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    w.LabelEditing = true;
    w.ListView1->editItem(item, 0);
    auto *editor = w.ListView1->findChild<QLineEdit *>();
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_P);
    EXPECT_TRUE(shortcuts.isEmpty());
    EXPECT_EQ(editor->text(), "p");
}

TEST_F(LibraryWindow, LongRecordSourceFromTheSettingsIsReadWhole)
{
    QString source = DefaultRecordSource();
    // Drops the last character so a WHERE clause can be appended before a new semicolon.
    source.chop(1);
    source += " WHERE Name LIKE 'A*'" + QString(" OR Name LIKE 'A*'").repeated(10) + ";";
    // The source must be longer than 255 characters and still be read whole.
    ASSERT_GT(source.size(), 255);
    load(makeDatabase("songs.zdb",
                      {{"Alpha", "", 0, "", "/s/1.kar"}, {"Beta", "", 0, "", "/s/2.kar"}}),
         1, source);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(library().CurrentSQL, source);
    // The LIKE pattern with * matches Alpha only.
    EXPECT_EQ(names(), QStringList{"Alpha"});
}

// A right-click on the grid shows PopData with item 0 as its default. File operation items are
// hidden, the listed song items are visible, and items 20, 10 and 90 are enabled.
TEST_F(LibraryWindow, RightClickOnTheGridOffersTheSongPopupWithoutFileOperations)
{
    frmDataGrid &w = load(makeDatabase("songs.zdb"), 1, DefaultRecordSource());
    emit w.grdDataGrid->customContextMenuRequested(QPoint(5, 5));
    QMenu *popup = frame->menuNamed("PopData");
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->defaultAction(), popupItem(0));
    popup->hide();
    for (int hidden : {11, 40, 30, 31, 32, 29, 25, 27})
        EXPECT_FALSE(popupItem(hidden)->isVisible()) << hidden;
    for (int shown : {1, 2, 4, 6, 39})
        EXPECT_TRUE(popupItem(shown)->isVisible()) << shown;
    for (int enabled : {20, 10, 90})
        EXPECT_TRUE(popupItem(enabled)->isEnabled()) << enabled;
}

// Only files with the song extensions, in any case and including the hidden .h.kar, are listed,
// sorted by name. The sub.kar folder and the other files are left out. The date column shows today
// as yyyy/MM/dd, and 1500 bytes show as 2 kb.
TEST_F(LibraryWindow, FileListShowsTheSwitchedOnFilesOfTheFolderSortedByName)
{
    const QString folder = home.root() + "/songs";
    for (const char *name : {"b.MID", "a.kar", "c.midi", ".h.kar", "d.zzq", "noext"})
        TempAppHome::writeFileAt(folder + "/" + name, QByteArray(1500, 'x'));
    QDir().mkpath(folder + "/sub.kar");
    ini().writeString("DATABASE", "CurDir", folder);
    frmDataGrid &w = load();
    QStringList listed;
    for (int i = 0; i < w.ListView1->topLevelItemCount(); ++i)
        listed << w.ListView1->topLevelItem(i)->text(0);
    EXPECT_EQ(listed, QStringList({".h.kar", "a.kar", "b.MID", "c.midi"}));
    const QTreeWidgetItem *a = w.ListView1->topLevelItem(1);
    EXPECT_EQ(a->text(2), QDate::currentDate().toString("yyyy/MM/dd"));
    EXPECT_EQ(a->text(3), QLocale().toString(2) + "kb");
    EXPECT_FALSE(a->text(1).isEmpty());
    EXPECT_EQ(beeper.count, 0);

    // In the personal folder all six files are listed. noext sorts last and its type reads
    // "Unknown File".
    library().PersonalFolder = folder;
    w.FillFileList();
    EXPECT_EQ(w.ListView1->topLevelItemCount(), 6) << "the personal folder lists every file";
    EXPECT_EQ(w.ListView1->topLevelItem(5)->text(1), "Unknown File");
}

// A stored folder that does not exist beeps and puts message 1091 in panel 2. It falls back to the
// program folder with a trailing slash. Node keys have no trailing slash, so one is added to
// compare.
TEST_F(LibraryWindow, AnUnreadableFolderFallsBackToTheProgramFolderWithABeep)
{
    ini().writeString("DATABASE", "CurDir", home.root() + "/gone");
    load();
    EXPECT_EQ(beeper.count, 1);
    EXPECT_EQ(panel(2), GetMessageText(1091));
    EXPECT_EQ(library().CurrentFolder, AddBackslash(AppFolder::path()));
    EXPECT_EQ(DirTree::nodeKey(window->tvwDirTree->currentItem()) + "/", AppFolder::path())
        << "the tree is rebuilt at the program folder";
}

// One top-level node, keyed "root", holds the personal Audio-Video folder first and the root
// volume "/" second. The personal folder is created when missing and stored with a trailing slash.
TEST_F(LibraryWindow, TreeShowsTheComputerThePersonalFolderAndTheRootVolume)
{
    frmDataGrid &w = load();
    ASSERT_EQ(w.tvwDirTree->topLevelItemCount(), 1);
    const QTreeWidgetItem *computer = w.tvwDirTree->topLevelItem(0);
    EXPECT_EQ(DirTree::nodeKey(computer), "root");
    EXPECT_FALSE(computer->text(0).isEmpty());
    ASSERT_GE(computer->childCount(), 2);
    const QString personal = AppFolder::path() + "Audio-Video";
    EXPECT_EQ(computer->child(0)->text(0), "Personal Audio/Video");
    EXPECT_EQ(DirTree::nodeKey(computer->child(0)), personal);
    EXPECT_TRUE(QFileInfo(personal).isDir()) << "created when missing";
    EXPECT_EQ(library().PersonalFolder, personal + "/");
    EXPECT_EQ(DirTree::nodeKey(computer->child(1)), "/");
    EXPECT_TRUE(computer->child(1)->text(0).endsWith(" (/)"));
}

// The stored path is found both as written and in other capitals. Either way it selects the node
// with the real-case key and no trailing slash, and its parent is expanded.
TEST_F(LibraryWindow, StoredFolderOpensItsNodeInAnyCapitals)
{
    const QString karaoke = home.root() + "/Music/Karaoke";
    QDir().mkpath(karaoke + "/inner");
    ini().writeString("DATABASE", "CurDir", karaoke + "/");
    frmDataGrid &w = load();
    for (const QString &stored : {karaoke + "/", home.root() + "/music/karaoke/"}) {
        w.LoadTreeView(stored);
        const QTreeWidgetItem *node = w.tvwDirTree->currentItem();
        ASSERT_NE(node, nullptr) << stored.toStdString();
        EXPECT_EQ(DirTree::nodeKey(node), karaoke);
        EXPECT_EQ(node->text(0), "Karaoke");
        EXPECT_TRUE(node->parent()->isExpanded());
    }
}

// Clicking a folder node stores it, with a trailing slash, as the current folder and in CurDir. It
// lists its files and redraws the screen once.
TEST_F(LibraryWindow, NodeClickListsTheFolderAndRemembersIt)
{
    const QString folder = home.root() + "/Songs";
    TempAppHome::writeFileAt(folder + "/a.kar", "x");
    QDir().mkpath(folder + "/Sub/deeper");
    frmDataGrid &w = load();
    QTreeWidgetItem *songs = DirTree::openPath(w.tvwDirTree, folder);
    ASSERT_NE(songs, nullptr);
    const int screens = lyrics.redraws;

    emit w.tvwDirTree->itemClicked(songs, 0);
    EXPECT_EQ(library().CurrentFolder, folder + "/");
    EXPECT_EQ(ini().readString("DATABASE", "CurDir", {}), folder + "/");
    ASSERT_EQ(w.ListView1->topLevelItemCount(), 1);
    EXPECT_EQ(w.ListView1->topLevelItem(0)->text(0), "a.kar");
    EXPECT_EQ(lyrics.redraws, screens + 1);

    emit w.tvwDirTree->itemClicked(songs, 0);
    EXPECT_EQ(lyrics.redraws, screens + 1) << "the current folder again does nothing";

    // Opening a node reads its child folders and their children, without opening those.
    songs->setExpanded(true);
    ASSERT_EQ(songs->childCount(), 1);
    EXPECT_EQ(DirTree::nodeKey(songs->child(0)), folder + "/Sub");
    EXPECT_EQ(songs->child(0)->childCount(), 1) << "read on opening, itself still closed";
    songs->setExpanded(false);
    EXPECT_EQ(library().CurrentFolder, folder + "/") << "a collapse changes nothing";

    // Clicking the top-level node clears the path label and keeps the current folder.
    w.lblPath->setText("x");
    emit w.tvwDirTree->itemClicked(w.tvwDirTree->topLevelItem(0), 0);
    EXPECT_TRUE(w.lblPath->text().isEmpty());
    EXPECT_EQ(library().CurrentFolder, folder + "/");
}

// A directory in the settings file's place makes the write fail. Panel 2 shows SettingsNotWritten
// with the path, no box appears, and the chosen query still opens.
TEST_F(LibraryWindow, ChoosingAQueryThatCannotBeRememberedSaysSoWithThePath)
{
    load(makeDatabase("songs.zdb", {{"A", "", 0, "", "/s/a.kar"}}), 1, DefaultRecordSource());
    ASSERT_GT(window->lstQuery->count(), 0);
    // A folder in the settings file's place: no write can succeed, whoever runs the test.
    const QString path = AppFolder::settingsFile();
    QFile::remove(path);
    QDir().mkpath(path);
    window->lstQuery->setCurrentRow(0);
    window->lstQuery_Click();
    EXPECT_EQ(panel(2), GetMessageText(MessageNumber::SettingsNotWritten) + path);
    EXPECT_EQ(window->Data1().model().rowCount(), 1); // the query is open all the same
    EXPECT_TRUE(boxes.shown.isEmpty());
}
