/*
 * Defines the player's key table and the corrections it applies at read time. Each row gives the
 * start-up step that reads the key, its section and name, the member it fills and its default in
 * file form. Corrections clamp or replace out-of-range numbers as they are read, and the two
 * channel keys are shifted between the file's 1-based numbers and 0-based members in both
 * directions. AutoStart and ExternalMCI are written on save but never read, and afterRead turns
 * them off after the last step.
 */
#include "core/settings/PlayerSettings.h"

#include <algorithm>

namespace {

using namespace settingskeys;
using KeyRow = settingskeys::Key<PlayerValues>;
using Number = NumberKey<PlayerValues>;
using Flag = FlagKey<PlayerValues>;
using V = PlayerValues;

constexpr ReadStep Engine = ReadStep::SetupAndEngine;
constexpr ReadStep Display = ReadStep::Display;
constexpr ReadStep Player = ReadStep::PlayerMixerAndCapture;
// KeyReader skips rows at this step but writeKeys still writes them, so these values only go out
// to the file.
constexpr ReadStep Saved = ReadStep::NotRead;

int timeLoadWithin2To7(int seconds)
{
    // A Timeload of 1 reads as 2 and a Timeload of 9 reads as 7.
    return std::clamp(seconds, 2, 7);
}

int volumeWithin0To127(int volume)
{
    // Any volume outside 0..127 becomes full volume, not the nearest bound: both -5 and 200 read
    // as 127.
    return volume < 0 || volume > 127 ? 127 : volume;
}

int patchNotNegative(int patch)
{
    // A negative patch falls back to the default 53; 0 and up are kept.
    return patch < 0 ? 53 : patch;
}

int channelFromOneBased(int channel)
{
    // The correction also applies to the default, so file value 4 becomes member 3 and the default
    // 16 becomes 15.
    return channel - 1;
}

int channelToOneBased(int channel)
{
    // Used as the row's toFile, so member 3 is saved as 4 and reads back as 3.
    return channel + 1;
}

// "Timeload" is spelled as the options save writes it; names are matched without case.
// clang-format off
const KeyRow Keys[] = {
    Flag  {Engine,  "OPTIONS", "RealTime",        &V::RealTime,        false},
    Flag  {Engine,  "OPTIONS", "CallBack",        &V::CallBack,        false},
    Number{Engine,  "OPTIONS", "TimerAccuracy",   &V::TimerAccuracy,   10},
    Flag  {Engine,  "CHORUS",  "On",              &V::ChorusOn,        true},
    Flag  {Engine,  "CHORUS",  "Emulator",        &V::ChorusEmulator,  true},
    Flag  {Display, "OPTIONS", "MelodySet",       &V::MelodySet,       false},
    Number{Display, "OPTIONS", "MelodyPatch",     &V::MelodyPatch,     53, patchNotNegative},
    Number{Display, "OPTIONS", "MelodyVolume",    &V::MelodyVolume,    127, volumeWithin0To127},
    Number{Player,  "OPTIONS", "ResetType",       &V::ResetType,       1},
    Flag  {Player,  "OPTIONS", "ResetStart",      &V::ResetStart,      true},
    Flag  {Player,  "OPTIONS", "NoBank",          &V::NoBank,          true},
    Flag  {Player,  "OPTIONS", "TurboStart",      &V::TurboStart,      true},
    Flag  {Player,  "OPTIONS", "SkipData",        &V::SkipData,        true},
    Number{Player,  "OPTIONS", "Timeload",        &V::TimeLoad,        4, timeLoadWithin2To7},
    Flag  {Player,  "OPTIONS", "SysExOut",        &V::SysExOut,        false},
    Flag  {Player,  "OPTIONS", "SysExWBOut",      &V::SysExWBOut,      false},
    Number{Player,  "OPTIONS", "TempoChange",     &V::TempoChange,     0},
    Number{Player,  "OPTIONS", "KeyChange",       &V::KeyChange,       0},
    Number{Player,  "OPTIONS", "ScanTime",        &V::ScanTime,        10},
    Number{Player,  "OPTIONS", "MelodyChannel",   &V::MelodyChannel,   4,
           channelFromOneBased, channelToOneBased},
    Number{Player,  "CHORUS",  "VocalistChannel", &V::VocalistChannel, 16,
           channelFromOneBased, channelToOneBased},
    Number{Player,  "CHORUS",  "MSB",             &V::ChorusMSB,       0},
    Number{Player,  "CHORUS",  "LSB",             &V::ChorusLSB,       0},
    Number{Player,  "CHORUS",  "Program",         &V::ChorusProgram,   52},
    Number{Player,  "OPTIONS", "DelayTimeReset",  &V::DelayTimeReset,  0},
    Flag  {Saved,   "OPTIONS", "AutoStart",       &V::AutoStart,       false},
    Flag  {Saved,   "OPTIONS", "ExternalMCI",     &V::ExternalMCI,     false},
};
// clang-format on

} // namespace

template <> std::span<const settingskeys::Key<PlayerValues>> SettingsPartOf<PlayerValues>::keys()
{
    return Keys;
}

void PlayerValues::afterRead(ReadStep step)
{
    // readKeys passes this step when every key is read at once, so the reset also follows
    // construction and readFrom, but not the two earlier steps.
    if (step != ReadStep::PlayerMixerAndCapture)
        return;
    AutoStart = false;
    ExternalMCI = false;
}
