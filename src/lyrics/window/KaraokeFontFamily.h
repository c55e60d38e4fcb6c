#pragma once

class DisplaySettings;

// Hands the karaoke font to the player's marker buttons and, when the setting names no family,
// settles it on the first installed one: Qt takes any family name, so an empty one is the only
// one that cannot be applied.
void settleKaraokeFontFamily(DisplaySettings &settings);
