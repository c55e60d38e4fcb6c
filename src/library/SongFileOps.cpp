/*
 * Adds song files as rows of the song database and moves songs' files to the trash for the library
 * window. addSongFiles sorts out files of no song type, then adds the rest through AllSongsTable
 * in one transaction and counts each outcome in AddedSongFiles. AddFilesToDB feeds it the file
 * list's selection, using the window's database or opening its own, then shows the summary and
 * reloads the grid. DeleteSongs either trashes a grid row's file and then deletes the row, or
 * trashes the listed files and refills the list near the old selection. Every move to the trash
 * goes through m_trash, which can be replaced.
 */
#include "library/SongFileOps.h"

#include "core/CoreState.h"
#include "core/MessageNumbers.h"
#include "core/ZelFunct.h"
#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "core/neighbours/SharedState.h"
#include "library/AllSongsTable.h"
#include "library/SongDb.h"
#include "library/frmDataGrid.h"
#include "platform/ui/Beeper.h"
#include "platform/ui/MessageBoxes.h"

#include <QFileInfo>
#include <QTableView>
#include <QTreeWidget>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Empty text is stored as NULL, not as an empty string.
QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The message, the path in single quotes, a blank line, then the error's number and description.
void showAddError(const QString &path, const DbError &error)
{
    MessageBoxes::instance().show(GetMessageText(845) + QLatin1Char('\'') + path +
                                      QLatin1Char('\'') + QStringLiteral("\r\r") +
                                      QString::number(error.number) + QStringLiteral("  ") +
                                      error.description,
                                  QString(), MessageBoxes::Exclamation, MessageBoxes::Ok, true);
}

void showDatabaseError(const DbError &error)
{
    MessageBoxes::instance().show(GetMessageText(689) + QString::number(error.number) +
                                      QLatin1Char('\r') + error.description,
                                  QString(), MessageBoxes::Exclamation, MessageBoxes::Ok, true);
}

DbError fileGoneError()
{
    return {ENOENT, QString::fromLocal8Bit(std::strerror(ENOENT))};
}

// A dangling symbolic link does not exist to QFileInfo, but it still counts as present here.
bool isGone(const QString &path)
{
    const QFileInfo file(path);
    return !file.exists() && !file.isSymLink();
}

} // namespace

// Author and category are read from PathSongName and PathFolderName right after
// SplitSongPath(folder), and are the same for every file.
void addSongFiles(DbConnection &db, const QStringList &paths, const QString &folder,
                  AddedSongFiles &result)
{
    SplitSongPath(folder);
    AllSongsTable::NewRow row;
    row.author = textOrNull(PathSongName);
    row.category = textOrNull(PathFolderName);

    QStringList songs;
    for (const QString &path : paths) {
        if (GetFileType(path, true) == 0)
            ++result.skipped;
        else
            songs << path;
    }
    // With nothing to add, no transaction is begun.
    if (songs.isEmpty())
        return;
    if (DbError e = db.begin()) {
        showAddError(db.path(), e);
        result.notAdded += int(songs.size());
        return;
    }
    AllSongsTable table(db);
    int added = 0;
    for (int i = 0; i < songs.size(); ++i) {
        const QString &path = songs[i];
        // Checked at add time, so a file removed after it was selected is reported and skipped.
        if (!QFileInfo(path).isFile()) {
            ++result.notAdded;
            showAddError(path, fileGoneError());
            continue;
        }
        const QString fileName = FileNameOfPath(path);
        // Example: "My Song.v2.mid" gives "My Song". With no dot, left(-1) keeps the whole name,
        // and ".mid" gives an empty name stored as NULL.
        row.name = textOrNull(fileName.left(fileName.indexOf(QLatin1Char('.'))));
        row.midiFile = path;
        const DbError e = table.addNew(row);
        if (!e) {
            ++added;
            continue;
        }
        ++result.notAdded;
        if (e.number != DbError::DuplicateKey)
            showAddError(path, e);
        // A full disk or a lost lock ends the whole transaction, not just the statement:
        // nothing of this run is stored then.
        if (!db.inTransaction()) {
            // Every song of the run then counts as not added. Example: 10 songs, 3 added, the
            // fourth (i = 3) failing: 1 plus 3 + 10 - 3 - 1 = 10.
            result.notAdded += added + int(songs.size()) - i - 1;
            return;
        }
    }
    // A failed commit rolls back, so the rows counted as added become not added.
    if (DbError e = db.commit()) {
        db.rollback();
        showAddError(db.path(), e);
        result.notAdded += added;
        return;
    }
    // Counts accumulate into `result`, and `added` grows only after a successful commit.
    result.added += added;
}

QString addedSongFilesSummary(const AddedSongFiles &result)
{
    QString text = GetMessageText(1087) + QString::number(result.added) + GetMessageText(1088);
    if (result.notAdded > 0)
        text += QStringLiteral("\r\n") + QString::number(result.notAdded) + GetMessageText(1089);
    if (result.skipped > 0)
        text += QStringLiteral("\r\n") + QString::number(result.skipped) + GetMessageText(1090);
    return text;
}

