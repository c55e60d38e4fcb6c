/*
 * Declares the library's implementation of the core LibraryServices interface. It owns the
 * frmDataGrid window through a guarded pointer and a WidgetWindow child that is registered with
 * the neighbours. Most overrides are thin forwards to the window. The song-file, compaction and
 * printing helpers and the grid recordset are members here, so the core reaches them through this
 * object rather than through the window.
 */
#pragma once

#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/WidgetWindow.h"
#include "library/GridRecordset.h"
#include "library/frmDataGrid.h"

#include <QPointer>

#include <memory>

class DatabaseCompaction;
class DisplaySettings;
class SelectedSongsPrinter;
class SongFileOps;

// The library's side of the core's LibraryServices: the library window frmDataGrid as a
// child of the main frame.
class LibraryWindowServices : public LibraryServices {
public:
    // The window reads and sets `display`.
    explicit LibraryWindowServices(DisplaySettings &display);
    ~LibraryWindowServices() override;

    // The window once loaded; null before.
    frmDataGrid *window() const { return m_window; }

    void frmDataGrid_Load() override;
    void Form_Resize() override;
    void grdDataGrid_Refresh() override;
    // Answers from the window class's constant, so the value is available before any window is
    // loaded.
    double designHeight() const override { return frmDataGrid::DesignHeight; }
    double leastHeight() const override;

    bool BookSong(bool byPath, const QString &path) override;
    void PlayBooking(long n) override;
    QString ShortcutKey(int position) const override;

    int optDBFile() const override;
    QString grdDataGridText(int column) const override;
    void grdDataGrid_DblClick() override;
    void grdDataGrid_SetFocus() override;

    int ListView1Count() const override;
    QString ListView1Text(int item) const override;
    bool ListView1Selected(int item) const override;
    void ListView1_DblClick() override;
    void ListView1_SetFocus() override;
    void ListView1_StartLabelEdit() override;
    void SelectListItem(long n) override;

    void tvwDirTree_StartLabelEdit() override;
    void picFiles_Refresh() override;
    void Data1_Refresh() override;
    QString Data1RecordSource() const override;
    void setData1RecordSource(const QString &source) override;

    void FindInColumn(const QString &text) override;
    long FindInFolder(const QString &folder) override;
    void FindNext() override;
    void QuickSelect() override;
    void ShowSongList() override;
    void SelectQueryByKey(QChar key) override;
    void CopyOrMoveFilesTo(const QString &source, const QString &baseName, bool move) override;
    void DeleteSongs(const QString &paths, bool inDatabase) override;
    void AddFilesToDB() override;
    void FillFileList() override;
    void ReloadTreeView(const QString &folder) override;
    void NewFolder() override;
    void DeleteFolder() override;
    void cmdRefresh_Click() override;
    void DB_New() override;
    void DB_Open() override;
    void DB_Close() override;
    void CompactDatabaseFile() override;
    void SetGridColumnWidths() override;
    void PrintSelectedSongs(const QString &database, const QString &sql, int view) override;

    // The song-file commands of the loaded window (tests replace their trash, progress and
    // preview); they exist once the window is loaded.
    SongFileOps &songFileOps() { return *m_songFileOps; }
    DatabaseCompaction &databaseCompaction() { return *m_compaction; }
    SelectedSongsPrinter &selectedSongsPrinter() { return *m_songsPrinter; }

    // Returned even before load; at that point the recordset's lambda yields a null grid.
    Recordset &Data1Recordset() override { return m_records; }
    int chkBooking() const override;
    int bookingCount() const override;
    QString grdPrenText(int row, int column) const override;
    bool Data1EOF() const override;
    int ListView1SelectedItem() const override;
    void ListView1_EnsureVisible() override;

private:
    DisplaySettings &m_display;
    // The registered child: it holds either the MDI sub-window or the bare window, and the
    // neighbours' frmDataGrid entry points at it until destruction.
    WidgetWindow m_child;
    // A QPointer, so it turns null by itself when the window widget is destroyed; every forwarding
    // method tests this.
    QPointer<frmDataGrid> m_window;
    // Built in the constructor, before any window exists.
    GridRecordset m_records;
    // Null until frmDataGrid_Load creates them along with the window.
    std::unique_ptr<SongFileOps> m_songFileOps;
    std::unique_ptr<DatabaseCompaction> m_compaction;
    std::unique_ptr<SelectedSongsPrinter> m_songsPrinter;
};
