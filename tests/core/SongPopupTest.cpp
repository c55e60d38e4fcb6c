/*
 * Drives SongPopupCommand with numbered menu items against MenuFakes, which records the library,
 * player and mixer calls the command makes, and checks those calls, the files on disk and the
 * message boxes shown. Each case sets the shared current folder and the library's view, files,
 * 1-based selection and row columns first, because the command reads them to build paths and to
 * pick its branch. Each case builds a fresh MenuFakes, so recorded calls never carry over from one
 * case to the next. Most commands end with a single picFiles_Refresh; the AddToDatabase and media
 * Info tests check cases where it is left out. ReportSource replaces the Info report source for
 * one case and clears it again when destroyed.
 */
#include "core/mainwindow/SongPopup.h"
#include "MenuFakes.h"
#include "core/CoreState.h"
#include "core/ZelLocalize.h"
#include "core/ZelRegistry.h"
#include "core/neighbours/SharedState.h"
#include "playback/MidiFileHeaderReader.h"
#include "support/FakeMessageBoxes.h"
#include "support/FileBytes.h"
#include "support/SmfWriter.h"
#include "support/TempAppHome.h"
#include "support/ZipWriter.h"
#include "support/fakes/FakeChords.h"
#include "support/fakes/FakePlayer.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Values for the library's dbView. The same item index leads to different library calls in the two
// views, as the case tables below show.
constexpr int DatabaseView = 1;
constexpr int FileView = 0;

// Looks up message text by number with an empty default, so expected texts follow whichever
// catalogue is loaded instead of fixed strings.
QString msg(int number)
{
    return GetMessageText(number, QString());
}

// The report source of the Info item, restored afterwards.
class ReportSource {
public:
    // Registers a source that records each path it is asked about and always answers with the same
    // report, so a case can check both the path the command built and the box that follows.
    explicit ReportSource(SongReport report)
    {
        // The lambda captures this to append to paths, so the source must stay registered only
        // while the object lives.
        setSongReportSource([report, this](const QString &path) {
            paths << path;
            return report;
        });
    }
    // Clearing the source keeps later code from calling into the destroyed object's paths.
    ~ReportSource() { setSongReportSource({}); }
    QStringList paths;
};

} // namespace

TEST(SongPopup, EachItemReachesItsLibraryMemberThenRepaintsOnce)
{
    struct Case {
        int index;
        int view;
        QStringList calls; // before the repaint
    };
    // Each listed item and view must give exactly these calls before the repaint. FindInFolder
    // gets the current folder verbatim, so "/s/" set below shows up as FindInFolder(/s/).
    const QList<Case> cases{
        {0, DatabaseView, {"grdDataGrid_DblClick @1"}},
        {0, FileView, {"ListView1_DblClick"}},
        {2, DatabaseView, {"FindInColumn()"}},
        {2, FileView, {"FindInFolder(/s/)"}},
        {4, DatabaseView, {"FindNext"}},
        {4, FileView, {"FindNext"}},
        {25, DatabaseView, {"ListView1_StartLabelEdit"}},
        {25, FileView, {"ListView1_StartLabelEdit"}},
        {99, FileView, {"FillFileList"}},
        {99, DatabaseView, {"cmdRefresh_Click"}},
    };
    // Items missing from the table, including -1 and 100 on both sides of the range, reach no
    // library member but still repaint once; item 9 in either view records only picFiles_Refresh.
    QList<Case> nothing;
    for (int index : {1, 9, 29, 39, 89, 96, -1, 100})
        for (int view : {DatabaseView, FileView})
            nothing << Case{index, view, {}};
    for (const Case &c : cases + nothing) {
        MenuFakes m;
        sharedState().library.CurrentFolder = "/s/";
        m.library.dbView = c.view;
        m.library.files = {"a.kar"};
        m.library.selected = {1}; // a selected file does not change what the grid plays
        SongPopupCommand(c.index);
        EXPECT_EQ(m.calls(), c.calls + QStringList{"picFiles_Refresh"})
            << "item " << c.index << " view " << c.view;
    }
}

