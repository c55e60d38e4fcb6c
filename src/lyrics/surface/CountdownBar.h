#pragma once

class LyricPicture;

// A countdown scroll bar's new value drawn on its picture: a box (value \ 2) twips long in
// `colour`, the rest of the width in the background colour; 0 or less clears the picture.
void DrawCountdownBar(LyricPicture &bar, int value, long colour);
