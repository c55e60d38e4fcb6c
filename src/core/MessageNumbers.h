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

// Menu commands and the support mail: 2320-2339.
// "The mail program could not be opened for the support message to %1. The settings are on
// the clipboard..." (%1 the support address).
inline constexpr int NoMailProgram = 2320;
// "%1 was not opened: only web (http, https) and mail addresses are opened." (the address)
inline constexpr int AddressNotOpened = 2321;

// Shell helpers, ZIP extraction and file associations: 2340-2359.
// File operations: the question before a target is replaced (%1 the file), before files go
// to the trash (%1 the file, or %1 the count), a failure (%1 the file, %2 the reason), and
// the progress window's labels (%1 the file).
inline constexpr int ReplaceFileQuestion = 2340;
inline constexpr int TrashFileQuestion = 2341;
inline constexpr int TrashFilesQuestion = 2342;
inline constexpr int FileOperationFailed = 2343;
inline constexpr int CopyingFile = 2344;
inline constexpr int MovingFile = 2345;
inline constexpr int TrashingFile = 2346;
// "%1 is not opened: programs, scripts, desktop entries and folders are never started from
// here." A document that opening could run.
inline constexpr int DocumentNotOpened = 2347;
// No display settings tool, no file search tool on the desktop.
inline constexpr int NoDisplaySettingsTool = 2348;
inline constexpr int NoFileSearchTool = 2349;
// ZIP extraction: the progress label (%1 the archive), the report's first line, one line per
// entry not extracted (%1 the entry, %2 the reason) or archive not read (%1, %2), and the
// line of a cancelled run.
inline constexpr int ExtractingArchive = 2350;
inline constexpr int ExtractionReport = 2351;
inline constexpr int ZipEntryOutside = 2352;
inline constexpr int ZipEntrySkipped = 2353;
inline constexpr int ZipEntryKept = 2354;
inline constexpr int ZipEntryFailed = 2355;
inline constexpr int ZipArchiveFailed = 2356;
inline constexpr int ExtractionCancelled = 2357;
// The association dialog: a write that failed (%1 the files), and no xdg-mime at all.
inline constexpr int AssociationsNotWritten = 2358;
inline constexpr int NoXdgMime = 2359;

// The folder browser (block 2360-2379): a folder that vanished (%1), a folder that could not
// be created in %1 for the reason %2, and a folder the trash did not take (%1).
inline constexpr int FolderGone = 2360;
inline constexpr int FolderNotCreated = 2361;
inline constexpr int FolderNotTrashed = 2362;

// "Zelvio is already running but does not answer. Nothing was handed over to it: try again
// in a moment." A copy started while the running one is busy for too long shows it.
inline constexpr int RunningCopyNotAnswering = 2660;
// "The command line is longer than 64 KiB and was not handed over to the running Zelvio."
inline constexpr int CommandLineTooLong = 2661;

// "%1 cannot be booked: its name holds a TAB or another control character that a play list
// cannot keep." (the file, or the title of a song without one)
inline constexpr int NameNotBookable = 2662;

// The player's status texts for a song the reader refuses, each naming the cause; %2 or %1
// is the reader's code.
// "The song file cannot be opened: %1 (code %2)" (the system's reason)
inline constexpr int SongCannotOpen = 2663;
// "This is not a song file (code %1)"
inline constexpr int SongNotASongFile = 2664;
// "The song file is larger than 64 MiB and is not played (code %1)"
inline constexpr int SongTooLarge = 2665;
// "The song has more than 4,000,000 messages and is not played (code %1)"
inline constexpr int SongTooManyMessages = 2666;
// "The song file took too long to read and is not played (code %1)"
inline constexpr int SongReadTooSlow = 2667;

// Media songs (block 2280-2299).
// "Media files cannot be played: there is no media player." A media song without one.
inline constexpr int NoMediaPlayer = 2280;
// "The media file did not open within 10 seconds." The media framework gave no answer.
inline constexpr int MediaOpenTimedOut = 2281;
// "The media file cannot be played." The framework refused it; what it said, if anything,
// follows between parentheses.
inline constexpr int MediaNotPlayable = 2282;

// "No printer is set up: the lyrics were not printed." The song information window's print.
inline constexpr int NoPrinter = 2300;
// "The printer %1 could not start printing: the lyrics were not printed." (printer name)
inline constexpr int PrinterNotStarted = 2301;

// "The chord table %1 is damaged: only its whole shapes (at most 70) were loaded." (file)
inline constexpr int ChordTableDamaged = 2400;

// The song book (block 2440-2459).
// "The printer %1 could not print the song book: it did not start or did not finish the job."
inline constexpr int SongBookNotPrinted = 2440;
// "Song book: %1 of %2 events read", status panel 2 while the song's chords are collected.
inline constexpr int SongBookProgress = 2441;