TEST(SongPopup, CopyAndMoveHandTheSongToTheLibraryAndMoveRefillsOnlyTheFileList)
{
    {
        MenuFakes m;
        m.library.dbView = DatabaseView;
        // In the database view column 1 gives the name and column 11 the path. Item 11 there
        // passes flag 1 and, unlike the file view, does not refill the file list.
        m.library.columns = {{1, "Song"}, {11, "/db/Song.kar"}};
        SongPopupCommand(11);
        EXPECT_EQ(m.calls(),
                  QStringList({"CopyOrMoveFilesTo(/db/Song.kar,Song,1)", "picFiles_Refresh"}));
    }
    struct Case {
        int index;
        QString item;
        QStringList calls;
    };
    // The name handed on is the file name with its last extension removed: a.b.kar gives a.b, and
    // README, having no dot, is passed whole. Item 11 passes flag 1 and then refills and focuses
    // the list; item 10 passes 0 and does neither.
    const QList<Case> cases{
        {11,
         "Song.Mid",
         {"CopyOrMoveFilesTo(/s/Song.Mid,Song,1)", "FillFileList", "ListView1_SetFocus"}},
        {10, "Song.Mid", {"CopyOrMoveFilesTo(/s/Song.Mid,Song,0)"}},
        {10, "a.b.kar", {"CopyOrMoveFilesTo(/s/a.b.kar,a.b,0)"}},
        // A name without an extension is offered whole.
        {10, "README", {"CopyOrMoveFilesTo(/s/README,README,0)"}},
    };
    for (const Case &c : cases) {
        MenuFakes m;
        // No trailing slash here: the command adds the separator, so the path becomes /s/Song.Mid.
        sharedState().library.CurrentFolder = "/s";
        m.library.files = {c.item};
        m.library.selected = {1};
        SongPopupCommand(c.index);
        EXPECT_EQ(m.calls(), c.calls + QStringList{"picFiles_Refresh"}) << c.item.toStdString();
    }
}

// Cut, Copy and Paste on the real file operations.
TEST(SongPopup, PasteMovesAfterCutCopiesAfterCopyAndAsksBeforeReplacing)
{
    TempAppHome home;
    InitLanguages();
    useLanguageCatalogue(0);
    MenuFakes m;
    FakeMessageBoxes boxes;
    const QString a = home.root() + "/A", b = home.root() + "/B", c = home.root() + "/C";
    for (const QString &f : {a, b, c})
        QDir().mkpath(f);
    TempAppHome::writeFileAt(a + "/a.kar", "a");
    TempAppHome::writeFileAt(a + "/b.kar", "b");
    m.library.files = {"a.kar", "b.kar"};
    m.library.selected = {1, 2};

    // Cut in A, then paste in B: both files move, A loses a.kar, and no box appears because B held
    // neither name.
    sharedState().library.CurrentFolder = a;
    SongPopupCommand(30);
    sharedState().library.CurrentFolder = b;
    SongPopupCommand(32);
    EXPECT_EQ(readAll(b + "/a.kar"), "a");
    EXPECT_EQ(readAll(b + "/b.kar"), "b");
    EXPECT_FALSE(QFile::exists(a + "/a.kar"));
    EXPECT_TRUE(boxes.shown.isEmpty());

    SongPopupCommand(31); // copy from B
    // Pasting the copy into C must leave B's a.kar in place, unlike the earlier cut.
    sharedState().library.CurrentFolder = c;
    SongPopupCommand(32);
    EXPECT_EQ(readAll(c + "/a.kar"), "a");
    EXPECT_EQ(readAll(b + "/a.kar"), "a") << "a copy leaves the source";

    // C now holds a different a.kar and no b.kar, so exactly one box asks, about a.kar. Answering
    // No keeps "mine", and B is still untouched.
    TempAppHome::writeFileAt(c + "/a.kar", "mine");
    QFile::remove(c + "/b.kar");
    boxes.next = MessageBoxes::No;
    SongPopupCommand(32);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.contains("a.kar"));
    EXPECT_EQ(readAll(c + "/a.kar"), "mine");
    EXPECT_EQ(readAll(b + "/a.kar"), "a");
    // Three refills, matching the three pastes.
    EXPECT_EQ(m.calls().count("FillFileList"), 3);
}

TEST(SongPopup, DeleteHandsTheGatheredFilesOrTheRowToTheLibrary)
{
    MenuFakes m;
    sharedState().library.CurrentFolder = "/s";
    m.library.files = {"a.kar", "b.kar", "c.kar"};
    // Selection is 1-based: {1, 3} picks a.kar and c.kar.
    m.library.selected = {1, 3};
    m.library.columns = {{11, "/db/x.kar"}};
    SongPopupCommand(20);
    m.library.dbView = DatabaseView;
    SongPopupCommand(20);
    // The file view joins the folder paths with '|' and ends with "||", flag 0; the database view
    // passes the row's column-11 path alone, flag 1.
    EXPECT_EQ(m.calls().filter("DeleteSongs"),
              QStringList({"DeleteSongs(/s/a.kar|/s/c.kar||,0)", "DeleteSongs(/db/x.kar,1)"}));
}

