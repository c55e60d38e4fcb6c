#pragma once

#include "core/settings/CaptureSettings.h"
#include "core/settings/DisplaySettings.h"
#include "core/settings/MixerSettings.h"
#include "core/settings/PlayerSettings.h"
#include "platform/IniFile.h"

// The values of all groups at one moment: a plain copy, for keeping and comparing.
struct SettingsValues {
    DisplayValues display;
    PlayerValues player;
    MixerValues mixer;
    CaptureValues capture;

    bool operator==(const SettingsValues &) const = default;
};

// The settings file ZELVIO.INI as the program holds it for the whole run, in one group per
// owner: display and lyrics (with the message language), player (with the engine keys), mixer,
// capture and recording. Each window takes the group it uses and follows its changed() signal.
// In memory: Booleans are bool (the file holds "-1" and "0", any non-zero number is true),
// Long and Integer keys are int, channel numbers are 0-based (the file holds 1..16).
// A default-constructed Settings holds what a missing file gives: every default, corrected.
struct Settings {
    DisplaySettings display;
    PlayerSettings player;
    MixerSettings mixer;
    CaptureSettings capture;

    // The three reading steps, each called once at its own moment of start-up. The first
    // reads [SETUP] Language and the engine keys, so it runs before the language dialog.
    void readSetupAndEngine(const IniFile &ini);
    void readDisplay(const IniFile &ini);
    void readPlayerMixerAndCapture(const IniFile &ini);
    void readAll(const IniFile &ini);

    SettingsValues values() const;
    // Takes `values`; each group that differs signals once.
    void assign(const SettingsValues &values);
    // After the groups were changed in place: each group that differs from `before` signals.
    void notifyChangesSince(const SettingsValues &before);

    // [SETUP] RegistryUpdate (default -1, not kept): true when start-up is to run the soft
    // file association pass.
    static bool registryUpdateRequested(const IniFile &ini);

    // [LOAD] MIDIDEVICE: the output device the player opens (default -1, the mapper), or
    // NoMidiDevice when the value names no device: no leading number, below -1, or beyond the
    // 16-bit Integer the player holds it in. The player holds the value; the options save
    // writes it after reopening the device.
    static constexpr int NoMidiDevice = -2;
    static int midiDevice(const IniFile &ini);
    // The value of [LOAD] MIDIDEVICE as the file holds it (at most 40 characters), for a message.
    static QString midiDeviceText(const IniFile &ini);
    static void writeMidiDevice(IniFile::Batch &batch, int device);

    // The program's own instance, which start-up fills and hands to the windows.
    static Settings &instance();
};
