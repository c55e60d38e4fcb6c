#pragma once

#include <string>
#include <vector>

// Which SoundFont the built-in synthesizer loads: the one the settings name when it can be
// read; otherwise the first found, in this order, of FluidR3_GM.sf2, MuseScore_General*.sf3
// and TimGM6mb.sf2 in the given folders.
namespace SoundFontSearch {
// The folders of the distribution's SoundFont packages.
std::vector<std::string> defaultFolders();
// The chosen file, or "" when there is none.
std::string choose(const std::string &settingPath, const std::vector<std::string> &folders);
} // namespace SoundFontSearch
