#pragma once

#include "core/settings/SettingsPart.h"

// What the mixer shows and does on its own: the level displays, the solo level and the fade
// of its master section ([OPTIONS] keys).
struct MixerValues {
    bool ProgBar; // level bars rather than on/off lights
    bool VolumeExpand;
    int SoloLevel;
    int FadeOutTime; // seconds

    bool operator==(const MixerValues &) const = default;
    void afterRead(ReadStep) {}
};

template <> std::span<const settingskeys::Key<MixerValues>> SettingsPartOf<MixerValues>::keys();

class MixerSettings : public SettingsPartOf<MixerValues> {};
