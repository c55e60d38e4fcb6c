/*
 * Checks the two key mappings of the library window against tables of cases. mapLibraryKeyDown
 * turns a key code, its modifiers and a LibraryKeyState into an action, a consumed flag and a
 * character. mapLibraryKeyPress decides whether a typed character goes to the shortcut dispatcher.
 * Each case row carries its own label, so a failing expectation names its case.
 */
#include "library/LibraryKeyMap.h"

#include <gtest/gtest.h>

namespace {

const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
const Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

} // namespace

TEST(LibraryKeyMap, KeysActInTheOrderOfTheMap)
{
    // The four flags are positional. In these cases the first is set only in renaming, the second
    // is cleared only in noDatabase, the third is set only in dbMode and the fourth is set only in
    // emptyFolder.
    LibraryKeyState dbMode{false, true, true, false};
    LibraryKeyState folderMode{false, true, false, false};
    LibraryKeyState noDatabase{false, false, false, false};
    LibraryKeyState emptyFolder{false, true, false, true};
    LibraryKeyState renaming{true, true, false, false};

    // Both Escape cases expect consumed to be false, even the one that ends a label edit, so the
    // key is not held back from other handlers.
    struct Case {
        const char *what;
        int key;
        Qt::KeyboardModifiers mods;
        LibraryKeyState state;
        // Modifiers must match exactly: Shift+F4 and Ctrl+Alt+B map to nothing. Ctrl+F finds even
        // with no database open, while Ctrl+S needs one.
        LibraryKeyAction action;
        bool consumed;
        // Holds the letter or digit handed on with SelectQueryByKey and the initial-letter
        // actions, in upper case as the Qt key code gives it. It is an empty QChar where no
        // character goes with the action.
        QChar character;
    } cases[] = {
        {"Esc while renaming",
         Qt::Key_Escape,
         {},
         renaming,
         LibraryKeyAction::EndLabelEdit,
         false,
         {}},
        {"Esc otherwise", Qt::Key_Escape, {}, dbMode, LibraryKeyAction::None, false, {}},
        {"F8", Qt::Key_F8, {}, folderMode, LibraryKeyAction::SongInfo, true, {}},
        {"F2", Qt::Key_F2, {}, dbMode, LibraryKeyAction::QuickTitleList, true, {}},
        {"Ctrl+F", Qt::Key_F, Ctrl, noDatabase, LibraryKeyAction::Find, true, {}},
        {"Ctrl+S, database open", Qt::Key_S, Ctrl, dbMode, LibraryKeyAction::QuickSelect, true, {}},
        {"Ctrl+S, no database", Qt::Key_S, Ctrl, noDatabase, LibraryKeyAction::None, false, {}},
        {"F3, database mode", Qt::Key_F3, {}, dbMode, LibraryKeyAction::FindNext, true, {}},
        {"F3, folder mode", Qt::Key_F3, {}, folderMode, LibraryKeyAction::None, false, {}},
        {"F4, database mode", Qt::Key_F4, {}, dbMode, LibraryKeyAction::FilterSongs, true, {}},
        {"F4, folder mode", Qt::Key_F4, {}, folderMode, LibraryKeyAction::None, false, {}},
        {"Shift+F4", Qt::Key_F4, Qt::ShiftModifier, dbMode, LibraryKeyAction::None, false, {}},
        {"Ctrl+R", Qt::Key_R, Ctrl, folderMode, LibraryKeyAction::SelectQueryByKey, true, 'R'},
        {"Ctrl+3", Qt::Key_3, Ctrl, dbMode, LibraryKeyAction::SelectQueryByKey, true, '3'},
        {"Ctrl+Shift+B, database", Qt::Key_B, CtrlShift, dbMode,
         LibraryKeyAction::FindInGridByInitial, true, 'B'},
        {"Ctrl+Shift+B, folder", Qt::Key_B, CtrlShift, folderMode,
         LibraryKeyAction::SelectFileByInitial, true, 'B'},
        {"Ctrl+Shift+B, empty list",
         Qt::Key_B,
         CtrlShift,
         emptyFolder,
         LibraryKeyAction::None,
         false,
         {}},
        {"Ctrl+Alt+B",
         Qt::Key_B,
         Ctrl | Qt::AltModifier,
         dbMode,
         LibraryKeyAction::None,
         false,
         {}},
        {"plain B", Qt::Key_B, {}, dbMode, LibraryKeyAction::None, false, {}},
    };
    for (const Case &c : cases) {
        const LibraryKeyResult r = mapLibraryKeyDown(c.key, c.mods, c.state);
        EXPECT_EQ(r.action, c.action) << c.what;
        EXPECT_EQ(r.consumed, c.consumed) << c.what;
        EXPECT_EQ(r.character, c.character) << c.what;
    }
}

TEST(LibraryKeyMap, TypedShortcutLettersGoToTheDispatcherUnlessSomethingElseOwnsThem)
{
    // Position 12 is the tempo letter T, 13 the key letter K; 14 has no key.
    const QString shortCuts = "PSNBRLMUVWXTK ADE";
    // LibraryCharState's three flags are positional. The cases set the first only while renaming,
    // the second only while editing the grid and the third only where the queue owns its letters.
    struct Case {
        const char *what;
        QChar c;
        LibraryCharState state;
        LibraryCharAction action;
    } cases[] = {
        {"shortcut letter", 'p', {}, LibraryCharAction::ExecuteShortcut},
        {"not a shortcut", 'z', {}, LibraryCharAction::None},
        {"space is no shortcut", ' ', {}, LibraryCharAction::None},
        {"while renaming", 'p', {true, false, false}, LibraryCharAction::None},
        {"while editing the grid", 'p', {false, true, false}, LibraryCharAction::None},
        {"queue's key letter", 'k', {false, false, true}, LibraryCharAction::LeaveToQueue},
        {"queue's tempo letter", 'T', {false, false, true}, LibraryCharAction::LeaveToQueue},
        {"other letter in the queue",
         'P',
         {false, false, true},
         LibraryCharAction::ExecuteShortcut},
        {"key letter elsewhere", 'k', {}, LibraryCharAction::ExecuteShortcut},
    };
    // Matching ignores case: 'p' runs the P shortcut and 'k' is left to the queue as K. The space
    // in the string is a gap, not a key. The queue claims only its tempo and key letters and
    // leaves P to the dispatcher.
    for (const Case &c : cases)
        EXPECT_EQ(mapLibraryKeyPress(c.c, shortCuts, c.state), c.action) << c.what;
}
