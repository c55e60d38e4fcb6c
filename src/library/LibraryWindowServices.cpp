/*
 * Adapts the loaded library window to the core's LibraryServices calls, forwarding each one to the
 * window, its grid and list widgets, its booking queue, or helper objects built at load. Nearly
 * every method first checks m_window, a QPointer, so calls made before frmDataGrid_Load or after
 * the window is destroyed do nothing, and getters return an empty string, zero or false.
 * ShortcutKey and QuickSelect do not need the window at all. frmDataGrid_Load must run first: it
 * creates the window, registers it with the neighbours and builds the song-file, compaction and
 * printing helpers that later calls use.
 */
#include "library/LibraryWindowServices.h"

#include "core/MessageNumbers.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/DbToolsServices.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/PermanentSubWindow.h"
#include "core/neighbours/SharedState.h"
#include "core/shortcuts/ExecuteShortcut.h"
#include "library/BookingQueuePanel.h"
#include "library/DatabaseCompaction.h"
#include "library/DatabaseFile.h"
#include "library/SelectedSongsReport.h"
#include "library/SongFields.h"
#include "library/SongFileOps.h"
#include "library/browser/FolderOps.h"
#include "library/frmDataGrid.h"
#include "platform/ui/Beeper.h"
#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QMdiArea>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// The sub-window's design size passed to PermanentSubWindow::add, in twips like the rest of the
// window's layout.
constexpr double DesignWidth = 12000; // twips
constexpr double DesignHeight = 4500;

// Grid columns by the positions the core asks for, found by name in any record source.
std::optional<SongField> fieldAtPosition(int column)
{
    // Positions outside the SongField range give no field, so grdDataGridText returns an empty
    // string for them instead of casting an invalid value.
    if (column < 0 || column >= SongFieldCount)
        return std::nullopt;
    return SongField(column);
}

} // namespace

// The recordset's lambda reads m_window each time it is called, so it gives null before the window
// is loaded and again after the window is destroyed.
LibraryWindowServices::LibraryWindowServices(DisplaySettings &display)
    : m_display(display),
      m_records([this]() -> QTableView * { return m_window ? m_window->grdDataGrid : nullptr; })
{
}

LibraryWindowServices::~LibraryWindowServices()
{
    // Clears the neighbours' entry only while it still points at this object's child, so no
    // pointer to the destroyed child stays behind, and an entry set by someone else is left alone.
    if (neighbours().windows.frmDataGrid == &m_child)
        neighbours().windows.frmDataGrid = nullptr;
}

void LibraryWindowServices::frmDataGrid_Load()
{
    // A second load keeps the existing window; once that window is destroyed m_window turns null,
    // and a new window would be built.
    if (m_window)
        return;
    auto *window = new frmDataGrid(m_display);
    m_window = window;
    MainFrame *frame = neighbours().frame;
    // Without a main frame or its MDI area, the window itself becomes the child instead of being
    // placed inside a sub-window.
    if (frame && frame->mdiArea()) {
        m_child.setWidget(PermanentSubWindow::add(frame->mdiArea(), window,
                                                  GetMessageText(MessageNumber::LibraryWindowTitle),
                                                  DesignWidth, DesignHeight));
    } else {
        m_child.setWidget(window);
    }
    // The window is registered with the neighbours, and the helpers are built, before Form_Load
    // runs, so whatever Form_Load sets off already finds them.
    neighbours().windows.frmDataGrid = &m_child;
    m_songFileOps = std::make_unique<SongFileOps>(*window);
    m_compaction = std::make_unique<DatabaseCompaction>(*window);
    // Leftovers of interrupted database work and of killed move or copy operations are cleared
    // before Form_Load.
    DatabaseFile::removeLeftoverWork();
    FolderOps::RemoveKilledMoveCopy();
    m_songsPrinter = std::make_unique<SelectedSongsPrinter>(*window);
    window->ExecuteShortcut = [](int &code) { ::ExecuteShortcut(code); };
    window->Form_Load();
}