// "The sound effect %1 could not be played." (the wave file's name) The sound-effects pad.
inline constexpr int SoundEffectNotPlayed = 2420;

// Song files in the database and the selected-songs list (block 2460-2479).
// "%1 is a folder, not a song file: it was not deleted." (the path)
inline constexpr int SongFileIsFolder = 2460;
// "The song file %1 no longer exists. Remove its song from the database?" (the path)
inline constexpr int SongFileMissingQuestion = 2461;
// "%1: %2 songs", the selected-songs list's title line (database file name, count).
inline constexpr int SelectedSongsTitle = 2462;
// "Compacting %1..." (the database file), the compaction's progress label.
inline constexpr int CompactingDatabase = 2463;

// Duplicate search (block 2500-2519). "Files kept with their songs: %1 differ from the kept
// song's file, %2 could not be deleted or moved." after a deletion action or run.
inline constexpr int DuplicateFilesKept = 2500;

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

// The recording window (block 2580-2599). The sound recorder's error texts, numbered as its
// errors: the recorder is open already, not open, an unknown command, a refused sound format,
// no source to record from, the work file not encoded or written, the saved copy not written,
// the WAV size limit reached, nothing recorded to save.
inline constexpr int SoundRecorderAliasInUse = 2580;
inline constexpr int SoundRecorderLastError = 2588;
// "The audio encoder "%1" is not known: the recording is saved as WAV." (the program named)
inline constexpr int UnknownAudioEncoder = 2589;

// The printed database report (block 2540-2559).
// "PDF file", the entry after the printers.
inline constexpr int PdfFileEntry = 2540;
// "The PDF file could not be written (folder not writable or disk full): %1" (the path)
inline constexpr int PdfNotWritten = 2541;

// Options dialog (block 2600-2619).
// "The karaoke desktop could not be saved (folder not writable or disk full): %1" (the path);
// the file that was there stays as it was.
inline constexpr int DesktopNotSaved = 2600;

// Saving the options (block 2620-2639).
// "The MIDI engine could not be started with the new timing options: songs may play silently
// until the program is started again." The other settings are saved all the same.
inline constexpr int EngineNotRestarted = 2620;

// Full disks and special files (block 2720-2739).
// "The disk holding %1 is full: the recording has stopped. What was recorded up to then can be
// saved to another disk." (the folder of the recording's work file)
inline constexpr int RecordingDiskFull = 2720;
// "%1 is not a file, a folder or a link (...): the folder was not moved." (the special file)
inline constexpr int FolderHoldsSpecialFile = 2721;
// "%1 did not arrive whole in the folder's copy (...): the folder was not moved." (the entry of
// the folder that its copy lacked)
inline constexpr int FolderLostInCopy = 2785;

// Files, archives and queries (block 2720-2739).
// "%1 is open in another program and was not compacted. ..." (the database file).
inline constexpr int DatabaseOpenElsewhere = 2727;
// The progress label of a query that runs long, with its Cancel.
inline constexpr int QueryRunning = 2728;
// A query stopped by the user.
inline constexpr int QueryStopped = 2729;
// A query whose value or whole result is over its limit (%1, %2 the limits in MB).
inline constexpr int QueryTooLarge = 2730;
// The last line of a shortened ZIP report: "... and %1 more entries not listed here."
inline constexpr int ZipReportMore = 2731;
// A saved query's name of only blanks.
inline constexpr int QueryNameBlank = 2732;

// Settings files (block 2734-2739).
// "A name or text with a line break cannot be kept in the settings file and was not saved: %1"
// (the settings file's path): the write was refused whole and the file is as it was.
inline constexpr int SettingsValueHasLineBreak = 2734;
// "The karaoke desktop was not saved: a line break in its name or picture path cannot be kept
// in the file: %1" (the desktop file's path); a file that was there stays as it was.
inline constexpr int DesktopValueHasLineBreak = 2735;

// Recordings that are kept (block 2768-2771).
// "No sound reached the recorder: nothing was recorded, so there is no file to save." The
// sound recorder's error when its source gave no sound at all between Rec and Stop.
inline constexpr int NothingRecorded = 2768;
// "The recording could not be saved as %1 (%2). It is kept: press Save to put it somewhere
// else." (the file tried, the system's reason); the work file stays until a copy exists or the
// host drops it.
inline constexpr int RecordingKept = 2769;

// Recordings and a song's start (block 2780-2784).
// "Play Sync has not started a recording: the last one could not be saved and is kept. Press
// Save to put it somewhere else, or Rec to decide about it." A song started with Play Sync
// ticked asks nothing, so it leaves such a recording alone.
inline constexpr int SyncKeepsUnsavedRecording = 2780;

