#pragma once

#include <QString>
#include <Qt>

class CoreServices;

// The keys of the player window: F2 shows the library's song-name list; Ctrl+S and Ctrl with a
// digit or letter query the open song database; a character of the shortcut table goes to the
// shortcut dispatcher.
namespace PlayerKeys {

// Form_KeyDown: true when the key was used (its key code is then cleared).
bool keyDown(int key, Qt::KeyboardModifiers modifiers);

// Form_KeyPress: hands `text` (a key's character) to the dispatcher when its upper-cased
// character occurs in `shortcuts`; true when it did.
bool keyPress(const QString &text, const QString &shortcuts, CoreServices &core);

} // namespace PlayerKeys
