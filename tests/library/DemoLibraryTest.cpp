/*
 * Tests the demo library of a first start: DemoLibrary::seed names the demo database in the
 * settings only when none is named yet, and the library window then lists the seeded songs. The
 * fixture joins a main frame and fake lyrics to the neighbours and fakes the message boxes, the
 * beeper and the dialogs, so the tests can read a status panel, the beeps and the boxes shown.
 * Further cases cover a missing Demo folder, an existing file of the demo name, a missing built
 * database, a read-only settings file and the mode of new files.
 */
#include "FakeLibraryDialogs.h"
#include "support/LibraryFixture.h"

#include "core/MessageNumbers.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/mainwindow/frmMain.h"
#include "core/neighbours/Neighbours.h"
#include "library/DemoLibrary.h"
#include "library/SongFields.h"
#include "library/frmDataGrid.h"
#include "platform/IniFile.h"
#include "support/FakeBeeper.h"
#include "support/FakeMessageBoxes.h"
#include "support/ReadOnlyFile.h"
#include "support/ScopedUmask.h"
#include "support/fakes/FakeLyrics.h"
#include "support/fakes/FakeNeighbours.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QTableView>

// The demo library of a first start: the seeded songs in AppFolder/Demo/ and the demo song
// database that the settings name, as the library window then shows it.
class DemoLibraryTest : public LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp(); // the program folder seeded from the built data folder
        frame = std::make_unique<frmMain>();
        // The frame is given to the neighbours, so that status text written during seeding reaches
        // a panel the read-only test can check.
        neighbours().frame = frame.get();
        neighbours().lyrics = &lyrics;
    }

    IniFile ini() { return IniFile(AppFolder::settingsFile()); }
    QString demoDatabase() const { return home.appFolder() + "Demo.zdb"; }
    // A missing key reads as "(none)", which keeps it apart from a key set to an empty value.
    QString setting(const QString &key) { return ini().readString("DATABASE", key, "(none)"); }

    // The library window as start-up loads it.
    frmDataGrid &loadWindow()
    {
        // The window gets the fake dialogs before Form_Load, so a test can answer its file
        // questions by setting `dialogs` first.
        window = std::make_unique<frmDataGrid>(Settings::instance().display);
        window->setDialogs(&dialogs);
        window->Form_Load();
        return *window;
    }

    static QStringList builtSongs()
    {
        // The .kar files that the built data folder holds under seed/Demo; the first start is
        // expected to copy each of them into the program folder's Demo folder.
        return QDir(AppFolder::dataFolder() + "seed/Demo").entryList({"*.kar"}, QDir::Files);
    }

    FakeMessageBoxes boxes;
    FakeBeeper beeper;
    FakeNeighbours fakes;
    FakeLyrics lyrics{fakes.log};
    std::unique_ptr<frmMain> frame;
    FakeLibraryDialogs dialogs;
    std::unique_ptr<frmDataGrid> window;
};

TEST_F(DemoLibraryTest, AFirstStartListsEveryDemoSongInTheLibraryGrid)
{
    const QStringList songs = builtSongs();
    ASSERT_GE(songs.size(), 6);
    for (const QString &song : songs)
        EXPECT_TRUE(QFileInfo::exists(home.appFolder() + "Demo/" + song)) << song.toStdString();

    IniFile settings = ini();
    EXPECT_TRUE(DemoLibrary::seed(settings));
    EXPECT_EQ(setting("CurDB"), demoDatabase());
    EXPECT_EQ(setting("RecordSource"), DefaultRecordSource());

    frmDataGrid &w = loadWindow();
    EXPECT_TRUE(boxes.shown.isEmpty());
    // The database option is checked, so the grid shows and not the folder panel.
    EXPECT_TRUE(w.optDBFile->isChecked()); // the grid, not the folder panel
    EXPECT_FALSE(w.grdDataGrid->isHidden());
    const SongTableModel &grid = w.Data1().model();
    ASSERT_EQ(grid.rowCount(), songs.size());
    QStringList names, files;
    for (int r = 0; r < grid.rowCount(); ++r) {
        names << grid.fieldText(r, SongField::Name);
        EXPECT_FALSE(grid.fieldText(r, SongField::Author).isEmpty());
        // Every demo row must have an author, the code "K", and a file in the program folder's
        // Demo folder.
        EXPECT_EQ(grid.fieldText(r, SongField::Codes), "K");
        const QString file = grid.fieldText(r, SongField::Midifile);
        EXPECT_EQ(QFileInfo(file).absolutePath() + '/', home.appFolder() + "Demo/");
        files << QFileInfo(file).fileName();
    }
    // The file names are sorted before they are compared with the built song list.
    files.sort();
    EXPECT_EQ(files, songs);
    EXPECT_TRUE(names.contains("Amazing Grace"));
    EXPECT_TRUE(names.contains("Twinkle, Twinkle, Little Star"));
}

