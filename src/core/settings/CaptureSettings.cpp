/*
 * Describes each [VideoCapture] key as a row. Each row names its read step, section and key, the
 * CaptureValues field it fills and its default. keys() hands this table to SettingsPartOf. Every
 * key is read at the player, mixer and capture step. Two numbers pass a check that puts a fixed
 * value in place of a stored value out of range. The two text keys carry a buffer size.
 */
#include "core/settings/CaptureSettings.h"

namespace {

using namespace settingskeys;
using KeyRow = settingskeys::Key<CaptureValues>;
using Number = NumberKey<CaptureValues>;
using Flag = FlagKey<CaptureValues>;
using Text = TextKey<CaptureValues>;
using V = CaptureValues;

constexpr ReadStep Step = ReadStep::PlayerMixerAndCapture;

// The encoder keeps a whole Linux path.
constexpr int PathBuffer = 4096;

int yieldWithin1To5(int value)
{
    // Example: 0 or 7 reads as 2, while 4 stays 4.
    return value < 1 || value > 5 ? 2 : value;
}

int fpsWithin1To9(int value)
{
    // Example: 10 reads as 3, while 9 stays 9.
    return value < 1 || value > 9 ? 3 : value;
}

// clang-format off
const KeyRow Keys[] = {
    Number{Step, "VideoCapture", "DriverIndex",       &V::DriverIndex,       0},
    Number{Step, "VideoCapture", "CaptureRate",       &V::CaptureRate,       15},
    Number{Step, "VideoCapture", "PreviewRate",       &V::PreviewRate,       3},
    Number{Step, "VideoCapture", "MaxTime",           &V::MaxTime,           30},
    Flag  {Step, "VideoCapture", "AudioCapture",      &V::AudioCapture,      true},
    Flag  {Step, "VideoCapture", "VideoOverlay",      &V::VideoOverlay,      false},
    Flag  {Step, "VideoCapture", "SavePhoto",         &V::SavePhoto,         true},
    Flag  {Step, "VideoCapture", "PhotoOnWindow",     &V::PhotoOnWindow,     true},
    Number{Step, "VideoCapture", "CapSave",           &V::CapSave,           2},
    Flag  {Step, "VideoCapture", "AudioFmtHard",      &V::AudioFmtHard,      false},
    Flag  {Step, "VideoCapture", "ShowCompression",   &V::ShowCompression,   false},
    Number{Step, "VideoCapture", "YieldValue",        &V::YieldValue,        2, yieldWithin1To5},
    Number{Step, "VideoCapture", "FPSView",           &V::FPSView,           3, fpsWithin1To9},
    Number{Step, "VideoCapture", "AudioBufferSize",   &V::AudioBufferSize,   0},
    Text  {Step, "VideoCapture", "AudioEncoder",      &V::AudioEncoder,      "", PathBuffer},
    Text  {Step, "VideoCapture", "AudioEncoderParam", &V::AudioEncoderParam, "", 255},
};
// clang-format on

} // namespace

// Returns the whole table; the span takes its length from the array.
template <> std::span<const settingskeys::Key<CaptureValues>> SettingsPartOf<CaptureValues>::keys()
{
    return Keys;
}