TEST(SongPopup, ExtractUnpacksIntoTheCurrentFolderThenReloadsTreeAndList)
{
    TempAppHome home;
    InitLanguages();
    useLanguageCatalogue(0);
    MenuFakes m;
    FakeMessageBoxes boxes;
    const QString folder = home.root() + "/songs";
    QDir().mkpath(folder);
    ZipWriter zip;
    zip.add("in.kar", "inside");
    ASSERT_TRUE(zip.write(folder + "/x.zip"));
    sharedState().library.CurrentFolder = folder;
    // The command reads ZipProgramPath from coreState, so it is filled from FindZipProgram before
    // the item runs.
    coreState().ZipProgramPath = FindZipProgram();
    m.library.files = {"x.zip"};
    m.library.selected = {1};

    SongPopupCommand(27);
    EXPECT_EQ(readAll(folder + "/in.kar"), "inside");
    // The tree is reloaded at the current folder before the file list is refilled.
    EXPECT_EQ(m.calls(),
              QStringList({"ReloadTreeView(" + folder + ")", "FillFileList", "picFiles_Refresh"}));
}

TEST(SongPopup, AddToDatabaseWithNothingSelectedReturnsAtOnce)
{
    MenuFakes m;
    m.library.files = {"a.kar"};
    // With nothing selected item 40 returns before any call, the repaint included.
    SongPopupCommand(40);
    EXPECT_TRUE(m.calls().isEmpty());
    m.library.selected = {1};
    SongPopupCommand(40);
    EXPECT_EQ(m.calls(), QStringList({"AddFilesToDB", "picFiles_Refresh"}));
}

TEST(SongPopup, InfoShowsTheFormatTracksAndLyricCountsOfAMidiFile)
{
    TempAppHome home;
    InitLanguages();
    useLanguageCatalogue(0);
    const QString crlf = "\r\n";
    // Every Info text starts with this header, built from the {1, 7} pair each report carries,
    // each line ending in CRLF.
    const QString header = msg(560) + "1" + crlf + msg(561) + "7" + crlf;
    struct Case {
        QString report;
        QString text;
        MessageBoxes::Icon icon;
    };
    // The report's first four digits and last four digits hold two counts, shown with leading
    // zeros dropped: 03000015 shows 300 and 15 joined by " and ", a part of 0000 is left out, an
    // empty report adds msg(559), and a leading '!' shows the rest of the text with the
    // exclamation icon.
    const QList<Case> cases{
        {"03000015",
         header + msg(555) + "300" + msg(556) + crlf + " and " + crlf + msg(557) + "15" + msg(558),
         MessageBoxes::Information},
        {"00000015", header + msg(557) + "15" + msg(558), MessageBoxes::Information},
        {"03000000", header + msg(555) + "300" + msg(556), MessageBoxes::Information},
        {"00000000", header, MessageBoxes::Information},
        {"", header + msg(559), MessageBoxes::Information},
        {"!xyz", "xyz", MessageBoxes::Exclamation},
    };
    for (const Case &c : cases) {
        MenuFakes m;
        FakeMessageBoxes boxes;
        ReportSource source({c.report, {1, 7}});
        sharedState().library.CurrentFolder = "/s";
        m.library.files = {"a.kar"};
        m.library.selected = {1};
        SongPopupCommand(90);
        // The report is asked for once, with the current folder and the selected item joined into
        // a path.
        EXPECT_EQ(source.paths, QStringList{"/s/a.kar"});
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, c.text) << c.report.toStdString();
        EXPECT_EQ(boxes.shown[0].icon, c.icon);
        EXPECT_TRUE(boxes.shown[0].foreground);
        // Info focuses the file list before the repaint, in every case.
        EXPECT_EQ(m.calls(), QStringList({"ListView1_SetFocus", "picFiles_Refresh"}));
    }
}

// The real road: the file reader registered as at start-up, a song written for the test.
TEST(SongPopup, InfoOnARealSongShowsItsHeaderAndItsLyricText)
{
    TempAppHome home;
    InitLanguages();
    useLanguageCatalogue(0);
    // Registers the real header reader as at start-up; it is cleared right after the command so
    // later tests do not read real files.
    setMidiHeaderReaderFactory([] { return std::make_unique<MidiFileHeaderReader>(); });
    SmfWriter writer(1, 480);
    writer.addTrack().tempo(0, 500000);
    writer.addTrack().programChange(0, 0, 0);
    SmfTrack &lyrics = writer.addTrack();
    // Forty lyric meta events (type 0x05) of ten bytes each give the 400 shown after msg(555); the
    // three tracks give the 3 in the header. No msg(557) part follows, so the second count is zero
    // here.
    for (int i = 0; i < 40; ++i)
        lyrics.meta(20, 0x05, QByteArray(10, 'a'));
    lyrics.noteOn(0, 0, 60, 100).noteOff(480, 0, 60);
    TempAppHome::writeFileAt(home.root() + "/song.kar", writer.toBytes());

    MenuFakes m;
    FakeMessageBoxes boxes;
    sharedState().library.CurrentFolder = home.root();
    m.library.files = {"song.kar"};
    m.library.selected = {1};
    SongPopupCommand(90);
    setMidiHeaderReaderFactory({});
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text,
              msg(560) + "1\r\n" + msg(561) + "3\r\n" + msg(555) + "400" + msg(556));
}