// Recordings, closing and the capture driver (block 2810-2816).
// "The last recording is kept unsaved, so the capture driver stays as it was." The capture
// page's test line when the host, asked about the recording before a driver change or test,
// chose to save it and the save was not made.
inline constexpr int DriverKeptForUnsavedRecording = 2810;
// "Stop the recording before closing the program." Under a sound recording's progress once a
// close was refused.
inline constexpr int StopRecordingToClose = 2811;

// The recording window and the meeting point of the program's copies (block 2826-2831).
// "Compressing... Please wait..." The recording window's status line while a video capture's
// file is finished after Stop.
inline constexpr int CaptureFileFinishing = 2826;
// "%1 is not a private folder of this user, so the program's copies cannot meet there: a song
// opened from the desktop now starts another copy." (the folder) Said once at start, in the
// status bar and on the terminal, when the socket's folder belongs to another user or cannot
// be made.
inline constexpr int SocketFolderRefused = 2827;

// The desktop (block 2764-2767).
// "No program to show folders was found." (Files explorer, with no file manager to start)
inline constexpr int NoFileManager = 2764;

// Databases (block 2772-2779).
// "%1 is being compacted already. ..." (the database file): a second compaction of it was
// refused while the first runs.
inline constexpr int DatabaseBeingCompacted = 2772;

// Folders on a stalled server (block 2790-2794).
// "The folder took too long to answer (a stalled server?): the program folder is shown
// instead." The file list's folder did not answer within the song read's time limit.
inline constexpr int FolderDidNotAnswerListed = 2790;
// "The folder took too long to answer (a stalled server?) and was not opened." A folder of the
// tree did not answer when its node was opened.
inline constexpr int FolderDidNotAnswer = 2791;

// Songs and output devices (block 2800-2804).
// "MIDI port %1 (not connected now)" (its place in the options' device list): names a port of
// the settings that the sequencer no longer lists, in the box that says it could not be opened.
inline constexpr int MidiPortNotConnected = 2800;

// Output devices at start (block 2822-2825).
// "The setting MIDIDEVICE=%1 names no MIDI output device, so the built-in synthesizer plays.
// ..." (the value as the settings file holds it): the player's one box at start when the value
// is no number, below -1 or too large for a device number.
inline constexpr int MidiDeviceSettingNamesNoDevice = 2822;

// Songs on a stalled server (block 2832-2835).
// "Looking for %1..." (the song's file name): status panel 1 while the look at a song about to
// be played or read ahead may wait on a server, in place of the title of the song before.
inline constexpr int LookingForSong = 2832;

// Printed lists (block 2840).
// "Page %1" (the page number), the foot of each page of the selected-songs list.
inline constexpr int SelectedSongsPage = 2840;

// The titles of the main screen's windows (block 2841-2844): "Player", "Song library",
// "Lyrics", "Mixer".
inline constexpr int PlayerWindowTitle = 2841;
inline constexpr int LibraryWindowTitle = 2842;
inline constexpr int LyricsWindowTitle = 2843;
inline constexpr int MixerWindowTitle = 2844;

// Captures and dialog titles in the host's language (block 2850-2855).
// "%1 frames (%2 dropped) %3 seconds": a video capture's progress, once a second.
inline constexpr int CaptureProgress = 2850;
// "Captured %1 seconds: %2 frames (%3 dropped) (%4 fps)": a video capture's summary after
// Stop; the seconds and frames per second with two decimals.
inline constexpr int CaptureSummary = 2851;
// The same followed by ", %5 sound bytes (%6 Hz)": the summary of a capture with sound.
inline constexpr int CaptureSummaryWithSound = 2852;
// "Choose Color...": the title of the options' background colour dialog (the other two at
// 2883-2884).
inline constexpr int ChooseBackgroundColourTitle = 2853;
// "Choose Background Picture...": the title of the options' background picture dialog.
inline constexpr int ChooseBackgroundPictureTitle = 2854;
// "Audio Recording... - %1 Kb - %2 Sec.": a sound recording's progress, about once a second.
inline constexpr int AudioRecordingProgress = 2855;

// The media framework's first start and the song database's files (block 2856-2858).
// "Opening %1: the media player is starting..." (the song's file name): status panel 2 while a
// media song waits for the media framework's first start, which may take seconds.
inline constexpr int MediaPlayerStarting = 2856;
// "Zelvio song database": the name of the song database's files in the database choosers,
// followed by its pattern.
inline constexpr int SongDatabaseFiles = 2857;

// A video capture's start in the host's language (block 2865-2866).
// "Capturing to %1" (the work file) and "Capturing without a file": a capture's first status.
inline constexpr int CapturingTo = 2865;
inline constexpr int CapturingWithoutFile = 2866;

