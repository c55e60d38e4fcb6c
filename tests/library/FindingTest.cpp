/*
 * Tests searching and filtering in the library window: the query list and its key codes, the
 * column search through FindInColumn and FindNext, the F4 filter, the size limits on a source, and
 * the F2 quick title list. Finding adds runStoppedByEsc to drive a run that never ends on its own.
 * A timer presses Esc on the progress window, and a watchdog thread interrupts the SQLite
 * connection if the run has not returned after 10 s. FindingInBothKinds repeats the search tests
 * over three sources with different column orders.
 */
#include "LibraryWindowFixture.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "library/ColumnFinder.h"
#include "library/QuickTitleView.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <sqlite3.h>
#include <thread>

class Finding : public LibraryWindowFixture {
protected:
    // Runs `what`, a run of the grid's source that never ends by itself, and presses Esc on
    // its progress window once that shows, after `meanwhile`. Should no window show, a second
    // thread stops the run after 10 s. True when the window showed.
    bool runStoppedByEsc(const std::function<void()> &what,
                         const std::function<void()> &meanwhile = {})
    {
        bool sawWindow = false;
        QTimer escape;
        // The timer fires only while events are processed inside what(); until the progress window
        // is the active modal widget, each tick does nothing.
        QObject::connect(&escape, &QTimer::timeout, [&] {
            auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
            if (!progress)
                return;
            sawWindow = true;
            if (meanwhile)
                meanwhile();
            // meanwhile runs before Esc, so its calls happen while the first run is still going.
            QTest::keyClick(progress, Qt::Key_Escape);
        });
        escape.start(100);
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        // Read on this thread before the run starts; the watchdog only passes it to
        // sqlite3_interrupt, which may be called from another thread.
        sqlite3 *handle = window().Data1().database()->connection().handle();
        std::thread watchdog([&] {
            std::unique_lock lock(mutex);
            // With its predicate, wait_for returns false only when finished is still false after
            // 10 s; a notify before then ends the wait at once.
            if (!done.wait_for(lock, std::chrono::seconds(10), [&] { return finished; }))
                sqlite3_interrupt(handle);
        });
        what();
        {
            // finished is set under the mutex, so the watchdog cannot miss it between checking the
            // predicate and waiting.
            std::lock_guard lock(mutex);
            finished = true;
        }
        done.notify_one();
        // Joined before the locals the thread refers to go out of scope.
        watchdog.join();
        return sawWindow;
    }
};

TEST_F(Finding, ListsSongTablesThenSavedQueriesWithTheirCodes)
{
    load(Songs);
    // Tables come first, marked T, then saved queries marked Q; each entry is prefixed by its key
    // code.
    EXPECT_EQ(entries(), QStringList({"0=T) All Songs", "1=Q) Rock"}));
}

TEST_F(Finding, OpeningAnEntryRunsItAndRemembersIt)
{
    load(Songs);
    // Key 1 opens Rock: the grid shows its two rows, and its SELECT is both run and stored.
    library.SelectQueryByKey(QChar('1')); // as Ctrl+1 in another window does
    EXPECT_EQ(currentSql(), "SELECT * FROM [Rock];");
    EXPECT_EQ(storedSource(), "SELECT * FROM [Rock];");
    EXPECT_EQ(window().Data1().model().rowCount(), 2);
    EXPECT_EQ(window().lstQuery->currentRow(), 1);

    window().lstQuery->setCurrentRow(0);
    window().lstQuery_Click();
    // A table entry builds its SELECT from BuildSelectClause rather than using SELECT *.
    EXPECT_EQ(currentSql(), BuildSelectClause() + " FROM [All Songs];");
    EXPECT_EQ(storedSource(), currentSql());
    EXPECT_EQ(window().Data1().model().rowCount(), Songs.size());

    // No entry has the code F: one beep, and the stored source is unchanged.
    window().SelectQueryByKey(QChar('F'));
    EXPECT_EQ(beeper.count, 1);
    EXPECT_EQ(storedSource(), currentSql());
}

