#pragma once

class LyricRenderer;
class QKeyEvent;

// The song-list keys both lyrics windows share: F2 opens the song-name list; with a database
// open, Ctrl+S is the quick select and Ctrl with a digit or letter picks a saved query.
// True when the key was one of them.
bool HandleSongListKey(const QKeyEvent &event, LyricRenderer &renderer);
