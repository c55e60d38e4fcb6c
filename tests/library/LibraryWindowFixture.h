/*
 * Test fixture that opens the library window the way the program does. It builds a song database
 * with saved queries, writes the settings the window reads when it loads, and loads the window
 * through LibraryWindowServices registered in the neighbours. It then attaches fake dialogs.
 * Helpers read back the query list, the grid's current row and fields, the stored record source
 * and the shared current SQL.
 */
#pragma once

#include "FakeLibraryDialogs.h"
#include "support/LibraryFixture.h"

#include "core/Settings.h"
#include "core/mainwindow/frmMain.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "library/LibraryWindowServices.h"
#include "library/SongFields.h"
#include "platform/IniFile.h"
#include "support/FakeBeeper.h"
#include "support/FakeMessageBoxes.h"
#include "support/fakes/FakeNeighbours.h"

#include <QListWidget>
#include <QTableView>

// The library window loaded through the library's services on a database with a few songs
// and saved queries.
class LibraryWindowFixture : public LibraryFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first. The frame and the services are then registered in the
        // neighbours so that the window's load finds them.
        LibraryFixture::SetUp();
        frame = std::make_unique<frmMain>();
        neighbours().frame = frame.get();
        neighbours().library = &library;
    }

    frmDataGrid &load(const QList<SongRow> &rows, const QString &source = DefaultRecordSource())
    {
        path = makeDatabase("songs.zdb", rows);
        {
            // The connection goes out of scope at the end of this block, before the window opens
            // the same file.
            auto db = open(path);
            // createQuery gives an error that tests false on success, hence EXPECT_FALSE. The Rock
            // query picks the songs whose Author is R.
            EXPECT_FALSE(db->createQuery("Rock", "SELECT * FROM [All Songs] WHERE Author='R'"));
            EXPECT_FALSE(db->createQuery("~x", "SELECT * FROM [All Songs]"));
            EXPECT_FALSE(db->createQuery("A_DONTUSEIT", "SELECT * FROM [All Songs]"));
            EXPECT_FALSE(db->createQuery("Cnt", "SELECT COUNT(*) FROM [All Songs]"));
            // Tests fill extraQueries before calling load to add queries of their own.
            for (const auto &[name, sql] : extraQueries)
                EXPECT_FALSE(db->createQuery(name, sql));
        }
        return openWindow(source);
    }

    // The window opened on the database at `path` with the record source `source`.
    frmDataGrid &openWindow(const QString &source)
    {
        // These settings are written before frmDataGrid_Load runs, so the load opens this database
        // with this source in database mode.
        ini().writeString("DATABASE", "CurDB", path);
        ini().writeString("DATABASE", "RecordSource", source);
        ini().writeInt("DATABASE", "DBorFiles", 1);
        library.frmDataGrid_Load();
        // The fake dialogs can be attached only once the load has made the window.
        library.window()->setDialogs(&dialogs);
        return *library.window();
    }

    IniFile ini() { return IniFile(AppFolder::settingsFile()); }
    QString storedSource() { return ini().readString("DATABASE", "RecordSource", "", 4096); }
    QString &currentSql() { return sharedState().library.CurrentSQL; }

    QStringList entries()
    {
        QStringList out;
        for (int i = 0; i < window().lstQuery->count(); ++i)
            out << window().lstQuery->item(i)->text();
        return out;
    }
    frmDataGrid &window() { return *library.window(); }
    QTableView *grid() { return window().grdDataGrid; }
    int currentRow() { return grid()->currentIndex().row(); }
    void setCurrent(int row, SongField field)
    {
        const auto &m = window().Data1().model();
        // columns() maps a SongField to its column in the current source, so the right cell is
        // found whatever the source's column order.
        grid()->setCurrentIndex(m.index(row, m.columns()[field]));
    }
    QString currentName()
    {
        return window().Data1().model().fieldText(currentRow(), SongField::Name);
    }

    QList<std::pair<QString, QString>> extraQueries;
    QString path;
    FakeMessageBoxes boxes;
    FakeBeeper beeper;
    FakeNeighbours fakes;
    std::unique_ptr<frmMain> frame;
    // Declared after the fakes and the frame, so it is destroyed before them.
    LibraryWindowServices library{Settings::instance().display};
    FakeLibraryDialogs dialogs;
};

// Two songs have the author R, for the Rock query. Two others spell the same surname in different
// case and with a suffix.
inline const QList<SongRow> Songs = {
    {"Alpha", "Smith", 0, "", "/s/1.kar"},     {"Moon", "R", 0, "", "/s/2.kar"},
    {"Bravo", "o'neil jr", 0, "", "/s/3.kar"}, {"Mars", "Adams", 0, "", "/s/4.kar"},
    {"Delta", "O'NEIL", 0, "", "/s/5.kar"},    {"Echo", "R", 0, "", "/s/6.kar"},
};
