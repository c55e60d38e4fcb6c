/*
 * Tests the import dialog and the scan behind it. They cover the file pattern built from the 30
 * extension flags, listing a folder or a tree, taking author, category and name from folder and
 * file names, and writing the chosen files as rows of [All Songs]. Most tests lay out files with
 * touch and open frmImport through open, which sets CurrentFolder before Form_Load. They then
 * press OK and read the rows back in ID order with rows. fakeLyrics replaces the lyric check,
 * except in one test that reads real MIDI files. Results come from the dialog's labels and check
 * lists, the fake library link and FakeMessageBoxes.
 */
#include "DbToolsFixture.h"

#include "core/LyricCounts.h"
#include "core/MidiHeaderReader.h"
#include "dbtools/FilePattern.h"
#include "dbtools/ImportScan.h"
#include "dbtools/frmImport.h"
#include "playback/MidiFileHeaderReader.h"
#include "support/SmfWriter.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Files whose name begins with "y" hold lyrics.
LyricCheckResult fakeLyrics(const QString &path, bool, bool)
{
    LyricCheckResult r;
    // A file beginning with "y" reports -1 (has lyrics) and any other 0; an imported y file gets
    // code "K" in front of the typed code.
    r.HasLyrics = QFileInfo(path).fileName().startsWith(QLatin1Char('y')) ? -1 : 0;
    return r;
}

QStringList texts(const CheckListModel &m)
{
    QStringList out;
    for (int i = 0; i < m.count(); ++i)
        out << m.text(i);
    return out;
}

QList<bool> checks(const CheckListModel &m)
{
    QList<bool> out;
    for (int i = 0; i < m.count(); ++i)
        out << m.isChecked(i);
    return out;
}

struct Row {
    // Every column is kept as text, so transpose is compared as "0".
    QString transpose, author, category, codes, name, midiFile;
};

} // namespace

class Import : public DbToolsFixture {
protected:
    QList<Row> rows()
    {
        auto db = connect();
        ResultTable t;
        EXPECT_FALSE(db->query("SELECT Transpose, Author, Category, Codes, Name, MidiFile FROM "
                               "[All Songs] ORDER BY ID",
                               {}, t));
        QList<Row> out;
        for (qsizetype r = 0; r < t.rowCount(); ++r)
            out << Row{t.text(r, 0), t.text(r, 1), t.text(r, 2),
                       t.text(r, 3), t.text(r, 4), t.text(r, 5)};
        return out;
    }

    std::unique_ptr<frmImport> open(const QString &folder)
    {
        sharedState().library.CurrentFolder = folder;
        // The dialog reads the display settings, so a test's change to ActiveExtensions applies to
        // it.
        auto w = std::make_unique<frmImport>(library, Settings::instance().display, fakeLyrics);
        EXPECT_TRUE(w->Form_Load());
        return w;
    }

    QString blueBand()
    {
        // Read from the path, the folder gives the author and its parent the category. z.txt is
        // not listed under the two active types.
        touch("Pop Dance/the blue band/x.mid");
        touch("Pop Dance/the blue band/y.kar");
        touch("Pop Dance/the blue band/z.txt");
        return home.root() + "/Pop Dance/the blue band/";
    }
};

