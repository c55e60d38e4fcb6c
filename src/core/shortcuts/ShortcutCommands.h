#pragma once

// The longer commands of the shortcut dispatcher, each run inside ExecuteShortcut.

// Next song: from the queue when it is ticked and holds rows, else the next (or a random)
// record of the database view or item of the file list.
void PlayNextSong();
// One song down ("+") or up ("-") in the song list; a beep at either end.
void ScrollSongList(bool down);
// Fades the song out over its remaining time, then (whole-list mode) starts the next one.
void FadeOutSong();
// Fades the song out, then plays the selected song of the list.
void FadeOutAndRestart();
// Switches the drums-and-bass solo on or off.
void ToggleDrumsBassSolo();
