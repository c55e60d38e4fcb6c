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
    settings.KaraokeRows = 3;
    settings.EntireLine = false;
    settings.CompleteReformat = false;
    settings.MetaSyllables = false;
    settings.karaokeVertical = false;
    settings.KaraokeFont = "DejaVu Sans";
    settings.KaraokeFontSize = 24;
    settings.KaraokeForeColor = Unsung;
    settings.KaraokePlayColor = Sung;
    settings.KaraokeBackColor = Back;
    settings.KaraokeBackPicture.clear();
}

} // namespace KaraokePreset
