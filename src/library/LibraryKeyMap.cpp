/*
 * Turns key events in the library window into actions. mapLibraryKeyDown handles raw keys with
 * their modifiers, and mapLibraryKeyPress matches typed characters against the shortcut string.
 * Both depend only on their arguments and the state passed in.
 */
#include "library/LibraryKeyMap.h"

#include "library/SongFields.h"

namespace {

// The classic shift mask: 1 Shift, 2 Ctrl, 4 Alt.
enum ShiftMask { None = 0, Shift = 1, Ctrl = 2, CtrlShift = 3 };

// Alt adds 4, so a combination that includes Alt never equals None, Ctrl or CtrlShift and matches
// none of the tests below that compare the mask.
int shiftMask(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

// Key codes 48 to 90: digits, a few signs and the letters.
bool isCodeKey(int key)
{
    return key >= 48 && key <= 90;
}

constexpr int TempoLetter = 12; // positions in the shortcut string
constexpr int KeyLetter = 13;

} // namespace

LibraryKeyResult mapLibraryKeyDown(int key, Qt::KeyboardModifiers modifiers,
                                   const LibraryKeyState &state)
{
    const int shift = shiftMask(modifiers);
    auto act = [](LibraryKeyAction a, QChar c = {}) { return LibraryKeyResult{a, true, c}; };

    // Escape while a label is being edited ends the edit, but unlike the results of act it reports
    // false in the result's second field.
    if (key == Qt::Key_Escape && state.labelEditing)
        return {LibraryKeyAction::EndLabelEdit, false, {}};
    if (key == Qt::Key_F8 && shift == None)
        return act(LibraryKeyAction::SongInfo);
    if (key == Qt::Key_F2 && shift == None)
        return act(LibraryKeyAction::QuickTitleList);
    // These tests come before the letter keys, so Ctrl+F always means Find, and Ctrl+S with a
    // database open means QuickSelect; neither reaches SelectQueryByKey. Ctrl+S with no database
    // open falls through and maps to nothing.
    if (key == Qt::Key_F && shift == Ctrl)
        return act(LibraryKeyAction::Find);
    if (key == Qt::Key_S && shift == Ctrl && state.databaseOpen)
        return act(LibraryKeyAction::QuickSelect);
    if (key == Qt::Key_F3 && shift == None && state.databaseMode)
        return act(LibraryKeyAction::FindNext);
    if (key == Qt::Key_F4 && shift == None && state.databaseMode)
        return act(LibraryKeyAction::FilterSongs);
    if (isCodeKey(key)) {
        const QChar c(key);
        if (shift == Ctrl && state.databaseOpen)
            return act(LibraryKeyAction::SelectQueryByKey, c);
        if (shift == CtrlShift && state.databaseMode)
            return act(LibraryKeyAction::FindInGridByInitial, c);
        if (shift == CtrlShift && !state.databaseMode && !state.fileListEmpty)
            return act(LibraryKeyAction::SelectFileByInitial, c);
    }
    return {};
}

LibraryCharAction mapLibraryKeyPress(QChar character, const QString &shortCuts,
                                     const LibraryCharState &state)
{
    if (state.labelEditing || state.gridEditing)
        return LibraryCharAction::None;
    // The character is compared upper-cased, so 'a' and 'A' look for the same entry.
    const QString upper = QString(character).toUpper();
    // A blank in the shortcut string marks an action without a key, not the space bar.
    if (upper.isEmpty() || upper == QLatin1String(" "))
        return LibraryCharAction::None;
    // With the queue focused, the letters at the key and tempo positions go to the queue instead
    // of running their shortcuts.
    if (state.queueHasFocus && (upper == ShortcutKey(shortCuts, KeyLetter) ||
                                upper == ShortcutKey(shortCuts, TempoLetter)))
        return LibraryCharAction::LeaveToQueue;
    if (shortCuts.contains(upper))
        return LibraryCharAction::ExecuteShortcut;
    return LibraryCharAction::None;
}