// The recording window's boxes in a window too narrow for their captions (block 2870-2873):
// "Audio", "Video", "Preview" and "In karaoke", short for the captions "Audio recording",
// "Video recording", "Video Preview" and "View on Karaoke Window".
inline constexpr int AudioBoxShort = 2870;
inline constexpr int VideoBoxShort = 2871;
inline constexpr int PreviewBoxShort = 2872;
inline constexpr int KaraokeViewBoxShort = 2873;

// Whole sentences in place of texts joined with " !" (block 2877-2878).
// "This song is already booked at number %1 !" (the queue slot): asked before booking a song
// a second time.
inline constexpr int SongAlreadyBooked = 2877;
// "'%1' was not found in the column %2 !" (the text looked for, the column's name): the
// library grid's search without a match.
inline constexpr int TextNotFoundInColumn = 2878;

// The lines of the dialog that stores the mixer's values into a song row (block 2879-2882):
// "Volume (Old value=%1 - New Value=%2)", "Key transpose (...)", "Tempo change (...)" (the
// stored value, the mixer's), and "None", the stored value of an empty or zero cell.
inline constexpr int SaveParamVolumeLine = 2879;
inline constexpr int SaveParamTransposeLine = 2880;
inline constexpr int SaveParamTempoLine = 2881;
inline constexpr int SaveParamNoStoredValue = 2882;

// "Choose Foreground Color..." and "Choose Played Color...": the titles of the options' two
// lyric colour dialogs (block 2883-2884).
inline constexpr int ChooseForegroundColourTitle = 2883;
inline constexpr int ChoosePlayedColourTitle = 2884;

// "No sound: the sound server does not answer. The song plays on and is heard again when the
// server is back." (block 2890-2893): after the song's title in the status bar while the
// built-in synthesizer's sound is gone; the notice goes when the sound is back.
inline constexpr int SoundGoneWhilePlaying = 2890;

// "The media file cannot be played: it did not answer within %1 s." (the read time limit in
// seconds; block 2910-2919): a media song whose file's open or read was given up for a server
// that stopped answering.
inline constexpr int MediaDidNotAnswer = 2910;
// "The media file cannot be played: %1 did not answer within %2 s." (the name of the file that
// did not answer, the read time limit in seconds; block 2935-2939): a media song refused because
// another file of its own, its lyric file beside it, did not answer.
inline constexpr int MediaOtherFileDidNotAnswer = 2935;
// "The recording could not start: the system has no thread to spare for it." A capture whose
// thread the system refused.
inline constexpr int CaptureNoThread = 2911;

// Texts set around a translated one in the host's language (block 2898-2899).
// "Error: %1" (the media framework's or the media module's text): a media song that cannot be
// opened, in the status bar.
inline constexpr int MediaSongError = 2898;
// "%1%" (the figure, written with the language's digit grouping): the about box's speed
// figure with the language's percent sign.
inline constexpr int SpeedFigurePercent = 2899;

// The file chooser's names of file types that Qt's catalogues leave in English (block
// 2920-2921): "Folder", the type of a folder, and "SQLite3 database", the type of a song
// database (an SQLite file).
inline constexpr int FolderType = 2920;
inline constexpr int SqliteDatabaseType = 2921;

// A song database whose disk does not answer in time (a server's share that stopped answering;
// block 2930-2934), each with the database's path. In the status bar: "The song database %1
// does not answer: what you asked of it was not done." (an operation on the open database
// failed); "The song database %1 does not answer yet: it opens as soon as its disk answers."
// (its open, at the start or on a refresh, waits for it). In a box, once the read time limit
// has passed: "The song database %1 did not answer: it has been closed. Open it again once
// its disk answers." and, for one that was being opened, "... it has not been opened. ...".
inline constexpr int DatabaseNotAnswering = 2930;
inline constexpr int DatabaseOpensWhenAnswered = 2931;
inline constexpr int DatabaseClosedUnanswered = 2932;
inline constexpr int DatabaseNotOpenedUnanswered = 2933;

// Names and looks of files a host or a song names (block 2940-2944).
// "Not booked: %1 did not answer within %2 s." (the files, the read time limit in seconds): the
// files of a text another copy handed over whose server stopped answering.
inline constexpr int HandedOverNotAnswered = 2940;
// "The name of %1 is not UTF-8 text: Zelvio cannot open a file by such a name..." (the file's
// name as the program reads it): a song that is there under a name Qt cannot carry.
inline constexpr int FileNameNotUtf8 = 2941;
// "These files are not listed: their names are not UTF-8 text, and the song database cannot
// keep such names...\n%1" (the files): the import's listing of such files.
inline constexpr int ImportNamesNotUtf8 = 2942;

} // namespace MessageNumber
