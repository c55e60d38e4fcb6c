/*
 * Lets tests drive the library neighbour. Public fields hold what the grid, the file list, the
 * booking queue and the database view answer, and most calls that act only append a line to the
 * shared call log. BookSong and the list's selection keep a little state, so later answers follow
 * earlier calls. The nested recordset moves a clamped cursor over a set number of records and logs
 * each move, and a grid double-click logs the cursor's position.
 */
#pragma once

#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/SongRequest.h"
#include "support/MemoryWindow.h"
#include "support/fakes/CallLog.h"

#include <QString>
#include <QStringList>

#include <algorithm>

// The library as the core and the player reach it: the views its answers come from and each
// call in the log.
class FakeLibrary : public LibraryServices {
public:
    explicit FakeLibrary(CallLog &log) : records(log), m_log(log) {}
    // Out of line: the fake's virtual functions are compiled once, in its own file.
    ~FakeLibrary() override;

    MemoryWindow frmDataGrid{0, 0, 6000, 4000};
    QStringList booked;
    // The call counter starts at 0, so the default -1 refuses none. With 1, the first BookSong
    // books, the second is refused and the third books again.
    int refuseBooking = -1; // the n-th BookSong call (from 0) is refused
    // The views the player's read-ahead looks at.
    int dbView = 0;
    QString gridMidiFile; // column 11 of the grid's current row
    bool atEnd = false;   // the database view's recordset is at its end
    int booking = 0;      // chkBooking
    int queueRows = 0;    // songs in the booking queue
    QString firstBooking; // grdPren row 1, column 4
    QStringList files;    // ListView1 items
    int selectedFile = 0; // 1-based, 0 none

    void frmDataGrid_Load() override;
    int bookingCount() const override { return queueRows; }
    bool BookSong(bool byPath, const QString &path) override
    {
        const int call = m_bookCalls++;
        m_log.add(QStringLiteral("BookSong %1").arg(path));
        // A request not by path is always refused. Refused calls are still logged and still
        // advance the counter that refuseBooking is matched against.
        if (!byPath || call == refuseBooking)
            return false;
        booked << path;
        return true;
    }
    void Form_Resize() override { m_log.add("DataGrid Form_Resize"); }
    void grdDataGrid_Refresh() override { m_log.add("grdDataGrid_Refresh"); }
    double designHeight() const override { return 4410; }
    void PlayBooking(long n) override { m_log.add(QStringLiteral("PlayBooking(%1)").arg(n)); }
    int optDBFile() const override { return dbView; }
    QString grdDataGridText(int column) const override
    {
        // Only column 11 has text; every other column reads as empty.
        return column == 11 ? gridMidiFile : QString();
    }
    void grdDataGrid_DblClick() override
    {
        m_log.add(QStringLiteral("grdDataGrid_DblClick @%1").arg(records.position));
    }
    void grdDataGrid_SetFocus() override { m_log.add("grdDataGrid_SetFocus"); }
    // A nonzero listCount takes the place of the number of file names, and an item beyond `files`
    // then reads as an empty string.
    int ListView1Count() const override { return listCount ? listCount : int(files.size()); }
    QString ListView1Text(int item) const override { return files.value(item - 1); }
    bool ListView1Selected(int item) const override
    {
        // listSelected, set by SelectListItem, wins over the test's selectedFile. With both at 0,
        // no 1-based item matches.
        return item == (listSelected ? listSelected : selectedFile);
    }
    void ListView1_DblClick() override
    {
        m_log.add(QStringLiteral("ListView1_DblClick @%1").arg(listSelected));
    }
    void ListView1_SetFocus() override { m_log.add("ListView1_SetFocus"); }
    void ListView1_StartLabelEdit() override {}
    void SelectListItem(long n) override
    {
        m_log.add(QStringLiteral("SelectListItem(%1)").arg(n));
        // Remembered so that ListView1Selected, ListView1SelectedItem and the double-click log
        // report this item afterwards.
        listSelected = int(n);
    }
    void tvwDirTree_StartLabelEdit() override {}
    void picFiles_Refresh() override {}
    void Data1_Refresh() override {}
    QString Data1RecordSource() const override { return QString(); }
    void setData1RecordSource(const QString &) override {}
    void ShowSongList() override { m_log.add("ShowSongList"); }
    void SelectQueryByKey(QChar key) override
    {
        m_log.add(QStringLiteral("SelectQueryByKey(%1)").arg(key));
    }
    void FindInColumn(const QString &) override {}
    long FindInFolder(const QString &) override { return 0; }
    void FindNext() override {}
    void QuickSelect() override { m_log.add("QuickSelect"); }
    void CopyOrMoveFilesTo(const QString &, const QString &, bool) override {}
    void DeleteSongs(const QString &, bool) override {}
    void AddFilesToDB() override {}
    void FillFileList() override { ++fileListFills; }
    int fileListFills = 0;
    void ReloadTreeView(const QString &) override {}
    void NewFolder() override {}
    void DeleteFolder() override {}
    void cmdRefresh_Click() override {}
    void DB_New() override {}
    void DB_Open() override {}
    void DB_Close() override {}
    void CompactDatabaseFile() override {}
    void SetGridColumnWidths() override {}
    void PrintSelectedSongs(const QString &, const QString &, int) override {}
    int chkBooking() const override { return booking; }
    QString grdPrenText(int row, int column) const override
    {
        return row == 1 && column == 4 ? firstBooking : QString();
    }
    bool Data1EOF() const override { return atEnd; }

    // The Data1 cursor over `count` records, positions 1..count (0 BOF, count + 1 EOF).
    class FakeRecordset : public Recordset {
    public:
        explicit FakeRecordset(CallLog &log) : m_log(log) {}
        long count = 0;
        long position = 1;
        void MoveFirst() override { moved("MoveFirst", 1); }
        void MoveNext() override { moved("MoveNext", position + 1); }
        void MovePrevious() override { moved("MovePrevious", position - 1); }
        void MoveLast() override { moved("MoveLast", count); }
        void Move(long n) override { moved(QStringLiteral("Move(%1)").arg(n), position + n); }
        // An empty recordset is at both BOF and EOF wherever the cursor stands.
        bool isEOF() const override { return count == 0 || position > count; }
        bool isBOF() const override { return count == 0 || position < 1; }
        long RecordCount() const override { return count; }

    private:
        void moved(const QString &call, long to)
        {
            m_log.add(call);
            // Every move goes through the clamp, so the cursor stops one past either end. With
            // count 3 at position 3, MoveNext gives 4 (EOF) and a second MoveNext stays at 4,
            // while Move(-10) gives 0 (BOF).
            position = std::clamp(to, 0L, count + 1);
        }
        CallLog &m_log;
    };
    Recordset &Data1Recordset() override { return records; }
    int ListView1SelectedItem() const override { return listSelected; }
    void ListView1_EnsureVisible() override { m_log.add("ListView1_EnsureVisible"); }

    FakeRecordset records;
    // A reference to booking, so writing either name changes what chkBooking answers.
    int &bookingTicked = booking; // chkBooking, as the shortcut tests name it
    int listCount = 0;            // items of ListView1
    int listSelected = 0;         // its selected item, 0 none

private:
    CallLog &m_log;
    int m_bookCalls = 0;
};