TEST_F(Finding, EntriesPastTheLastCodeHaveNoneAndOpenByTheirFullNames)
{
    // Forty extra queries, Q00 to Q39, give 42 entries together with All Songs and Rock.
    for (int i = 0; i < 40; ++i)
        extraQueries << std::pair(QString("Q%1").arg(i, 2, 10, QChar('0')),
                                  QString("SELECT * FROM [All Songs]"));
    load(Songs);
    const QStringList list = entries();
    ASSERT_EQ(list.size(), 42);
    // Entry 33, Q32, has the last code, Z; from entry 34 on the code is empty.
    EXPECT_EQ(list[33], "Z=Q) Q32");
    EXPECT_EQ(list[34], "=Q) Q33");
    window().lstQuery->setCurrentRow(34);
    window().lstQuery_Click();
    EXPECT_EQ(currentSql(), "SELECT * FROM [Q33];");
    // An entry without a code cannot be opened by key, so = only beeps.
    window().SelectQueryByKey(QChar('='));
    EXPECT_EQ(beeper.count, 1);
}

TEST_F(Finding, AnEntryThatFailsToOpenLeavesTheStoredSource)
{
    load(Songs);
    const QString before = storedSource();
    // Dropping the view behind Rock makes its entry fail to open.
    open(path)->connection().exec("DROP VIEW Rock");
    window().lstQuery->setCurrentRow(1);
    window().lstQuery_Click();
    // The grid is left with no SQL, while the stored source keeps the earlier one.
    EXPECT_TRUE(currentSql().isEmpty());
    EXPECT_EQ(storedSource(), before);
    EXPECT_FALSE(boxes.shown.isEmpty());
}

TEST_F(Finding, ADatabaseWhoseQueriesCannotBeListedCountsAsClosed)
{
    path = makeDatabase("damaged.zdb", Songs);
    {
        auto db = open(path);
        ASSERT_FALSE(db->createQuery("Rock", "SELECT * FROM [All Songs] WHERE Author='R'"));
        // Renaming the SQL column of the saved-query table makes the query list unreadable.
        ASSERT_FALSE(db->connection().exec("ALTER TABLE MSysZelQueries RENAME COLUMN SQL TO X"));
    }
    openWindow(DefaultRecordSource());
    ASSERT_EQ(boxes.shown.size(), 1);
    // Message 1134 opens the box, followed by a carriage return and further text.
    EXPECT_TRUE(boxes.shown[0].text.startsWith(GetMessageText(1134) + "\r"))
        << boxes.shown[0].text.toStdString();
    EXPECT_TRUE(currentSql().isEmpty());
    // The database counts as closed: no name, and the database-file option unchecked and disabled.
    EXPECT_TRUE(sharedState().library.DatabaseName.isEmpty());
    EXPECT_FALSE(window().optDBFile->isChecked());
    EXPECT_FALSE(window().optDBFile->isEnabled());
}

// The search runs the same on a source read by ID a page at a time and on one read whole,
// wherever the source puts the columns.
class FindingInBothKinds : public Finding, public ::testing::WithParamInterface<const char *> {};

TEST_P(FindingInBothKinds, FindsInTheCurrentColumnWithoutLetterCase)
{
    load(Songs, GetParam());
    setCurrent(3, SongField::Author);
    // The quote is doubled in FindText, and the text is wrapped in stars because it has none of
    // its own.
    dialogs.inputAnswers = {QString("O'Neil")};
    library.FindInColumn("");
    ASSERT_EQ(dialogs.inputs.size(), 1);
    // The prompt is message 1146 followed by the column's name and three dots.
    EXPECT_EQ(dialogs.inputs[0].prompt, GetMessageText(1146) + "Author...");
    EXPECT_EQ(dialogs.inputs[0].title, GetMessageText(1147));
    EXPECT_EQ(window().FindText, "*O''Neil*");
    EXPECT_EQ(currentName(), "Bravo");
    EXPECT_TRUE(boxes.shown.isEmpty());

    window().FindNext();
    EXPECT_EQ(currentName(), "Delta");

    // Past the last match: back to the first row with the message.
    window().FindNext();
    EXPECT_EQ(currentRow(), 0);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "'*O''Neil*' was not found in the column Author !");
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Exclamation);

    // The next search uses the column current now.
    setCurrent(0, SongField::Name);
    // FindText set directly: FindNext searches the Name column, now current, without asking.
    window().FindText = "M*";
    window().FindNext();
    EXPECT_EQ(currentName(), "Moon");
    window().FindNext();
    EXPECT_EQ(currentName(), "Mars");
}