// An item that is not top-level gets -1 from indexOfTopLevelItem, so the result is 0.
int selectedListItem(const QTreeWidget *list)
{
    QTreeWidgetItem *item = list->currentItem();
    if (!item || !item->isSelected()) {
        const QList<QTreeWidgetItem *> selected = list->selectedItems();
        item = selected.isEmpty() ? nullptr : selected.first();
    }
    return item ? list->indexOfTopLevelItem(item) + 1 : 0;
}

// Trash defaults to DeleteFileToBin until setTrash replaces it.
SongFileOps::SongFileOps(frmDataGrid &window)
    : m_window(window), m_trash([](const QString &paths, bool confirm, bool silent) {
          return DeleteFileToBin(paths, confirm, silent);
      })
{
}

void SongFileOps::AddFilesToDB()
{
    const LibraryState &state = sharedState().library;
    CollectSelectedSongs(false, false);
    const QStringList paths = coreState().SelectedSongList.split(QChar(0), Qt::SkipEmptyParts);
    if (paths.isEmpty() || state.DatabaseName.isEmpty())
        return;
    SongDb *db = m_window.Data1().database();
    std::unique_ptr<SongDb> own;
    // The window's database is used only when it is the one named in the library state. Otherwise
    // a connection of its own is opened and closed before the summary and the reload.
    if (!db || db->path() != state.DatabaseName) {
        DbError error;
        own = SongDb::open(state.DatabaseName, error);
        if (!own) {
            showAddError(state.DatabaseName, error);
            return;
        }
        db = own.get();
    }
    AddedSongFiles result;
    addSongFiles(db->connection(), paths, state.CurrentFolder, result);
    own.reset();
    MessageBoxes::instance().show(addedSongFilesSummary(result), QString(),
                                  MessageBoxes::Information, MessageBoxes::Ok, true);
    m_window.OpenRecordSource();
}

void SongFileOps::DeleteSongs(const QString &paths, bool inDatabase)
{
    if (inDatabase)
        deleteRowAndFile(paths);
    else
        deleteListedFiles(paths);
}

// The cell is free text: only a file goes to the trash, and the row goes only once its file
// is gone.
void SongFileOps::deleteRowAndFile(const QString &path)
{
    // -1 when the grid has no current row, and then nothing happens.
    const int row = m_window.grdDataGrid->currentIndex().row();
    if (path.trimmed().isEmpty() || row < 0)
        return;
    SongTableModel &model = m_window.Data1().model();
    // The song's ID is taken before any dialog, so the row can be found again afterwards.
    const qint64 id = model.songId(row);
    const QFileInfo file(path);
    auto &boxes = MessageBoxes::instance();
    if (file.isDir()) {
        boxes.show(GetMessageText(MessageNumber::SongFileIsFolder).arg(path), QString(),
                   MessageBoxes::Exclamation, MessageBoxes::Ok, true);
        return;
    }
    // A file still present goes to the trash with its confirmation, and any nonzero result stops.
    // A file already gone raises a question instead, with No as the default answer.
    if (!isGone(path)) {
        if (m_trash(path, true, false) != 0)
            return;
    } else {
        Beeper::instance().beep();
        const auto answer =
            boxes.show({GetMessageText(MessageNumber::SongFileMissingQuestion).arg(path), QString(),
                        MessageBoxes::Question, MessageBoxes::YesNo, true, MessageBoxes::No});
        if (answer != MessageBoxes::Yes)
            return;
    }
    // Checked again after a zero result: the row is deleted only when the file is really gone.
    if (!isGone(path))
        return;
    // The trash's question may have let the grid be read again: find the row by its song.
    int target = row;
    if (target >= model.rowCount() || model.songId(target) != id) {
        target = model.rowOfSong(id);
        if (target < 0)
            return;
    }
    LibraryState &state = sharedState().library;
    // RecordsDeleted is true only for the duration of deleteRow and is cleared whether it fails or
    // not.
    state.RecordsDeleted = true;
    const DbError e = model.deleteRow(target);
    state.RecordsDeleted = false;
    if (e)
        showDatabaseError(e);
}

void SongFileOps::deleteListedFiles(const QString &paths)
{
    // The list only tests for emptiness; the trash gets the whole NUL-separated string.
    const QStringList files = paths.split(QChar(0), Qt::SkipEmptyParts);
    if (files.isEmpty())
        return;
    const long result = m_trash(paths, true, false);
    // Declined, or failed before any file moved: the list still shows what is there.
    if (result != 0 && std::none_of(files.begin(), files.end(), isGone))
        return;
    m_window.picFiles->update();
    // The 1-based position from before the refill is clamped to the new size: item 5 in a list now
    // 3 long selects item 3.
    const int remembered = selectedListItem(m_window.ListView1);
    m_window.FillFileList();
    const int count = m_window.ListView1->topLevelItemCount();
    if (remembered > 0 && count > 0)
        m_window.SelectListItem(std::min(remembered, count));
}
