#pragma once

#include <QChar>
#include <QString>
#include <Qt>

// The library window's keyboard map. Pure: a key with its modifiers and the window's state
// in, what the window does out.
enum class LibraryKeyAction {
    None,                // not handled, not consumed
    EndLabelEdit,        // Esc while a name is edited: editing ends, the key goes on
    SongInfo,            // F8
    QuickTitleList,      // F2
    Find,                // Ctrl+F
    QuickSelect,         // Ctrl+S
    FindNext,            // F3
    FilterSongs,         // F4, database mode
    SelectQueryByKey,    // Ctrl + letter or digit
    FindInGridByInitial, // Ctrl+Shift + letter or digit, database mode
    SelectFileByInitial, // Ctrl+Shift + letter or digit, folder mode
};

struct LibraryKeyState {
    bool labelEditing = false;
    bool databaseOpen = false;
    bool databaseMode = false;
    bool fileListEmpty = true;
};

struct LibraryKeyResult {
    LibraryKeyAction action = LibraryKeyAction::None;
    bool consumed = false;
    QChar character; // the letter or digit of the last three actions
};

LibraryKeyResult mapLibraryKeyDown(int key, Qt::KeyboardModifiers modifiers,
                                   const LibraryKeyState &state);

// Typed characters.
enum class LibraryCharAction {
    None,            // the character goes where it was typed
    LeaveToQueue,    // the queue's own key-change or tempo letter
    ExecuteShortcut, // handed to the shortcut dispatcher and consumed
};

struct LibraryCharState {
    bool labelEditing = false;
    bool gridEditing = false;
    bool queueHasFocus = false;
};

LibraryCharAction mapLibraryKeyPress(QChar character, const QString &shortCuts,
                                     const LibraryCharState &state);
