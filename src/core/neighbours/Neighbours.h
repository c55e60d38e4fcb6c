#pragma once

#include "core/neighbours/ChildWindow.h"

class ChannelMixerServices;
class ChordServices;
class DbToolsServices;
class LibraryServices;
class LyricsServices;
class MainFrame;
class MixerServices;
class OptionsServices;
class PlayerServices;
class RecorderServices;
class SongBookServices;

// The child windows the arrangement and start-up place; each owner registers its window when
// it loads (frmChords while it is shown, frmRecord once it exists). Null: not there.
struct ChildWindows {
    ChildWindow *frmPlay = nullptr;
    ChildWindow *frmDataGrid = nullptr;
    ChildWindow *frmLyric = nullptr;
    ChildWindow *frmIndic = nullptr;
    ChildWindow *frmChords = nullptr;
    ChildWindow *frmRecord = nullptr;
};

// The current implementations of the neighbouring subsystems, wired by the program (or by a
// test) before start-up runs. Nothing here is owned.
struct Neighbours {
    PlayerServices *player = nullptr;
    LyricsServices *lyrics = nullptr;
    LibraryServices *library = nullptr;
    MixerServices *mixer = nullptr;
    ChannelMixerServices *channels = nullptr; // the mixer's channels, without its window
    ChordServices *chords = nullptr;          // the mixer's chord engine, without its window
    SongBookServices *songBook = nullptr;     // the mixer's song book collection
    DbToolsServices *dbtools = nullptr;
    RecorderServices *recorder = nullptr;
    OptionsServices *options = nullptr;
    MainFrame *frame = nullptr;
    ChildWindows windows;
};

// The program's one registry.
Neighbours &neighbours();
