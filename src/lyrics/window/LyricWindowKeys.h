#pragma once

class LyricRenderer;
class QDropEvent;
class QKeyEvent;

// The song-list keys both lyrics windows share: F2 opens the song-name list; with a database
// open, Ctrl+S is the quick select and Ctrl with a digit or letter picks a saved query.
// True when the key was one of them.
bool HandleSongListKey(const QKeyEvent &event, LyricRenderer &renderer);

// Songs dropped on a lyrics window or its pictures go to the player's drop handler.
void HandDropToPlayer(QDropEvent &event);
