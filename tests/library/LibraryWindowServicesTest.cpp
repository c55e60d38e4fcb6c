/*
 * Checks LibraryWindowServices against a real frame window. The tests cover loading the library
 * window into the frame's MDI area, reading grid cells of the current row by field number, the
 * limit on bookings, the recordset cursor over the grid, and a typed shortcut reaching the fake
 * channel mixer. The fixture registers the frame and the services in the neighbours before any
 * test loads the window.
 */
#include "support/LibraryFixture.h"

#include "core/Settings.h"
#include "core/mainwindow/frmMain.h"
#include "core/neighbours/SharedState.h"
#include "library/LibraryWindowServices.h"
#include "library/SongFields.h"
#include "platform/IniFile.h"
#include "support/FakeBeeper.h"
#include "support/FakeMessageBoxes.h"
#include "support/fakes/FakeChannelMixer.h"
#include "support/fakes/FakeNeighbours.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>

class LibraryServicesOfTheWindow : public LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        frame = std::make_unique<frmMain>();
        neighbours().frame = frame.get();
        neighbours().library = &library;
    }

    FakeMessageBoxes boxes;
    FakeBeeper beeper;
    FakeNeighbours fakes;
    std::unique_ptr<frmMain> frame;
    LibraryWindowServices library{Settings::instance().display};
};

TEST_F(LibraryServicesOfTheWindow, LoadsTheWindowAsAChildOfTheFrame)
{
    library.frmDataGrid_Load();
    ASSERT_TRUE(library.window());
    EXPECT_EQ(neighbours().windows.frmDataGrid->width(), 12000);
    const auto subs = frame->mdiArea()->subWindowList();
    // Exactly one sub-window exists, and its widget is the library window itself.
    ASSERT_EQ(subs.size(), 1);
    EXPECT_EQ(subs[0]->widget(), library.window());
    // It closes only with the program.
    subs[0]->close();
    // After close(), the sub-window is still in the MDI area's list.
    EXPECT_EQ(frame->mdiArea()->subWindowList().size(), 1);
}

TEST_F(LibraryServicesOfTheWindow, GridTextOfTheCurrentRowIsFoundByFieldName)
{
    const QString path = makeDatabase("songs.zdb", {{"Song", "Me", 0, "", "/s/a.kar"}});
    IniFile ini(AppFolder::settingsFile());
    ini.writeString("DATABASE", "CurDB", path);
    // The source lists the fields out of their usual order, so the field numbers below must be
    // resolved by name, not by column position.
    ini.writeString("DATABASE", "RecordSource", "SELECT MidiFile, Author, Name FROM [All Songs]");
    ini.writeInt("DATABASE", "DBorFiles", 1);
    library.frmDataGrid_Load();
    QTableView *grid = library.window()->grdDataGrid;
    grid->setCurrentIndex(grid->model()->index(0, 0));
    EXPECT_EQ(library.optDBFile(), 1);
    // Among these numbers, 1 reads the name, 2 the author and 11 the MIDI file. 3 names a field
    // this source lacks and gives an empty string.
    EXPECT_EQ(library.grdDataGridText(1), "Song");
    EXPECT_EQ(library.grdDataGridText(2), "Me");
    EXPECT_EQ(library.grdDataGridText(11), "/s/a.kar");
    EXPECT_EQ(library.grdDataGridText(3), "");
}

TEST_F(LibraryServicesOfTheWindow, BookingKeepsAtMost99Paths)
{
    library.frmDataGrid_Load();
    // ASSERT_TRUE stops at the first refused booking, so all 99 must be accepted.
    for (int i = 0; i < 99; ++i)
        ASSERT_TRUE(library.BookSong(true, QString("/s/%1.kar").arg(i)));
    EXPECT_EQ(library.bookingCount(), 99);
    // The hundredth booking is refused with a single beep, and the count stays at 99.
    EXPECT_FALSE(library.BookSong(true, "/s/100.kar"));
    EXPECT_EQ(beeper.count, 1);
    EXPECT_EQ(library.bookingCount(), 99);
}

TEST_F(LibraryServicesOfTheWindow, TheGridCursorMovesTheCurrentRowAndStopsAtEitherEnd)
{
    const QString path = makeDatabase(
        "songs.zdb",
        {{"A", "", 0, "", "/s/a.kar"}, {"B", "", 0, "", "/s/b.kar"}, {"C", "", 0, "", "/s/c.kar"}});
    IniFile ini(AppFolder::settingsFile());
    ini.writeString("DATABASE", "CurDB", path);
    ini.writeString("DATABASE", "RecordSource", "SELECT Name FROM [All Songs] ORDER BY Name");
    ini.writeInt("DATABASE", "DBorFiles", 1);
    library.frmDataGrid_Load();
    QTableView *grid = library.window()->grdDataGrid;
    LibraryServices::Recordset &records = library.Data1Recordset();
    ASSERT_EQ(records.RecordCount(), 3);

    // Moving the cursor moves the grid's current row, so grdDataGridText reads the record under
    // the cursor.
    records.MoveLast();
    EXPECT_EQ(library.grdDataGridText(1), "C");
    records.MoveNext();
    EXPECT_TRUE(records.isEOF());
    EXPECT_EQ(grid->currentIndex().row(), 2); // the grid keeps its row while the cursor is off
    records.MoveFirst();
    EXPECT_FALSE(records.isEOF());
    EXPECT_EQ(library.grdDataGridText(1), "A");
    // With three records, Move(3) from index 0 would land on index 3, one past the last, so the
    // cursor is at EOF.
    records.Move(3); // from the first record, 3 on is past the last
    EXPECT_TRUE(records.isEOF());
    records.MoveFirst();
    records.Move(2);
    EXPECT_EQ(library.grdDataGridText(1), "C");
    // Three steps back from C pass B and A and leave the cursor before the first record. MoveNext
    // then returns to A.
    records.MovePrevious();
    records.MovePrevious();
    records.MovePrevious();
    EXPECT_TRUE(records.isBOF());
    records.MoveNext();
    EXPECT_EQ(library.grdDataGridText(1), "A");
}

TEST_F(LibraryServicesOfTheWindow, AShortcutKeyTypedInTheWindowReachesTheDispatcher)
{
    library.frmDataGrid_Load();
    // Shift+T types an upper-case T. The fake mixer's tempoPercent reaching 1 shows that the key
    // passed through the window to the dispatcher.
    QTest::keyClick(library.window()->grdDataGrid, 'T', Qt::ShiftModifier);
    EXPECT_EQ(fakes.channels.tempoPercent, 1);
}
