#pragma once

// The shortcut dispatcher. Every main window hands the keys typed into it here (through
// ShortcutKeyFilter); buttons, menus, presentation mode and the song pump pass the key of a
// table position (ShortcutKeyCode) or one of the ShortcutCode values to reuse a command.
// A command that waits (fade-out, song loading) lets events through, so a key can arrive
// nested: while a command runs, or a fade-out that a command started, the upper-case keys of
// fade out, key up, forward, rewind and next song, and code 1, are dropped; code 2 always
// passes.
void ExecuteShortcut(int keyAscii);

// The keyboard focus to the song list: the grid in the database view, else the file list.
void FocusSongList();