void LibraryWindowServices::Form_Resize()
{
    if (m_window)
        m_window->Form_Resize();
}

double LibraryWindowServices::leastHeight() const
{
    if (!m_window)
        return 0;
    // Adds the sub-window frame to the window's own least height, both in pixels, then converts to
    // twips: 300 px plus a 30 px frame at 15 twips per pixel gives 4950.
    return double(m_window->leastHeight() + subWindowFrameHeight(*m_window)) * TwipsPerPixel;
}

void LibraryWindowServices::grdDataGrid_Refresh()
{
    if (m_window)
        m_window->grdDataGrid->viewport()->update();
}

bool LibraryWindowServices::BookSong(bool byPath, const QString &path)
{
    return m_window && m_window->bookingQueue().BookSong(byPath, path);
}

void LibraryWindowServices::PlayBooking(long n)
{
    if (m_window)
        m_window->bookingQueue().PlayBooking(int(n));
}

QString LibraryWindowServices::ShortcutKey(int position) const
{
    // Reads the shortcut table from the display settings, so it answers even before the window is
    // loaded.
    return ::ShortcutKey(m_display.ShortCuts, position);
}

int LibraryWindowServices::optDBFile() const
{
    // Reported as 1 or 0 rather than as a bool, the same as chkBooking.
    return m_window && m_window->optDBFile->isChecked() ? 1 : 0;
}

QString LibraryWindowServices::grdDataGridText(int column) const
{
    const auto field = fieldAtPosition(column);
    if (!m_window || !field)
        return QString();
    // The text comes from the model by the current row and the SongField, not from the view's
    // cell, so it does not depend on where the column stands in the grid; with no current cell the
    // result is empty.
    const QModelIndex current = m_window->grdDataGrid->currentIndex();
    if (!current.isValid())
        return QString();
    return m_window->Data1().model().fieldText(current.row(), *field);
}

void LibraryWindowServices::grdDataGrid_DblClick()
{
    if (m_window)
        m_window->grdDataGrid_DblClick();
}

void LibraryWindowServices::grdDataGrid_SetFocus()
{
    if (m_window)
        m_window->grdDataGrid->setFocus();
}

int LibraryWindowServices::ListView1Count() const
{
    return m_window ? m_window->ListView1->topLevelItemCount() : 0;
}

QString LibraryWindowServices::ListView1Text(int item) const
{
    // Item numbers are 1-based; an out-of-range number makes topLevelItem return null, so the text
    // is empty and ListView1Selected gives false.
    QTreeWidgetItem *it = m_window ? m_window->ListView1->topLevelItem(item - 1) : nullptr;
    return it ? it->text(0) : QString();
}

bool LibraryWindowServices::ListView1Selected(int item) const
{
    QTreeWidgetItem *it = m_window ? m_window->ListView1->topLevelItem(item - 1) : nullptr;
    return it && it->isSelected();
}

void LibraryWindowServices::ListView1_SetFocus()
{
    if (m_window)
        m_window->ListView1->setFocus();
}

void LibraryWindowServices::SelectListItem(long n)
{
    if (m_window)
        m_window->SelectListItem(int(n));
}

void LibraryWindowServices::picFiles_Refresh()
{
    if (m_window)
        m_window->picFiles->update();
}

void LibraryWindowServices::Data1_Refresh()
{
    if (m_window)
        m_window->Data1().refresh();
}

QString LibraryWindowServices::Data1RecordSource() const
{
    return m_window ? m_window->Data1().recordSource() : QString();
}

void LibraryWindowServices::setData1RecordSource(const QString &source)
{
    if (m_window)
        m_window->Data1().setRecordSource(source);
}

void LibraryWindowServices::QuickSelect()
{
    // Goes to the database tools neighbour, not to this window, and does nothing when that
    // neighbour is absent.
    if (DbToolsServices *tools = neighbours().dbtools)
        tools->frmQuickSelect_Show();
}

void LibraryWindowServices::FindNext()
{
    if (m_window)
        m_window->FindNext();
}

