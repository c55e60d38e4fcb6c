/*
 * Exercises the saved-queries maintenance window against a song database seeded with two songs and
 * four stored queries, of which only Ballads and Hits are expected in its list. The fixture's
 * helpers open the window with Form_Load before show, read the list, click items at their
 * on-screen rectangle, check the cleared state, and count a view's rows through a fresh
 * connection, with -1 meaning the query failed. The first three tests drive the window alone and
 * then read the database. The last wires the real main and library windows through the
 * program-wide neighbours, so the library's source list can be compared after each modal window
 * closes.
 */
#include "DbToolsFixture.h"

#include "core/Settings.h"
#include "core/mainwindow/frmMain.h"
#include "core/neighbours/Neighbours.h"
#include "dbtools/DbEngine.h"
#include "dbtools/DbToolsWindows.h"
#include "dbtools/select/frmQueryes.h"
#include "dbtools/select/frmSelect.h"
#include "library/FakeLibraryDialogs.h"
#include "library/SongFields.h"
#include "library/frmDataGrid.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "support/fakes/FakeNeighbours.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

class SavedQueries : public DbToolsFixture {
protected:
    void SetUp() override
    {
        DbToolsFixture::SetUp();
        auto db = connect();
        // Two songs, only the first coded K, so Hits later yields one row and the always-false
        // Ballads none; rowsOf relies on these counts.
        EXPECT_FALSE(db->exec("INSERT INTO [All Songs] (Name, Codes, MidiFile) VALUES "
                              "('One', 'K', '/s/1.kar'), ('Two', '', '/s/2.kar')"));
        SongDb songs(std::move(db));
        QueryDefs defs(songs);
        EXPECT_FALSE(defs.CreateQueryDef("Hits", BuildSelectClause() +
                                                     " FROM [All Songs] WHERE Codes = 'K';"));
        EXPECT_FALSE(defs.CreateQueryDef("Ballads", "SELECT * FROM [All Songs] WHERE 0;"));
        // Not listed: a field list of its own, a "~" name.
        EXPECT_FALSE(defs.CreateQueryDef("Names", "SELECT Name FROM [All Songs];"));
        EXPECT_FALSE(defs.CreateQueryDef("~Work", "SELECT * FROM [All Songs];"));
        // ASSERT rather than EXPECT: the windows below are opened on this library, so a failure
        // here stops the test before its body runs.
        ASSERT_FALSE(library.setRecordSource(DefaultRecordSource()));
    }

    std::unique_ptr<frmQueryes> openWindow()
    {
        auto w = std::make_unique<frmQueryes>(library);
        // Form_Load fills the list before the window is shown, and the tests read the list as soon
        // as this returns.
        w->Form_Load();
        w->show();
        return w;
    }

    static QStringList names(const QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    static void clickItem(QListWidget *list, const QString &name)
    {
        // findItems(...).first() presumes the name is listed; callers pass only names already in
        // the list.
        QListWidgetItem *item = list->findItems(name, Qt::MatchExactly).first();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(item).center());
    }

    static bool nothingSelected(const frmQueryes &w)
    {
        // The cleared state needs all five at once: no selected item, both buttons disabled, and
        // empty SQL and rename boxes.
        return w.lstQuery->selectedItems().isEmpty() && !w.cmdRename->isEnabled() &&
               !w.cmdDelete->isEnabled() && w.txtSQL->toPlainText().isEmpty() &&
               w.txtRename->text().isEmpty();
    }

    int rowsOf(const QString &view)
    {
        ResultTable rows;
        // A failing query returns a true DbError, so a view that no longer exists, such as Hits
        // after its rename, gives -1 instead of a count.
        if (SongDb(connect()).connection().query("SELECT * FROM [" + view + "]", {}, rows))
            return -1;
        return int(rows.rowCount());
    }
};

