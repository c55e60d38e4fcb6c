#pragma once

#include <QString>
#include <QStringList>

class QMimeData;

// The rules of the folder browser's file operations, free of widgets.
namespace FolderOps {

// The MIME type of a drag started in the file list: it carries no files, so the drag stays
// in the program.
inline constexpr char ListDragType[] = "application/x-zelvio-file-list";

// A name typed for a file or folder: refused when blank, or holding "/" or NUL, or "." or "..".
bool IsAcceptableName(const QString &name);

// Creates the sub-folder `base` of `parent`, or "base 1", "base 2"... when the name is taken.
// On success `created` is its path and the result 0; else the errno of the failure.
int CreateNumberedFolder(const QString &parent, const QString &base, QString &created);

// The local files of a drop from another program, in order; other addresses are left out.
QStringList LocalDropPaths(const QMimeData *data);

// Why a folder move failed: the errno of the failing call and the entry it concerned, a
// special file (pipe, socket, device) inside the folder, which is never copied, or an entry
// of the folder that its copy lacked once copied (removed there by someone else).
struct MoveFailure {
    int error = 0;
    QString entry;
    bool specialFile = false;
    bool lostInCopy = false;
    bool failed() const { return error != 0 || specialFile || lostInCopy; }
};

// Moves `folder` whole into `targetFolder`, never over an existing name. Across file systems
// it is copied under a temporary name (links as links), checked against the folder (every
// entry there, files of the same length), renamed into place once whole, and only then
// removed from where it was; a folder holding a special file is not moved. On failure the
// source is kept whole and no part of the copy stays. While the move runs, the copy's folder
// is noted in the settings file and a lock beside it is held.
MoveFailure MoveFolderInto(const QString &folder, const QString &targetFolder);

// Run at start: removes the copy's folder a killed move left in its target folder. The source
// is only touched once its copy has its final name, so that folder never holds the only copy
// of a file: the source is still whole and the move simply did not happen. A copy whose lock
// is held belongs to a move still running in another instance sharing the program folder,
// and is left to it.
void RemoveKilledMoveCopy();

// The copy or move dialog's start: `remembered` when that folder exists, else `current`.
QString CopyStartFolder(const QString &remembered, const QString &current);

} // namespace FolderOps
