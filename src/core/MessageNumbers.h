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

// Recording: the sound format chooser and the capture's own errors (block 2560-2579).
// "Select Sound Format" and "Format tag:", the sound format chooser's caption and label.
inline constexpr int SelectSoundFormat = 2560;
inline constexpr int SoundFormatTag = 2561;
// "The camera was lost during the capture."
inline constexpr int CaptureCameraLost = 2562;
// "The capture file could not be written (disk full or not writable): " and the file.
inline constexpr int CaptureFileNotWritten = 2563;
// "The sound could not be recorded: " and the reason.
inline constexpr int CaptureSoundFailed = 2564;
// "Video Compression" and "JPEG quality (1-100):", the compression dialog.
inline constexpr int VideoCompressionCaption = 2565;
inline constexpr int JpegQualityLabel = 2566;
// "Video Format", the camera format dialog's caption.
inline constexpr int VideoFormatCaption = 2567;
// "The capture could not be started: " and the reason.
inline constexpr int CaptureNotStarted = 2568;

} // namespace MessageNumber
