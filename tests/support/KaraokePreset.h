#pragma once

#include "core/Settings.h"

// The karaoke window the lyrics tests paint on: navy unsung text turning magenta as it is
// sung, on light yellow without a picture, and colours the pixel counts can tell apart.
namespace KaraokePreset {

constexpr long Sung = 0xFF00FF;   // magenta
constexpr long Unsung = 0x800000; // navy
constexpr long Back = 0xE0FFFF;   // light yellow

// Three rows of DejaVu Sans 24, filled syllable by syllable from the song's lyric events.
inline void apply(Settings &settings)
{
    settings.display.KaraokeRows = 3;
    settings.display.EntireLine = false;
    settings.display.CompleteReformat = false;
    settings.display.MetaSyllables = false;
    settings.display.karaokeVertical = false;
    settings.display.KaraokeFont = "DejaVu Sans";
    settings.display.KaraokeFontSize = 24;
    settings.display.KaraokeForeColor = Unsung;
    settings.display.KaraokePlayColor = Sung;
    settings.display.KaraokeBackColor = Back;
    settings.display.KaraokeBackPicture.clear();
}

} // namespace KaraokePreset