TEST_F(SavedQueries, TheListShowsTheLibrarysQueriesAndTheirSql)
{
    auto w = openWindow();
    EXPECT_EQ(w->windowTitle(), "Queries maintenance");
    EXPECT_EQ(names(w->lstQuery), QStringList({"Ballads", "Hits"}));
    EXPECT_TRUE(nothingSelected(*w));

    // A point 3 pixels above the viewport's bottom edge, below the two items, so the click lands
    // on no item.
    const QPoint belowTheItems(5, w->lstQuery->viewport()->height() - 3);
    QTest::mouseClick(w->lstQuery->viewport(), Qt::LeftButton, {}, belowTheItems);
    EXPECT_TRUE(nothingSelected(*w));

    clickItem(w->lstQuery, "Hits");
    // Checked twice: once after selecting Hits and once after a click on empty space, which must
    // leave the selection and its SQL shown.
    for (int click = 0; click < 2; ++click) {
        EXPECT_EQ(w->txtSQL->toPlainText(), "SELECT * FROM [All Songs] WHERE Codes = 'K';");
        EXPECT_EQ(w->txtRename->text(), "Hits");
        EXPECT_TRUE(w->cmdDelete->isEnabled());
        EXPECT_FALSE(w->cmdRename->isEnabled());
        QTest::mouseClick(w->lstQuery->viewport(), Qt::LeftButton, {}, belowTheItems);
    }
}

TEST_F(SavedQueries, RenameStoresTheTrimmedNameOrReportsTheFailure)
{
    auto w = openWindow();
    clickItem(w->lstQuery, "Hits");
    // Rename stays disabled when the new name equals the old one apart from letter case, as with
    // Hits to HITS.
    w->txtRename->setText("HITS");
    EXPECT_FALSE(w->cmdRename->isEnabled()) << "a change of letter case only";

    w->txtRename->setText("Ballads");
    ASSERT_TRUE(w->cmdRename->isEnabled());
    w->cmdRename->click();
    // Renaming onto the existing Ballads fails in the database: one message box whose text is two
    // parts split by a lone CR, the second starting with error number 3012 and a description.
    ASSERT_EQ(boxes.shown.size(), 1);
    const QStringList lines = boxes.shown[0].text.split('\r');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "Error on SQL:");
    EXPECT_TRUE(lines[1].startsWith("3012 ") && lines[1].size() > 5);
    EXPECT_EQ(names(w->lstQuery), QStringList({"Ballads", "Hits"}));
    // Both views still give their original counts, so the failed rename changed nothing.
    EXPECT_EQ(rowsOf("Hits"), 1);
    EXPECT_EQ(rowsOf("Ballads"), 0);

    // The blanks around Top are trimmed before storing, and the old Hits view is gone, so rowsOf
    // gives -1 for it.
    w->txtRename->setText("  Top  ");
    w->cmdRename->click();
    EXPECT_EQ(names(w->lstQuery), QStringList({"Ballads", "Top"}));
    EXPECT_TRUE(nothingSelected(*w));
    EXPECT_EQ(rowsOf("Top"), 1);
    EXPECT_EQ(rowsOf("Hits"), -1);

    // Quotes and blanks are part of a name, never of the statement around it.
    clickItem(w->lstQuery, "Top");
    w->txtRename->setText("Rock 'n' Roll");
    w->cmdRename->click();
    EXPECT_EQ(names(w->lstQuery), QStringList({"Ballads", "Rock 'n' Roll"}));
    EXPECT_EQ(rowsOf("Rock 'n' Roll"), 1);
    // Still only the box from the failed rename, so the quoted name raised no SQL error.
    EXPECT_EQ(boxes.shown.size(), 1);
}