TEST(FilePatternTest, BuildsFromActiveTypesAndMatchesWithoutCase)
{
    const QString allOff(30, QLatin1Char('-'));
    struct Case {
        QString active;
        QString pattern;
    };
    // Flag 0 gives MID and MIDI, flag 1 gives KAR, and flag 2 gives RMI and RMID. With no flag
    // active the pattern is "*.*".
    const Case cases[] = {
        {"**" + QString(28, QLatin1Char('-')), "*.MID;*.MIDI;*.KAR"},
        {allOff, "*.*"},
        {"--*" + QString(27, QLatin1Char('-')), "*.RMI;*.RMID"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BuildFilePattern(c.active), c.pattern);

    const FilePattern mid(BuildFilePattern("*" + QString(29, QLatin1Char('-'))));
    EXPECT_TRUE(mid.matches("x.MIDI"));
    EXPECT_TRUE(mid.matches("y.mid"));
    EXPECT_FALSE(mid.matches("z.txt"));
    // Case does not matter, but a name with no extension does not match a type pattern.
    EXPECT_FALSE(mid.matches("mid"));
    const FilePattern all("*.*");
    // "*.*" also matches a name with no dot.
    EXPECT_TRUE(all.matches("README"));
    EXPECT_TRUE(all.matches("z.txt"));
}

TEST_F(Import, NoActiveTypeListsEveryFile)
{
    Settings::instance().display.ActiveExtensions = QString(30, QLatin1Char('-'));
    touch("plain/README");
    touch("plain/a.txt");
    auto w = open(home.root() + "/plain");
    // In byte order "README" would sort before "a.txt", so this result shows the list is sorted
    // without regard to case.
    EXPECT_EQ(texts(w->files), QStringList({"a.txt", "README"}));
}

TEST_F(Import, SingleFolderListsNewSongsWithAuthorAndCategory)
{
    auto w = open(blueBand());
    EXPECT_EQ(texts(w->files), QStringList({"x.mid", "y.kar"}));
    EXPECT_EQ(checks(w->files), QList<bool>({true, true}));
    // Each word of the folder name is capitalised: "the blue band" becomes "The Blue Band".
    EXPECT_EQ(w->txtAuthor->text(), "The Blue Band");
    EXPECT_EQ(w->txtCategory->text(), "Pop Dance");
    // This label shows the number of files listed.
    EXPECT_EQ(w->Label1[1]->text(), "2");
    EXPECT_TRUE(w->cmdOK->isEnabled());
}

TEST_F(Import, ImportAddsRowsWithLyricCodesAndShowsTheSummary)
{
    const QString folder = blueBand();
    auto w = open(folder);
    w->chkLyr->setChecked(true);
    w->txtCodes->setText("X");
    w->cmdOK_Click();

    const QList<Row> r = rows();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].transpose, "0");
    EXPECT_EQ(r[0].author, "The Blue Band");
    EXPECT_EQ(r[0].category, "Pop Dance");
    EXPECT_EQ(r[0].name, "x");
    EXPECT_EQ(r[0].codes, "X");
    EXPECT_EQ(r[0].midiFile, folder + "x.mid");
    EXPECT_EQ(r[1].name, "y");
    // y.kar has lyrics, so "K" goes before the typed "X".
    EXPECT_EQ(r[1].codes, "KX");
    EXPECT_EQ(r[1].midiFile, folder + "y.kar");
    EXPECT_EQ(w->lblImported->text(), "2");
    EXPECT_EQ(w->lblNotImported->text(), "0");
    EXPECT_EQ(w->lblKaraoke->text(), "1");
    ASSERT_EQ(boxes.shown.size(), 1);
    // The summary is the imported count followed by message 846. The grid is then reopened once
    // and switched to the database view.
    EXPECT_EQ(boxes.shown[0].text, "2" + GetMessageText(846));
    EXPECT_EQ(library.reopened, 1);
    EXPECT_TRUE(library.dbView);
    EXPECT_EQ(library.data1.model().rowCount(), 2);
}

TEST_F(Import, TheLyricCheckReadsEachSongFile)
{
    // The real header reader must be installed for ReadMidiFileInfo to parse the files. It is
    // removed afterwards so other tests do not use it.
    setMidiHeaderReaderFactory([] { return std::make_unique<MidiFileHeaderReader>(); });
    // y.kar holds 400 lyric events, x.mid notes only.
    auto song = [](int lyricEvents) {
        SmfWriter writer(1, 480);
        writer.addTrack().tempo(0, 500000);
        SmfTrack &words = writer.addTrack();
        for (int i = 0; i < lyricEvents; ++i)
            words.meta(20, 0x05, "a");
        words.noteOn(0, 0, 60, 100).noteOff(480, 0, 60);
        return writer.toBytes();
    };
    touch("lyrics/x.mid", song(0));
    touch("lyrics/y.kar", song(400));
    sharedState().library.CurrentFolder = home.root() + "/lyrics/";
    frmImport w(library, Settings::instance().display, ReadMidiFileInfo);
    ASSERT_TRUE(w.Form_Load());
    w.chkLyr->setChecked(true);
    w.txtCodes->setText("X");
    w.cmdOK_Click();
    setMidiHeaderReaderFactory({});

    const QList<Row> r = rows();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].codes, "X");
    EXPECT_EQ(r[1].codes, "KX");
    EXPECT_EQ(w.lblKaraoke->text(), "1");
}