TEST_P(FindingInBothKinds, PatternsAndFailures)
{
    load(Songs, GetParam());
    setCurrent(2, SongField::Author);

    // A pattern with a star is used as typed.
    dialogs.inputAnswers = {QString("A*")};
    // A typed star turns off the wrapping, so A* matches only authors that start with A.
    window().FindInColumn("");
    EXPECT_EQ(window().FindText, "A*");
    EXPECT_EQ(currentName(), "Mars");

    dialogs.inputAnswers = {QString("zzz")};
    window().FindInColumn("");
    // No match: row 0 and the message, with the pattern shown wrapped in stars.
    EXPECT_EQ(currentRow(), 0);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "'*zzz*' was not found in the column Author !");

    // An unbalanced bracket is reported; the row stays.
    setCurrent(3, SongField::Author);
    dialogs.inputAnswers = {QString("[a")};
    window().FindInColumn("");
    EXPECT_EQ(currentRow(), 3);
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_TRUE(boxes.shown[1].text.startsWith(GetMessageText(1106)))
        << boxes.shown[1].text.toStdString();
    // LabelEditing is set while the box asks and is cleared again after the failure.
    EXPECT_FALSE(window().LabelEditing);

    // Cancel changes nothing.
    window().FindInColumn("");
    EXPECT_EQ(currentRow(), 3);
    EXPECT_EQ(boxes.shown.size(), 2);
}

TEST_F(Finding, RepeatBeforeAnySearchAsksAndASecondSearchWhileAskingDoesNothing)
{
    load(Songs);
    // Runs while the input box is open: LabelEditing is set, and both calls return without asking
    // again, as the single recorded input shows.
    dialogs.whileAsked = [&] {
        EXPECT_TRUE(window().LabelEditing);
        window().FindInColumn("again");
        window().FindNext();
    };
    window().FindNext();
    ASSERT_EQ(dialogs.inputs.size(), 1);
    // With no earlier search FindNext asks for the text, offering an empty default.
    EXPECT_EQ(dialogs.inputs[0].defaultText, "");
    EXPECT_FALSE(window().LabelEditing);
}

