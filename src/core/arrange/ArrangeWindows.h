#pragma once

// Places the main window's children from the frame's size, the window metrics and the
// neighbours' state (see ArrangeLayout). Returns true when the lyric window's top came out
// below 1800 twips (too little room); false also when nothing was arranged.
bool ArrangeWindows();

// Whether the player's marker buttons take room for MarkersVisible value n, read against the
// main window's current state (see ArrangeLayout.h).
bool IsOptionShown(long n);