TEST_F(Import, SongsAlreadyStoredAreLeftOutOrListedUnchecked)
{
    const QString folder = blueBand();
    // The first import stores both files.
    open(folder)->cmdOK_Click();
    boxes.shown.clear();

    auto w = open(folder);
    // Songs already stored are left out, and with nothing left the OK button is disabled.
    EXPECT_TRUE(texts(w->files).isEmpty());
    EXPECT_FALSE(w->cmdOK->isEnabled());

    // A stored song checked again is counted as present, with the lyric check or without.
    for (const bool lyricCheck : {false, true}) {
        SCOPED_TRACE(lyricCheck);
        boxes.shown.clear();
        w = open(folder);
        w->chkLyr->setChecked(lyricCheck);
        // With chkMatch on, stored songs are listed again but unchecked.
        w->chkMatch->setChecked(true);
        EXPECT_EQ(texts(w->files), QStringList({"x.mid", "y.kar"}));
        EXPECT_EQ(checks(w->files), QList<bool>({false, false}));

        w->files.setChecked(1, true);
        EXPECT_TRUE(w->cmdOK->isEnabled());
        w->cmdOK_Click();
        // Importing a stored song adds no row, unchecks it and counts it under message 847.
        EXPECT_EQ(rows().size(), 2);
        EXPECT_FALSE(w->files.isChecked(1));
        EXPECT_EQ(w->lblKaraoke->text(), "0");
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text,
                  "0" + GetMessageText(846) + "\r" + "1" + GetMessageText(847));
    }
}

TEST_F(Import, SubFoldersKeepRealCaseSkipLinksAndTakeEachFoldersNames)
{
    touch("tree/Pop Dance/the blue band/x.mid");
    touch("tree/Rock/Red/Y.MID");
    touch("tree/empty/readme.txt");
    // The link makes a loop back to the top folder. It must be skipped, or the walk would list the
    // tree again.
    ASSERT_TRUE(QFile::link(home.root() + "/tree", home.root() + "/tree/Rock/Red/loop"));

    auto w = open(home.root() + "/tree");
    w->chkFolders->setChecked(true);
    EXPECT_EQ(texts(w->folders), QStringList({home.root() + "/tree/Pop Dance/the blue band",
                                              home.root() + "/tree/Rock/Red"}));
    EXPECT_EQ(texts(w->files), QStringList({home.root() + "/tree/Pop Dance/the blue band/x.mid",
                                            home.root() + "/tree/Rock/Red/Y.MID"}));
    w->cmdOK_Click();

    const QList<Row> r = rows();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].author, "The Blue Band");
    EXPECT_EQ(r[0].category, "Pop Dance");
    EXPECT_EQ(r[0].name, "x");
    // Each file takes author and category from its own two folders, and "Y.MID" keeps its case.
    EXPECT_EQ(r[1].author, "Red");
    EXPECT_EQ(r[1].category, "Rock");
    EXPECT_EQ(r[1].name, "Y");
}

// With every file taken, a folder is listed only when one of its files is of a known type;
// hidden files are not listed, hidden folders are walked, links to files are listed.
TEST_F(Import, SubFoldersListTheVisibleFilesOfFoldersHoldingAKnownType)
{
    Settings::instance().display.ActiveExtensions = QString(30, QLatin1Char('-'));
    const QString tree = home.root() + "/tree";
    touch("tree/a/B.mid");
    touch("tree/a/a.txt");
    touch("tree/a/.hidden.mid");
    touch("tree/notes/readme.txt");
    touch("tree/.cache/c.kar");
    // A symbolic link to a file is listed like the file itself.
    ASSERT_TRUE(QFile::link(tree + "/.cache/c.kar", tree + "/a/link.kar"));

    auto w = open(tree);
    w->chkFolders->setChecked(true);
    // notes holds no known type and is left out. The hidden .cache is walked, and .hidden.mid is
    // not listed.
    EXPECT_EQ(texts(w->folders), QStringList({tree + "/.cache", tree + "/a"}));
    // The files are sorted without case, so a.txt comes before B.mid.
    EXPECT_EQ(texts(w->files), QStringList({tree + "/.cache/c.kar", tree + "/a/a.txt",
                                            tree + "/a/B.mid", tree + "/a/link.kar"}));
}