TEST_P(FindingInBothKinds, CtrlShiftLetterJumpsSilentlyToTheNextTitleWithThatInitial)
{
    load(Songs, GetParam());
    setCurrent(4, SongField::Author);
    // Ctrl+Shift+M sets FindText to M* and moves without asking.
    QTest::keyClick(grid(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window().FindText, "M*");
    EXPECT_EQ(currentName(), "Moon");

    QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    // No title starts with Z: back to row 0, and no message box shows.
    EXPECT_EQ(currentRow(), 0);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// A paged source is searched with the window's events running: a search that takes long shows
// the progress window, whose Esc stops it; a second search asked meanwhile does nothing.
TEST_F(Finding, ASearchThatNeverEndsShowsAWindowWhoseEscStopsItAndASecondDoesNothing)
{
    // A thousand rows: the first three hundred are named at once, the name of the next never
    // comes (only the search reads it).
    load(Songs, "SELECT x AS ID, CASE WHEN x <= 300 THEN 'Song ' || x ELSE (WITH RECURSIVE "
                "c(y) AS (SELECT 1 UNION ALL SELECT y + 1 FROM c) SELECT max(y) FROM c) END AS "
                "Name FROM (WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                "WHERE x < 1000) SELECT x FROM n)");
    // The search must read beyond row 300, so the source has to be paged for the window's events
    // to run while it goes on.
    ASSERT_TRUE(window().Data1().model().rows().isPaged());
    setCurrent(0, SongField::Name);
    // zzz matches none of the named rows, so the search goes on into a row whose name never comes.
    dialogs.inputAnswers = {QString("zzz")};

    // Both calls made meanwhile must return at once without asking.
    const bool sawWindow = runStoppedByEsc([&] { window().FindInColumn(""); },
                                           [&] {
                                               window().FindNext();
                                               window().FindInColumn("");
                                           });

    EXPECT_TRUE(sawWindow);
    EXPECT_EQ(dialogs.inputs.size(), 1) << "the second search asked nothing";
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.contains(GetMessageText(MessageNumber::QueryStopped)))
        << boxes.shown[0].text.toStdString();
    EXPECT_EQ(currentRow(), 0);
    // Esc closes the progress window as well as stopping the run.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Three sources: all columns, Author before ID and Name, and Name with Author but no ID.
INSTANTIATE_TEST_SUITE_P(Sources, FindingInBothKinds,
                         ::testing::Values("SELECT * FROM [All Songs] ORDER BY ID",
                                           "SELECT Author, ID, Name FROM [All Songs] ORDER BY ID",
                                           "SELECT Name, Author FROM [All Songs] ORDER BY ID"));

class Filtering : public Finding {
protected:
    // Names in model row order, read through the model's field mapping.
    QStringList names()
    {
        QStringList out;
        const auto &m = window().Data1().model();
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.fieldText(r, SongField::Name);
        return out;
    }
    const QString source = "SELECT * FROM [All Songs] ORDER BY ID";
};

TEST_F(Filtering, F4KeepsTheRowsMeetingTheTypedConditionUntilARefresh)
{
    load(Songs, source);
    // Like with a star: Moon, Mars and Echo meet the condition.
    dialogs.inputAnswers = {QString("Author Like 'A*' OR Author = 'R'")};
    QTest::keyClick(grid(), Qt::Key_F4);
    ASSERT_EQ(dialogs.inputs.size(), 1);
    EXPECT_EQ(dialogs.inputs[0].prompt, GetMessageText(1105));
    EXPECT_EQ(names(), QStringList({"Moon", "Mars", "Echo"}));
    // The filter leaves the record source as it was.
    EXPECT_EQ(window().Data1().recordSource(), source);
    EXPECT_TRUE(boxes.shown.isEmpty());

    // A sort keeps the filter; a refresh reads every row again.
    ASSERT_FALSE(window().Data1().sort("Name", false));
    EXPECT_EQ(names(), QStringList({"Echo", "Mars", "Moon"}));
    ASSERT_FALSE(window().Data1().refresh());
    EXPECT_EQ(names().size(), Songs.size());

    // An empty answer (or Cancel) changes nothing.
    dialogs.inputAnswers = {QString()};
    window().FilterSongs();
    EXPECT_EQ(names().size(), Songs.size());
}

TEST_F(Filtering, ConditionsThatAreNotJustAConditionAreRefusedAndChangeNothing)
{
    load(Songs, source);
    for (const char *criterion :
         {"1=1) ; DELETE FROM [All Songs] --", "NoSuchColumn = 1", "1=1); SELECT 1 --"}) {
        SCOPED_TRACE(criterion);
        boxes.shown.clear();
        dialogs.inputAnswers = {QString(criterion)};
        window().FilterSongs();
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_TRUE(boxes.shown[0].text.startsWith(GetMessageText(1106)))
            << boxes.shown[0].text.toStdString();
        EXPECT_EQ(names().size(), Songs.size());
        ASSERT_FALSE(window().Data1().refresh());
        EXPECT_EQ(names().size(), Songs.size());
    }
}

TEST_F(Filtering, WithoutRowsItBeepsAndAsksNothing)
{
    load(Songs, source);
    // Closing the source leaves no rows to filter.
    window().Data1().close();
    window().FilterSongs();
    EXPECT_EQ(beeper.count, 1);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(1104));
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Exclamation);
    EXPECT_TRUE(dialogs.inputs.isEmpty());
}