TEST_F(DemoLibraryTest, ADatabaseTheSettingsAlreadyNameIsNeverReplaced)
{
    struct Case {
        const char *what;
        QByteArray settings;
    } cases[] = {
        {"the user's own database",
         "[DATABASE]\nCurDB=/songs/mine.zdb\nRecordSource=Rock\nDBorFiles=0\n"},
        {"a database closed by the user", "[DATABASE]\nCurDB=\nRecordSource=\n"},
    };
    // Each case must leave the settings exactly as written, down to the trailing newline, and must
    // create no demo database.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = home.writeFile("ZELVIO.INI", c.settings);
        IniFile settings(file);
        EXPECT_FALSE(DemoLibrary::seed(settings));
        EXPECT_EQ(settings.lines().join('\n') + '\n', QString::fromLatin1(c.settings));
        EXPECT_FALSE(QFileInfo::exists(demoDatabase()));
    }
}

TEST_F(DemoLibraryTest, ASecondStartKeepsTheUsersChoiceAndWhatTheUserDeleted)
{
    IniFile settings = ini();
    ASSERT_TRUE(DemoLibrary::seed(settings));

    // The user opens a database of their own and deletes the demo database.
    settings.writeString("DATABASE", "CurDB", "/songs/mine.zdb");
    QFile::remove(demoDatabase());
    // After the user's own choice, seed must neither rename the database nor make the deleted demo
    // database again.
    EXPECT_FALSE(DemoLibrary::seed(settings));
    EXPECT_EQ(setting("CurDB"), "/songs/mine.zdb");
    EXPECT_FALSE(QFileInfo::exists(demoDatabase()));
}

TEST_F(DemoLibraryTest, WithoutTheDemoFolderTheLibraryStillOpensAndAPlayedRowIsReportedMissing)
{
    IniFile settings = ini();
    ASSERT_TRUE(DemoLibrary::seed(settings));
    ASSERT_TRUE(QDir(home.appFolder() + "Demo").removeRecursively());

    frmDataGrid &w = loadWindow();
    ASSERT_EQ(w.Data1().model().rowCount(), builtSongs().size());
    w.grdDataGrid->setCurrentIndex(w.Data1().model().index(0, 0));
    // The database still lists every row without the Demo folder, but playing one must start no
    // song and beep once.
    w.grdDataGrid_DblClick();
    EXPECT_TRUE(fakes.log.starting("PlaySong").isEmpty());
    EXPECT_EQ(beeper.count, 1);
}

TEST_F(DemoLibraryTest, AFileOfTheDemoDatabasesNameIsKeptAndNamed)
{
    const QString mine = makeDatabase("Demo.zdb", {{"Mine", "Me", 0, "", "/s/mine.kar"}});
    const QByteArray before = [&] {
        QFile f(mine);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    IniFile settings = ini();
    // A file that already has the demo database's name is named in the settings but never
    // overwritten: its bytes stay the same.
    EXPECT_TRUE(DemoLibrary::seed(settings));
    EXPECT_EQ(setting("CurDB"), mine);
    QFile f(mine);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(DemoLibraryTest, WithoutABuiltDemoDatabaseNothingIsNamedAndNothingLeftBehind)
{
    home.useOwnDataFolder(); // an installation without the demo data
    IniFile settings = ini();
    EXPECT_FALSE(DemoLibrary::seed(settings));
    EXPECT_FALSE(settings.hasKey("DATABASE", "CurDB"));
    // No half-made Demo.zdb file, or any file starting with that name, may be left behind.
    EXPECT_EQ(QDir(home.appFolder()).entryList({"Demo.zdb*"}, QDir::Files), QStringList());
}

TEST_F(DemoLibraryTest, AReadOnlySettingsFileIsNamedOnceAndKeptWhole)
{
    const QByteArray before = "[SETUP]\r\nLanguage=0\r\n";
    const QString path = home.writeFile("ZELVIO.INI", before);
    const ReadOnlyFile readOnly(path);
    if (!readOnly.active())
        GTEST_SKIP() << "no way to make a file read-only here";
    IniFile settings = ini();
    // The failed write is reported once, in status panel 2, with the message text followed by the
    // path; no box is shown, and the file keeps its bytes, CRLF endings included.
    EXPECT_FALSE(DemoLibrary::seed(settings));
    EXPECT_EQ(frame->panelText(2), GetMessageText(MessageNumber::SettingsNotWritten) + path);
    EXPECT_TRUE(boxes.shown.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

// The files the program makes for the host through a temporary file get the mode of any new
// file of theirs (0666 less the umask): a seed copied into the program folder, the demo
// database and a new database made from the library window.
TEST_F(DemoLibraryTest, FilesMadeForTheHostGetTheModeOfANewFile)
{
    // With umask 027, a new file gets 0666 & ~027 = 0640, the mode every file checked below must
    // have.
    const ScopedUmask mask(027);
    const QString seeded = home.appFolder() + "Database.new";
    ASSERT_TRUE(QFile::remove(seeded));
    // With Database.new removed, seeding the program folder must copy it again and report that it
    // did.
    EXPECT_TRUE(AppFolder::seed().contains("Database.new"));
    IniFile settings = ini();
    ASSERT_TRUE(DemoLibrary::seed(settings));
    frmDataGrid &w = loadWindow();
    const QString fresh = home.appFolder() + "fresh.zdb";
    dialogs.saveAnswer = fresh;
    w.DB_New();
    EXPECT_TRUE(boxes.shown.isEmpty());
    for (const QString &made : {seeded, demoDatabase(), fresh})
        EXPECT_EQ(modeOf(made), mode_t(0640)) << made.toStdString();
}