void LibraryWindowServices::FindInColumn(const QString &text)
{
    if (m_window)
        m_window->FindInColumn(text);
}

void LibraryWindowServices::ShowSongList()
{
    if (m_window)
        m_window->ShowSongList();
}

void LibraryWindowServices::SelectQueryByKey(QChar key)
{
    if (m_window)
        m_window->SelectQueryByKey(key);
}

void LibraryWindowServices::FillFileList()
{
    if (m_window)
        m_window->FillFileList();
}

void LibraryWindowServices::cmdRefresh_Click()
{
    if (m_window)
        m_window->cmdRefresh_Click();
}

void LibraryWindowServices::DB_New()
{
    if (m_window)
        m_window->DB_New();
}

void LibraryWindowServices::DB_Open()
{
    if (m_window)
        m_window->DB_Open();
}

void LibraryWindowServices::DB_Close()
{
    if (m_window)
        m_window->DB_Close();
}

void LibraryWindowServices::SetGridColumnWidths()
{
    if (m_window)
        m_window->SetGridColumnWidths();
}

void LibraryWindowServices::DeleteSongs(const QString &paths, bool inDatabase)
{
    // The helpers are created together with the window in frmDataGrid_Load, so the m_window check
    // also keeps a call from reaching a null helper before load.
    if (m_window)
        m_songFileOps->DeleteSongs(paths, inDatabase);
}

void LibraryWindowServices::AddFilesToDB()
{
    if (m_window)
        m_songFileOps->AddFilesToDB();
}

void LibraryWindowServices::CompactDatabaseFile()
{
    if (m_window)
        m_compaction->CompactDatabaseFile();
}

void LibraryWindowServices::PrintSelectedSongs(const QString &database, const QString &sql,
                                               int view)
{
    if (m_window)
        m_songsPrinter->PrintSelectedSongs(database, sql, view);
}

int LibraryWindowServices::bookingCount() const
{
    return m_window ? m_window->bookingQueue().queue().QueueCount() : 0;
}

int LibraryWindowServices::chkBooking() const
{
    return m_window && m_window->chkBooking->isChecked() ? 1 : 0;
}

QString LibraryWindowServices::grdPrenText(int row, int column) const
{
    return m_window ? m_window->bookingQueue().queue().cell(row, column) : QString();
}

bool LibraryWindowServices::Data1EOF() const
{
    // With no window loaded there are no records, so callers that loop until EOF stop at once.
    return !m_window || m_records.isEOF();
}

int LibraryWindowServices::ListView1SelectedItem() const
{
    return m_window ? selectedListItem(m_window->ListView1) : 0;
}

void LibraryWindowServices::ListView1_EnsureVisible()
{
    // Scrolls only when a current item exists, so scrollToItem never gets a null item.
    if (m_window && m_window->ListView1->currentItem())
        m_window->ListView1->scrollToItem(m_window->ListView1->currentItem());
}

void LibraryWindowServices::ListView1_DblClick()
{
    if (m_window)
        m_window->ListView1_DblClick();
}

void LibraryWindowServices::ListView1_StartLabelEdit()
{
    if (m_window)
        m_window->ListView1_StartLabelEdit();
}

void LibraryWindowServices::tvwDirTree_StartLabelEdit()
{
    if (m_window)
        m_window->tvwDirTree_StartLabelEdit();
}

long LibraryWindowServices::FindInFolder(const QString &folder)
{
    return m_window ? m_window->FindInFolder(folder) : 1;
}

void LibraryWindowServices::CopyOrMoveFilesTo(const QString &source, const QString &baseName,
                                              bool move)
{
    if (m_window)
        m_window->CopyOrMoveFilesTo(source, baseName, move);
}

void LibraryWindowServices::ReloadTreeView(const QString &folder)
{
    if (m_window)
        m_window->ReloadTreeView(folder);
}

void LibraryWindowServices::NewFolder()
{
    if (m_window)
        m_window->NewFolder();
}

void LibraryWindowServices::DeleteFolder()
{
    if (m_window)
        m_window->DeleteFolder();
}
