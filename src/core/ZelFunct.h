#pragma once

#include "platform/shell/FileOperations.h"

#include <QString>

// The shell helpers as the windows call them: the file operations with the program's texts,
// the library's file selection, and the document check.

// The file operations' questions and labels in the language in use.
FileOperationTexts fileOperationTexts();

// Copy or move (a source on a removable, network or optical medium is copied), delete to the
// trash and rename; 0, 1223 when declined or cancelled, else the errno. See FileOperations.
long CopyOrMoveFile(const QString &source, const QString &destination, bool move, bool confirm,
                    bool silent);
long DeleteFileToBin(const QString &path, bool confirm, bool silent);
long RenameFile(const QString &oldName, const QString &newName, bool confirm, bool silent);

// Counts the files selected in the library's file list; unless `countOnly`, gathers their
// paths into CoreState's SelectedSongList (NUL after each, one more at the end), with
// SelectedSongCount and SelectionIsCut := `cut`.
long CollectSelectedSongs(bool countOnly, bool cut);
// True when a selected item of the file list has the extension ZIP (any case).
bool SelectionHasZip();

// True for a file that opening with its desktop program cannot run: an existing regular file
// without an execute bit that is no executable, script or desktop entry by its contents.
bool IsOpenableDocument(const QString &path);
