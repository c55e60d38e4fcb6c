#pragma once

// Messages that this program's own safeguards need, beyond the numbered texts every window
// uses. They take numbers from 2000 up, below the 4096 range whose texts carry a lead; each
// has its English text in data/lang/ZelMessE.txt.
namespace MessageNumber {

// "The settings file could not be written: ", followed by the file's path.
inline constexpr int SettingsNotWritten = 2000;

// "No sound device could be opened: the built-in synthesizer plays silently." The player
// shows it when the output device reports silent mode (MidiOutput::Silent).
inline constexpr int SilentSynthesizer = 2040;

// "descending": the box beside the column list when the songs are sorted by a chosen column.
inline constexpr int SortDescending = 2101;

} // namespace MessageNumber
