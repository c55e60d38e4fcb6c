#pragma once

#include <vector>

// The main window's whole menu tree as one table: the menu bar (File, Player, Database, Setup,
// the hidden Utilities menu, Help) and the four context menus other windows open. Each row is
// one item of an item array; its Index is the command code the array's click handler gets.
struct MenuEntry {
    static constexpr int NoIndex = -1; // an array of one item, without Index

    const char *menu;    // the menu holding the item: MenuBar, Popup or a submenu's name
    const char *array;   // item array
    int index;           // Index, or NoIndex
    const char *caption; // design caption; "-" is a separator
    int message;         // message that replaces the caption; 0: the caption stays
    bool visible;
    bool enabled;
    const char *shortcut; // key sequence text, or nullptr
    const char *submenu;  // name of the menu this item opens, or nullptr
};

namespace MenuNames {
inline constexpr char MenuBar[] = "";    // items of the menu bar
inline constexpr char Popup[] = "popup"; // context menus, kept outside the menu bar
} // namespace MenuNames

// The rows in tree order: the menu bar from File to Help, then the song-list, folder-tree,
// instrument and drum menus.
const std::vector<MenuEntry> &mainMenuTable();

// Message of the title of General MIDI group g (0..15), and of the item of program p (0..127).
int instrumentGroupMessage(int group);
int instrumentMessage(int program);
