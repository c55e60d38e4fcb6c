/*
 * Turns the player window's key events into library, frame and shortcut commands; both functions
 * return whether the key was consumed.
 */
#include "playback/transport/PlayerKeys.h"

#include "core/neighbours/CoreServices.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"

namespace {
constexpr int QuickSelectCommand = 6; // song popup: quick select

// The modifiers that count: the keypad flag is no modifier key.
Qt::KeyboardModifiers held(Qt::KeyboardModifiers modifiers)
{
    // Only Shift, Control and Alt are kept, so a keypad or Meta flag does not spoil an exact match
    // such as F2 with no modifier.
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}
} // namespace

namespace PlayerKeys {

bool keyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers mods = held(modifiers);
    if (key == Qt::Key_F2 && mods == Qt::NoModifier) {
        if (LibraryServices *library = neighbours().library)
            library->ShowSongList();
        // F2 is consumed even when no library is present.
        return true;
    }
    if (mods != Qt::ControlModifier || sharedState().library.DatabaseName.isEmpty())
        return false;
    if (key == Qt::Key_S) {
        if (MainFrame *frame = neighbours().frame)
            frame->mnupData_Click(QuickSelectCommand);
        return true;
    }
    // Qt's codes of the digits and letters are their characters' codes.
    if (key < Qt::Key_0 || key > Qt::Key_Z)
        return false;
    // Any key code from 0 to Z reaches here, including the codes between '9' and 'A'.
    if (LibraryServices *library = neighbours().library)
        library->SelectQueryByKey(QChar(key));
    return true;
}

bool keyPress(const QString &text, const QString &shortcuts, CoreServices &core)
{
    if (text.size() != 1 || !text.at(0).isPrint())
        return false;
    if (!shortcuts.contains(text.toUpper()))
        return false;
    // The match is made on the upper-cased text, but the character passed on keeps its case: 's'
    // matches 'S' in the table and dispatches 's'.
    core.ExecuteShortcut(text.at(0).unicode());
    return true;
}

} // namespace PlayerKeys
