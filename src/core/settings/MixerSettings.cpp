/*
 * Gives the mixer group its table of four [OPTIONS] keys, which SettingsPartOf walks to read them
 * at start-up, fill their defaults and write them on a save.
 */
#include "core/settings/MixerSettings.h"

namespace {

using namespace settingskeys;
using KeyRow = settingskeys::Key<MixerValues>;
using Number = NumberKey<MixerValues>;
using Flag = FlagKey<MixerValues>;
using V = MixerValues;

// Every mixer key is read at the third start-up step, after the main window shows.
constexpr ReadStep Step = ReadStep::PlayerMixerAndCapture;

// clang-format off
const KeyRow Keys[] = {
    Flag  {Step, "OPTIONS", "ProgBar",      &V::ProgBar,      true},
    Flag  {Step, "OPTIONS", "VolumeExpand", &V::VolumeExpand, false},
    Number{Step, "OPTIONS", "SoloLevel",    &V::SoloLevel,    32},
    Number{Step, "OPTIONS", "FadeOutTime",  &V::FadeOutTime,  4},
};
// clang-format on

} // namespace

template <> std::span<const settingskeys::Key<MixerValues>> SettingsPartOf<MixerValues>::keys()
{
    return Keys;
}