// A condition that never ends; a second thread interrupts it should nothing else stop it.
TEST_F(Filtering, AQueryThatNeverEndsShowsAWindowWhoseEscStopsIt)
{
    load(Songs, source);
    // A recursive count without end, so the IN list never finishes.
    dialogs.inputAnswers = {QString("ID IN (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
                                    "SELECT x + 1 FROM c) SELECT x FROM c)")};

    const bool sawWindow = runStoppedByEsc([&] { window().FilterSongs(); });

    EXPECT_TRUE(sawWindow);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.contains(GetMessageText(MessageNumber::QueryStopped)))
        << boxes.shown[0].text.toStdString();
    EXPECT_EQ(names().size(), Songs.size()) << "the rows stay";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Filtering, AHugeValueOrResultIsRefusedWithAMessage)
{
    load(Songs, source);
    // The first has one value of 900,000,000 bytes; the second has 200 rows of 8,000,000 bytes,
    // 1,600,000,000 in all.
    const char *sources[] = {
        "SELECT *, zeroblob(900000000) AS Big FROM [All Songs]",
        "SELECT *, zeroblob(8000000) AS Big FROM [All Songs], (WITH RECURSIVE c(x) AS "
        "(SELECT 1 UNION ALL SELECT x + 1 FROM c LIMIT 200) SELECT x FROM c)"};
    for (const char *sql : sources) {
        SCOPED_TRACE(sql);
        window().Data1().setRecordSource(sql);
        const DbError error = window().Data1().refresh();
        // Only the low byte, SQLite's primary result code, is compared, so an extended code still
        // matches.
        EXPECT_EQ(error.number & 0xff, SQLITE_TOOBIG);
        // The text is the QueryTooLarge message with the value and result limits, in MB, filled
        // in.
        EXPECT_EQ(error.description, GetMessageText(MessageNumber::QueryTooLarge)
                                         .arg(RecordSource::ValueLimitMB)
                                         .arg(RecordSource::ResultLimitMB));
    }
    // With the plain source back, the window reads every row again.
    window().Data1().setRecordSource(source);
    ASSERT_FALSE(window().Data1().refresh());
    EXPECT_EQ(names().size(), Songs.size());
}

// The F2 list over the library window, shown on screen so that focus moves as for the user.
class QuickList : public Finding {
protected:
    frmDataGrid &loadShown(const QList<SongRow> &rows, const QString &source)
    {
        load(rows, source);
        frame->show();
        // EXPECT rather than ASSERT, since a fatal gtest assertion cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        setWidthTwips(5760); // three titles a row
        return window();
    }
    // Twips are divided by 15 to get pixels: 5760 gives 384.
    void setWidthTwips(int twips) { window().resize(twips / 15, window().height()); }
    QuickTitleView *list() { return window().grdSongs; }
    QStringList row(int r)
    {
        QStringList out;
        for (int c = 0; c < list()->model()->columnCount(); ++c)
            out << list()->model()->index(r, c).data().toString();
        return out;
    }
    void type(QChar c) { QTest::keyClicks(list(), QString(c)); }
    const QString source = "SELECT * FROM [All Songs] ORDER BY ID";
};

