#pragma once

#include <QString>

// The shortcut table ShortCuts (in Settings): one command character per position, 1-based,
// 40 of them, followed in memory by the digits "0123456789". A blank position has no key.
// Every caller names a command by its position, never by its letter.

// The 40 characters of the table when the settings file has none.
inline constexpr char DefaultShortCuts[] = "PHWFNASROIVTKMB     -+DYG     CL   Q    ";
inline constexpr int ShortcutTableLength = 40;
inline constexpr char ShortcutDigits[] = "0123456789";

namespace ShortcutPosition {
inline constexpr int PlayPause = 1;
inline constexpr int Stop = 2;
inline constexpr int Rewind = 3;
inline constexpr int Forward = 4;
inline constexpr int NextSong = 5;
inline constexpr int AutoNext = 6;
inline constexpr int Scan = 7;
inline constexpr int Random = 8;
inline constexpr int FadeOut = 9;
inline constexpr int SetIndex = 10;
inline constexpr int Volume = 11; // upper case louder, lower case softer
inline constexpr int Tempo = 12;  // up/down
inline constexpr int Key = 13;    // up/down
inline constexpr int Melody = 14;
inline constexpr int DrumsBassSolo = 15;
inline constexpr int Vocalist = 16;
inline constexpr int ListUp = 21;
inline constexpr int ListDown = 22;
inline constexpr int FocusSongList = 23;
inline constexpr int BookSong = 24;
inline constexpr int NormalizeNames = 25;
inline constexpr int LyricSize = 31; // up/down
inline constexpr int MaximizeLyrics = 32;
inline constexpr int WaveSounds = 36;
} // namespace ShortcutPosition

// Codes below the printable range that callers pass in place of a key.
namespace ShortcutCode {
inline constexpr int FadeOutAndRestart = 1; // fade out, then play the selected song again
inline constexpr int NextSongAlways = 2;    // next song, even while another command runs
} // namespace ShortcutCode

// The one character at position n of ShortCuts; empty beyond the table.
QString ShortcutKey(int n);

// The character code of position n's key, as ExecuteShortcut takes it; 0 when the table has
// no character there.
int ShortcutKeyCode(int n);
