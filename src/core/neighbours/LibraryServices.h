#pragma once

#include "core/neighbours/Neighbours.h"

#include <QChar>
#include <QString>

// What the application core uses of the song library and the booking queue. The library
// window frmDataGrid registers itself in the child-window registry when it loads.
class LibraryServices {
public:
    // The record cursor of the data control Data1 over the grid's record source.
    class Recordset {
    public:
        virtual ~Recordset() = default;
        virtual void MoveFirst() = 0;
        virtual void MoveNext() = 0;
        virtual void MovePrevious() = 0;
        virtual void MoveLast() = 0;
        // Moves n records on from the current one (back when n is negative).
        virtual void Move(long n) = 0;
        // Past the last / before the first record (EOF and BOF: the C library owns "EOF").
        virtual bool isEOF() const = 0;
        virtual bool isBOF() const = 0;
        virtual long RecordCount() const = 0;
    };

    virtual ~LibraryServices() = default;

    // Load handler of frmDataGrid (start-up loads it hidden).
    virtual void frmDataGrid_Load() = 0;
    // Lays out the library window's own controls; nothing while BookingFromCommandLine.
    virtual void Form_Resize() = 0;
    // Repaints the song grid grdDataGrid.
    virtual void grdDataGrid_Refresh() = 0;
    // Inner height (twips) the window's controls take at their design size.
    virtual double designHeight() const = 0;
    // Outer height (twips) at which the window still shows its least rows of songs whole (a
    // short column keeps it); 0 when it does not tell.
    virtual double leastHeight() const { return 0; }

    // Books the file at `path` (byPath) or the song selected in the list. False when the
    // booking was refused (99 rows, or the user declined a second booking).
    virtual bool BookSong(bool byPath, const QString &path) = 0;
    // Plays row n of the queue and removes it.
    virtual void PlayBooking(long n) = 0;

    // The view switch optDBFile: 1 database view, 0 file view.
    virtual int optDBFile() const = 0;
    // Text of a column of the grid's current row (1 Name, 2 Author, 11 file path).
    virtual QString grdDataGridText(int column) const = 0;
    virtual void grdDataGrid_DblClick() = 0;
    virtual void grdDataGrid_SetFocus() = 0;

    // The file list ListView1: items numbered from 1.
    virtual int ListView1Count() const = 0;
    virtual QString ListView1Text(int item) const = 0;
    virtual bool ListView1Selected(int item) const = 0;
    virtual void ListView1_DblClick() = 0;
    virtual void ListView1_SetFocus() = 0;
    virtual void ListView1_StartLabelEdit() = 0;
    virtual void SelectListItem(long n) = 0;

    virtual void tvwDirTree_StartLabelEdit() = 0;
    virtual void picFiles_Refresh() = 0;
    virtual void Data1_Refresh() = 0;
    virtual QString Data1RecordSource() const = 0;
    virtual void setData1RecordSource(const QString &source) = 0;

    virtual void FindInColumn(const QString &text) = 0;
    virtual long FindInFolder(const QString &folder) = 0;
    virtual void FindNext() = 0;
    virtual void QuickSelect() = 0;
    virtual void CopyOrMoveFilesTo(const QString &path, const QString &name, bool move) = 0;
    virtual void DeleteSongs(const QString &paths, bool fromDatabase) = 0;
    virtual void AddFilesToDB() = 0;
    virtual void FillFileList() = 0;
    virtual void ReloadTreeView(const QString &folder) = 0;
    virtual void NewFolder() = 0;
    virtual void DeleteFolder() = 0;
    virtual void cmdRefresh_Click() = 0;
    virtual void DB_New() = 0;
    virtual void DB_Open() = 0;
    virtual void DB_Close() = 0;
    virtual void CompactDatabaseFile() = 0;
    virtual void SetGridColumnWidths() = 0;
    virtual void PrintSelectedSongs(const QString &database, const QString &recordSource,
                                    int mode) = 0;

    // What the shortcut dispatcher uses besides: the Data1 cursor, the queue's check box
    // chkBooking (1 ticked), the file list's selected item (0 none) and scrolling it into view.
    virtual Recordset &Data1Recordset() = 0;
    virtual int ListView1SelectedItem() const = 0;
    virtual void ListView1_EnsureVisible() = 0;

    // What the player calls and reads. The library overrides each; the plain defaults serve
    // the fakes of tests that do not need them.
    // The character at `position` (1-based) of the shortcut table; position 5 is the next
    // song, 9 the fade-out.
    virtual QString ShortcutKey(int position) const;
    // The booking check box chkBooking (1 ticked), a cell of the booking grid grdPren (row 1,
    // column 4 is the first booking's file path) and the end-of-file state of the database
    // view's recordset: the lookups of the song that plays next.
    virtual int chkBooking() const { return 0; }
    // The songs waiting in the booking queue, 0..99.
    virtual int bookingCount() const { return 0; }
    virtual QString grdPrenText(int row, int column) const
    {
        (void)row, (void)column;
        return QString();
    }
    virtual bool Data1EOF() const { return true; }

    // What the keys of the other main windows reach (F2 and Ctrl+key): the quick title list,
    // and the saved query or song table whose key code is `key`. Plain defaults until the
    // library overrides them.
    virtual void ShowSongList() {}
    virtual void SelectQueryByKey(QChar key) { (void)key; }
};

// The songs waiting in the installed library's booking queue; none without a library.
inline int bookedSongs()
{
    const LibraryServices *library = neighbours().library;
    return library ? library->bookingCount() : 0;
}