TEST(SongPopup, InfoOnAMediaFileOrARowWithoutAFileShowsTheTagBoxAndStops)
{
    struct Case {
        int view;
        QString file; // the row's file, or the list item
        QString mp3Info;
        QString text;
    };
    // An mp3 row or a WAV list item shows the player's mp3Info text as it is; a row with an empty
    // file column shows "No Info".
    const QList<Case> cases{
        {DatabaseView, "/db/a.mp3", "Title: A", "Title: A"},
        {FileView, "b.WAV", "No Info", "No Info"},
        {DatabaseView, "", "", "No Info"}, // a record source without a file column
    };
    for (const Case &c : cases) {
        MenuFakes m;
        FakeMessageBoxes boxes;
        ReportSource source({});
        sharedState().library.CurrentFolder = "/s";
        m.library.dbView = c.view;
        m.library.columns = {{11, c.file}};
        m.library.files = {c.file};
        m.library.selected = {1};
        m.fakes.player.mp3Info = c.mp3Info;
        SongPopupCommand(90);
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, c.text);
        EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Information);
        // The tag box ends the command: no report is read, focus does not change and no repaint
        // follows.
        EXPECT_TRUE(source.paths.isEmpty());
        EXPECT_TRUE(m.calls().filter("SetFocus").isEmpty());
        EXPECT_FALSE(m.calls().contains("picFiles_Refresh"));
    }
}

TEST(SongPopup, SongBookOpensTheChordWindowThenPrintsTheSongAsAValue)
{
    {
        MenuFakes m;
        // While the player is loading controls, item 93 does nothing but repaint.
        m.fakes.player.loadingControls = true;
        m.library.files = {"a.kar"};
        m.library.selected = {1};
        SongPopupCommand(93);
        EXPECT_EQ(m.calls(), QStringList{"picFiles_Refresh"});
    }
    {
        MenuFakes m;
        sharedState().library.CurrentFolder = "/s";
        // The printed path keeps the item's spaces, while the title is trimmed; the player's
        // current song is not changed.
        m.library.files = {" a.kar "};
        m.library.selected = {1};
        SongPopupCommand(93);
        EXPECT_EQ(m.calls(),
                  QStringList({"toggleChordWindow", "printSongBook", "picFiles_Refresh"}));
        ASSERT_EQ(m.mixer.printed.size(), 1);
        EXPECT_EQ(m.mixer.printed[0].file, "/s/ a.kar ");
        EXPECT_EQ(m.mixer.printed[0].title, "a.kar");
        EXPECT_TRUE(m.fakes.player.currentSong().file.isEmpty()) << "the player's song stays";
    }
    {
        MenuFakes m;
        m.library.dbView = DatabaseView;
        // In the database view the title is "Song - Author" from trimmed columns 1 and 2, and a
        // chord window already shown is not toggled again.
        m.library.columns = {{1, " Song "}, {2, " Author "}, {11, "/db/s.mid"}};
        m.fakes.chords.shown = true;
        SongPopupCommand(93);
        EXPECT_FALSE(m.calls().contains("toggleChordWindow"));
        ASSERT_EQ(m.mixer.printed.size(), 1);
        EXPECT_EQ(m.mixer.printed[0].title, "Song - Author");
        // With a media file in column 11 nothing more is printed.
        m.library.columns[11] = "/db/s.mp3";
        SongPopupCommand(93);
        EXPECT_EQ(m.mixer.printed.size(), 1) << "no song book of a media file";
    }
}

TEST(SongPopup, ChordWindowPrintWithoutASongPrintsTheLibrarysSongOnce)
{
    MenuFakes m;
    m.fakes.chords.shown = true;
    sharedState().library.CurrentFolder = "/s";
    m.library.files = {"a.kar"};
    m.library.selected = {1};
    // With no last song the print takes the library's selected file.
    PrintChordWindowSongBook();
    ASSERT_EQ(m.mixer.printed.size(), 1);
    EXPECT_EQ(m.mixer.printed[0].file, "/s/a.kar");

    // Once the player has a last song, that song is printed in place of the selection.
    m.fakes.player.lastSong = SongRequest::ofFile("/p/b.kar", SongRequest::Origin::Library);
    PrintChordWindowSongBook();
    ASSERT_EQ(m.mixer.printed.size(), 2);
    EXPECT_EQ(m.mixer.printed[1].file, "/p/b.kar");

    m.fakes.player.lastSong = {};
    // While the player is loading controls nothing is printed.
    m.fakes.player.loadingControls = true;
    PrintChordWindowSongBook();
    EXPECT_EQ(m.mixer.printed.size(), 2);
}
