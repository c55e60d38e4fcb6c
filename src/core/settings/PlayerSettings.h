#pragma once

#include "core/settings/SettingsPart.h"

// The player and the engine under it: the engine keys ([OPTIONS] RealTime, CallBack,
// TimerAccuracy, [CHORUS] On and Emulator), how songs are prepared, started and changed,
// the melody and vocalist channels and instruments. Channel numbers are 0-based (the file
// holds 1..16).
struct PlayerValues {
    bool RealTime;
    bool CallBack;
    int TimerAccuracy;
    bool ChorusOn;       // [CHORUS] On
    bool ChorusEmulator; // [CHORUS] Emulator
    bool MelodySet;
    int MelodyPatch;
    int MelodyVolume;
    int ResetType;
    bool ResetStart;
    bool NoBank;
    bool TurboStart;
    bool SkipData;
    // Not taken from the file: false at every start. While true the player leaves a loaded or
    // stopped song paused until Play; the options box shows the reverse, the song book sets it.
    bool AutoStart;
    int TimeLoad; // seconds of song preparation, 2..7
    bool SysExOut;
    bool SysExWBOut;
    int TempoChange;
    int KeyChange;
    int ScanTime; // seconds
    int MelodyChannel;
    int VocalistChannel; // [CHORUS]
    int ChorusMSB;       // [CHORUS] MSB
    int ChorusLSB;       // [CHORUS] LSB
    int ChorusProgram;   // [CHORUS] Program
    int DelayTimeReset;  // ms
    // Written by the options dialog but never read: false at every start.
    bool ExternalMCI;

    bool operator==(const PlayerValues &) const = default;
    void afterRead(ReadStep step);
};

template <> std::span<const settingskeys::Key<PlayerValues>> SettingsPartOf<PlayerValues>::keys();

class PlayerSettings : public SettingsPartOf<PlayerValues> {};
