#pragma once

#include "platform/db/DbError.h"

#include <QString>
#include <QStringList>

#include <functional>

class DbConnection;
class frmDataGrid;
class QTreeWidget;

// How the files given to addSongFiles fared.
struct AddedSongFiles {
    int added = 0;
    int notAdded = 0; // already a song, gone, or refused by the database
    int skipped = 0;  // archives and files of no known song type
};

// Adds each song file of `paths` as a new song of `db`, all in one transaction, with the
// author and category that `folder` proposes and the file name up to its first "." as the
// name. A path already stored counts as not added without a word; a file that is gone, or any
// other refusal, shows its box and the loop goes on.
void addSongFiles(DbConnection &db, const QStringList &paths, const QString &folder,
                  AddedSongFiles &result);

// The summary box's text.
QString addedSongFilesSummary(const AddedSongFiles &result);

// The file list's selected item, 1-based: the current one when it is selected, else the
// first selected; 0 when none is.
int selectedListItem(const QTreeWidget *list);

// Adding the file list's selected files as songs and deleting songs' files to the trash, for
// the library window.
class SongFileOps {
public:
    // Moves files to the trash: one path or NUL-separated paths, then the confirm and silent
    // flags; 0 on success. The real one is DeleteFileToBin; tests make it fail.
    using TrashFunction = std::function<long(const QString &paths, bool confirm, bool silent)>;

    explicit SongFileOps(frmDataGrid &window);
    void setTrash(TrashFunction trash) { m_trash = std::move(trash); }

    // The selected files of the file list become songs of the open database; then a summary
    // and the grid read again.
    void AddFilesToDB();
    // Database mode: `paths` is the grid's current row's song file, which goes to the trash
    // after our question, and then the row. Folder mode: the file list's selection, after
    // which the list is filled again.
    void DeleteSongs(const QString &paths, bool inDatabase);

private:
    void deleteRowAndFile(const QString &path);
    void deleteListedFiles(const QString &paths);

    frmDataGrid &m_window;
    TrashFunction m_trash;
};
