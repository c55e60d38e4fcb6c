#pragma once

#include <QLatin1StringView>
#include <QString>

#include <array>

// One row of the file-type table: how the program handles files of one extension.
struct FileType {
    qint16 Group;                     // 1 MIDI engine, 2 media layer, 0 not playable (archive)
    QLatin1StringView Extension;      // without dot, upper case
    QLatin1StringView Description;    // shown in the association dialog and the desktop entry
    QLatin1StringView VariantLetters; // each letter appended to Extension is one more extension
    qint32 IconIndex;                 // 0 program, 1 video, 2 CD audio, 3 MIDI, 4 audio
};

// The 15 known file types by their fixed index 1..15. Row 0 is no type: it keeps the index
// equal to the position of the type in per-type strings such as ActiveExtensions.
inline constexpr int FileTypeCount = 15;
inline constexpr std::array<FileType, FileTypeCount + 1> FileTypes{{
    {0, {}, {}, {}, 0},
    {1, QLatin1StringView("MID"), QLatin1StringView("Midi sequence"), QLatin1StringView("I"), 3},
    {1, QLatin1StringView("KAR"), QLatin1StringView("Midi Karaoke"), {}, 3},
    {1, QLatin1StringView("RMI"), QLatin1StringView("Riff/Midi sequence"), QLatin1StringView("D"),
     3},
    {2, QLatin1StringView("MP3"), QLatin1StringView("Encoded MPEG"), {}, 4},
    {2, QLatin1StringView("WAV"), QLatin1StringView("Wave Sound"), QLatin1StringView("E"), 4},
    {2, QLatin1StringView("WMA"), QLatin1StringView("Windows Media Audio"), {}, 4},
    {2, QLatin1StringView("AU"), QLatin1StringView("Audio Sound"), {}, 4},
    {2, QLatin1StringView("SND"), QLatin1StringView("Audio Sound"), {}, 4},
    {2, QLatin1StringView("WMV"), QLatin1StringView("Windows Media Video"), {}, 1},
    {2, QLatin1StringView("MPG"), QLatin1StringView("MPEG Video"), {}, 1},
    {2, QLatin1StringView("MPE"), QLatin1StringView("MPEG Video"), QLatin1StringView("G"), 1},
    {2, QLatin1StringView("ASF"), QLatin1StringView("ASF Video"), {}, 1},
    {2, QLatin1StringView("AVI"), QLatin1StringView("AVI Video"), {}, 1},
    {2, QLatin1StringView("CDA"), QLatin1StringView("CD Music"), {}, 2},
    {0, QLatin1StringView("ZIP"), QLatin1StringView("Zip compressed"), {}, 0},
}};

// Start-up calls this before anything classifies a file. The table is built at compile
// time, so there is nothing left to fill; the call keeps its place in the start-up order.
void InitFileTypes();

// The index 1..15 of the file's type, or with `wantGroup` that type's Group; 0 when the
// extension (any letter case, blanks around the name ignored) is not a known one. A bare
// extension such as "kar" is a name of that type.
int GetFileType(const QString &fileName, bool wantGroup);

// Path helpers; "/" separates folders, "\" is an ordinary character of a file name.
// The text after the last "." when that dot stands after the last "/", else "".
QString GetExtension(const QString &path);
// The path with "/" appended unless it already ends in one.
QString AddBackslash(const QString &path);
// The text after the last "/", or the whole text when there is none.
QString FileNameOfPath(const QString &path);
QString FileNameOfPathL(const QString &path);
// The text up to and including the last "/", or "" when there is none.
QString FolderOfPath(const QString &path);

// The author and category that a song folder proposes for the songs in it, left by
// SplitSongPath for its caller to read right after the call.
extern QString PathSongName;
extern QString PathFolderName;

// From ".../Category/author name/": PathSongName = the last component (at most 30
// characters, in word capitals when a component stands before it), PathFolderName = the
// one before it (at most 20 characters, as written).
void SplitSongPath(const QString &path);

// `text` without the blanks (spaces only, not tabs) at its start and end.
QString TrimBlanks(const QString &text);

// The first character of every word (after any white space) upper case, the rest lower.
QString ProperCase(const QString &text);