TEST_F(Import, NamesAreCutAtTheLastDotAndFiftyCharacters)
{
    Settings::instance().display.ActiveExtensions = QString(30, QLatin1Char('-'));
    const QString longName(52, QLatin1Char('a'));
    touch("names/" + longName + ".mid");
    touch("names/my.song.v2.kar");
    touch("names/README");
    open(home.root() + "/names")->cmdOK_Click();

    QStringList names;
    for (const Row &r : rows())
        names << r.name;
    names.sort();
    // 52 letters are cut to 50. "my.song.v2.kar" loses only its last extension. README has no dot
    // and stays whole.
    EXPECT_EQ(names, QStringList({"README", QString(50, QLatin1Char('a')), "my.song.v2"}));
}

TEST_F(Import, ARefusedRowIsReportedAndTheOthersAreImported)
{
    const QString folder = blueBand();
    auto db = connect();
    // The trigger makes the database refuse any row named "x".
    ASSERT_FALSE(db->exec("CREATE TRIGGER refuse BEFORE INSERT ON [All Songs] WHEN NEW.Name = 'x' "
                          "BEGIN SELECT RAISE(ABORT, 'x is refused'); END"));
    // The test's connection is closed before the dialog opens.
    db.reset();

    auto w = open(folder);
    w->cmdOK_Click();
    ASSERT_EQ(boxes.shown.size(), 2);
    const QString error = boxes.shown[0].text;
    // The error box names the file and ends with the database's own message.
    EXPECT_TRUE(error.startsWith("Error on \"" + folder + "x.mid\"\r\r")) << error.toStdString();
    EXPECT_TRUE(error.endsWith("  x is refused")) << error.toStdString();
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Exclamation);
    // The refused file is unchecked and counted as not imported, while y.kar is still imported.
    EXPECT_FALSE(w->files.isChecked(0));
    EXPECT_EQ(w->lblNotImported->text(), "1");
    EXPECT_EQ(w->lblImported->text(), "1");
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows()[0].name, "y");
    // The summary joins the imported count with message 846 and the refused count with message
    // 848.
    EXPECT_EQ(boxes.shown[1].text, "1" + GetMessageText(846) + "\r1" + GetMessageText(848));
}

TEST_F(Import, AFullListWithStoredSongsIsBuiltAgainWithTheNewOnes)
{
    const QString folder = home.root() + "/many/";
    for (int i = 0; i < 4; ++i)
        touch(QStringLiteral("many/s%1.mid").arg(i));
    auto db = connect();
    ASSERT_FALSE(
        db->exec("INSERT INTO [All Songs] (Name, MidiFile) VALUES ('s0', ?)", {folder + "s0.mid"}));

    CheckListModel folders, files;
    // The lookup returns the paths that are already stored; here only s0.mid.
    ImportScan scan(folders, files, [&](const QStringList &paths) {
        return paths.contains(folder + "s0.mid") ? QSet<QString>{folder + "s0.mid"}
                                                 : QSet<QString>{};
    });
    scan.StartFolder = folder;
    scan.Pattern = FilePattern("*.MID");
    // The limit of 3 is below the 4 files, so the list fills up.
    scan.maxFiles = 3;
    scan.Match = true;
    scan.list();

    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(1286) + "\r\n" + GetMessageText(1288) + " '" +
                                       GetMessageText(1287) + "' " + GetMessageText(1289));
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Exclamation);
    // When the list fills with Match on, the scan warns, turns Match off and lists again with only
    // the new songs.
    EXPECT_FALSE(scan.Match);
    EXPECT_EQ(texts(files), QStringList({"s1.mid", "s2.mid", "s3.mid"}));
}
