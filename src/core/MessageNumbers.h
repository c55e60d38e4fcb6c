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

// The project's own web, e-mail and mailing-list texts shown by the lyrics credits and the
// idle screen.
inline constexpr int ProjectWebAddress = 2070;
inline constexpr int ProjectMailAddress = 2071;
inline constexpr int ProjectMailingList = 2072;

// The mixer's notice in status panel 2, followed by the [CONTROLLERS] key that cannot be
// split into "number,name,minimum,maximum" (reading the section stopped there).
inline constexpr int ControllersEntryUnusable = 2080;

// "descending": the box beside the column list when the songs are sorted by a chosen column.
inline constexpr int SortDescending = 2101;

// "Files of this type are not played: ", followed by the file's name. The player shows it in
// the status bar when a song's extension is neither a song, a media file nor an archive.
inline constexpr int UnsupportedFileType = 2140;

// "No program to change the sound settings was found." The sound settings command shows it
// when the desktop has none of the mixers it knows.
inline constexpr int NoSoundSettingsTool = 2141;

// "The play list %1 could not be read: %2" (file, reason); the queue stays as it was.
inline constexpr int PlayListUnreadable = 2180;
// "The play list %1 has damaged lines that were not loaded: %2" (file, line numbers); also
// the lines beyond the queue's 99 bookings.
inline constexpr int PlayListLinesSkipped = 2181;
// "The play list %1 could not be saved: %2" (file, reason); an earlier file stays as it was.
inline constexpr int PlayListNotWritten = 2182;

// "The chord table %1 is damaged: only its whole shapes (at most 70) were loaded." (file)
inline constexpr int ChordTableDamaged = 2400;

} // namespace MessageNumber