TEST_F(SavedQueries, DeleteAsksFirstAndTheLibraryListIsRefilledOnClose)
{
    auto w = openWindow();
    clickItem(w->lstQuery, "Ballads");
    // Answers are used in order: the first click gets No and keeps Ballads, the second gets Yes.
    boxes.answers = {MessageBoxes::No, MessageBoxes::Yes};
    w->cmdDelete->click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "Confirm delete for query:\rBallads");
    EXPECT_EQ(boxes.shown[0].buttons, MessageBoxes::YesNo);
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Exclamation);
    EXPECT_EQ(rowsOf("Ballads"), 0);

    w->cmdDelete->click();
    EXPECT_EQ(rowsOf("Ballads"), -1);
    EXPECT_EQ(names(w->lstQuery), QStringList{"Hits"});
    EXPECT_TRUE(nothingSelected(*w));
    // Of the four stored queries only Ballads went, leaving Hits and the two unlisted ones, Names
    // and ~Work.
    EXPECT_EQ(SongDb(connect()).savedQueries().size(), 3);

    // The library's query list is refilled only when the window closes, not on each delete.
    EXPECT_EQ(library.queryListRefills, 0);
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(library.queryListRefills, 1);
}

// The real library window: its button and the Database menu open the windows, and its list of
// sources follows what they store and delete.
TEST_F(SavedQueries, TheLibraryListFollowsTheWindows)
{
    // Read before the next line resets the shared state, which would otherwise lose the database
    // path.
    const QString path = sharedState().library.DatabaseName;
    FakeNeighbours fakes; // resets the program-wide state
    frmMain frame;
    neighbours().frame = &frame;
    FakeLibraryDialogs dialogs;
    std::unique_ptr<frmDataGrid> grid;
    // The link fetches the grid when asked, since the grid is built only after the tools and
    // settings are in place.
    DataGridLink link([&grid] { return grid.get(); });
    DbToolsWindows tools(link, Settings::instance().display,
                         [](const QString &, bool, bool) { return LyricCheckResult(); });
    neighbours().dbtools = &tools;
    IniFile ini(AppFolder::settingsFile());
    // CurDB with DBorFiles 1 makes the grid open this database in its database view on Form_Load,
    // which enables cmdSelectDB.
    ini.writeString("DATABASE", "CurDB", path);
    ini.writeInt("DATABASE", "DBorFiles", 1);
    grid = std::make_unique<frmDataGrid>(Settings::instance().display);
    grid->setDialogs(&dialogs);
    grid->Form_Load();
    ASSERT_TRUE(grid->cmdSelectDB->isEnabled());
    // Entries are numbered, with T) for the table and Q) for each listed query; Names and ~Work do
    // not appear.
    EXPECT_EQ(names(grid->lstQuery), QStringList({"0=T) All Songs", "1=Q) Ballads", "2=Q) Hits"}));

    // Modal windows are answered from the event loop they run.
    QTimer::singleShot(0, [this] {
        auto *w = qobject_cast<frmQueryes *>(QApplication::activeModalWidget());
        ASSERT_TRUE(w);
        clickItem(w->lstQuery, "Ballads");
        boxes.next = MessageBoxes::Yes;
        w->cmdDelete->click();
        w->cmdExit->click();
    });
    // trigger() returns only after the modal queries window exits, so the list is checked after
    // the refill on close.
    frame.menuItem("mnuDataBase", 12)->trigger();
    EXPECT_EQ(names(grid->lstQuery), QStringList({"0=T) All Songs", "1=Q) Hits"}));

    // Two levels of singleShot: the outer runs inside frmSelect's modal loop, the inner inside the
    // name prompt that cmdSaveSQL opens, answering it with Top.
    QTimer::singleShot(0, [] {
        auto *w = qobject_cast<frmSelect *>(QApplication::activeModalWidget());
        ASSERT_TRUE(w);
        QTimer::singleShot(0, [] {
            auto *input = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            ASSERT_TRUE(input);
            input->setTextValue("Top");
            input->accept();
        });
        w->cmdSaveSQL->click();
    });
    grid->cmdSelectDB->click();
    EXPECT_EQ(names(grid->lstQuery), QStringList({"0=T) All Songs", "1=Q) Hits", "2=Q) Top"}));
    // After the select window closes the grid shows the program's current SQL, which here returns
    // both songs.
    EXPECT_EQ(grid->Data1().recordSource(), sharedState().library.CurrentSQL);
    EXPECT_EQ(grid->Data1().model().rowCount(), 2);
}