TEST_F(QuickList, F2ListsTheTitlesAlongTheRowsAndEnterSelectsOne)
{
    loadShown(Songs, source);
    QTest::keyClick(grid(), Qt::Key_F2);
    ASSERT_TRUE(list()->isVisible());
    EXPECT_TRUE(list()->hasFocus());
    // Titles are upper-cased and laid along the rows in name order, three a row.
    EXPECT_EQ(row(0), QStringList({"ALPHA", "BRAVO", "DELTA"}));
    EXPECT_EQ(row(1), QStringList({"ECHO", "MARS", "MOON"}));
    EXPECT_EQ(list()->currentIndex(), list()->model()->index(0, 0));
    // The current cell is painted cyan.
    EXPECT_EQ(list()->currentIndex().data(Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 255));

    // Keys typed into the list are its own: "M" is no shortcut of the library window here.
    type('m');
    // m moves to the first title starting with M, MARS at row 1, column 1, which turns bold while
    // the first cell loses its bold.
    EXPECT_EQ(list()->currentIndex(), list()->model()->index(1, 1));
    EXPECT_TRUE(list()->currentIndex().data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(list()->model()->index(0, 0).data(Qt::FontRole).value<QFont>().bold());
    // No title starts with Z: one beep, and the current cell stays.
    type('z');
    EXPECT_EQ(beeper.count, 1);
    EXPECT_EQ(list()->currentIndex(), list()->model()->index(1, 1));

    // Return hides the list, makes Mars current in the grid and gives the grid the focus.
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(currentName(), "Mars");
    EXPECT_TRUE(grid()->hasFocus());
}

TEST_F(QuickList, ASecondF2ShowsTheSameListUnlessTheWidthOrSourceChanged)
{
    loadShown(Songs, source);
    library.ShowSongList(); // as F2 in the player window does
    QTest::keyClick(list(), Qt::Key_Escape);
    EXPECT_FALSE(list()->isVisible());
    // The file changes while the list is hidden.
    open(path)->connection().exec("UPDATE [All Songs] SET Name = 'Zulu' WHERE Name = 'Alpha'");

    library.ShowSongList();
    EXPECT_EQ(row(0).first(), "ALPHA"); // not read again
    QTest::keyClick(list(), Qt::Key_Escape);

    // 3840 twips (256 pixels) fit two titles a row; the new width rebuilds the list, which then
    // reads the new name ZULU.
    setWidthTwips(3840);
    library.ShowSongList();
    EXPECT_EQ(row(0), QStringList({"BRAVO", "DELTA"}));
    EXPECT_EQ(row(2), QStringList({"MOON", "ZULU"}));
    QTest::keyClick(list(), Qt::Key_Escape);

    // A new source also rebuilds the list: Rock holds Echo and Moon.
    window().Data1().setRecordSource("SELECT * FROM [Rock]");
    ASSERT_FALSE(window().Data1().refresh());
    library.ShowSongList();
    EXPECT_EQ(row(0), QStringList({"ECHO", "MOON"}));
}

TEST_F(QuickList, EmptyCellsAndEmptySourcesGiveNothing)
{
    loadShown(Songs, source);
    setWidthTwips(7680); // four a row: two empty cells at the end
    library.ShowSongList();
    // Row 1 holds two titles, so column 3 is empty: Return there selects nothing, and the list
    // stays open.
    list()->setCurrentIndex(list()->model()->index(1, 3));
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_TRUE(list()->isVisible());
    QTest::keyClick(list(), Qt::Key_Escape);

    // No rows: the list beeps and does not show.
    window().Data1().setRecordSource("SELECT * FROM [All Songs] WHERE ID < 0");
    ASSERT_FALSE(window().Data1().refresh());
    library.ShowSongList();
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(beeper.count, 1);
}

TEST_F(QuickList, AnUnnamedSongShowsNullAndItsParenthesisFindsIt)
{
    loadShown({{"beta", "X", 0, "", "/s/1.kar"}, {"", "Y", 0, "", "/s/2.kar"}}, source);
    // Set to NULL directly, since the row was written with an empty name.
    open(path)->connection().exec("UPDATE [All Songs] SET Name = NULL WHERE Author = 'Y'");
    ASSERT_FALSE(window().Data1().refresh());
    library.ShowSongList();
    // A null name shows as (Null) and sorts before BETA; the third cell is empty.
    EXPECT_EQ(row(0), QStringList({"(Null)", "BETA", ""}));
    // b goes to BETA, then ( goes to (Null), which Enter selects: the row of author Y.
    type('b');
    type('(');
    QTest::keyClick(list(), Qt::Key_Enter);
    EXPECT_EQ(window().Data1().model().fieldText(currentRow(), SongField::Author), "Y");
}

TEST_F(QuickList, InFolderModeItListsTheFilesAndSelectsTheChosenOne)
{
    loadShown(Songs, source);
    QTemporaryDir folder;
    for (const char *name : {"b.kar", "a.mid", "c.kar"}) {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // With the database-file option off, F2 lists the files of CurrentFolder.
    window().optDBFile->setChecked(false);
    sharedState().library.CurrentFolder = folder.path() + "/";
    window().FillFileList();
    QTest::keyClick(window().ListView1, Qt::Key_F2);
    ASSERT_TRUE(list()->isVisible());
    // File names are upper-cased and sorted by name, whatever their type.
    EXPECT_EQ(row(0), QStringList({"A.MID", "B.KAR", "C.KAR"}));
    type('c');
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_FALSE(list()->isVisible());
    ASSERT_TRUE(window().ListView1->currentItem());
    EXPECT_EQ(window().ListView1->currentItem()->text(0), "c.kar");
    // c.kar becomes current in the file list, which gets the focus back.
    EXPECT_TRUE(window().ListView1->hasFocus());

    // The temporary folder is removed as soon as the expression ends, so the path names nothing: a
    // beep and no list.
    sharedState().library.CurrentFolder = QTemporaryDir().path() + "/";
    window().ListView1->clear();
    library.ShowSongList();
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(beeper.count, 1);
}
