#pragma once

#include "core/LyricCounts.h"

#include <QString>

#include <functional>

// The song popup's items (the main window's mnupData), run for the library's selection: the
// current grid row in the database view, the selected files in the folder view. Every item
// ends with a repaint of the library's file pane, except Add to Database with nothing
// selected and Info on a media file.
void SongPopupCommand(int index);

// The chord window's Print button: the song book of the player's song; with no song loaded
// (and none loading) the library's song, through item 93.
void PrintChordWindowSongBook();

// What the Info item shows of a MIDI file: the lyric report ("mmmmwwww", "" or "!error") and
// the header of the file it read.
struct SongReport {
    QString text;
    CheckedFileHeader header;
};
using SongReportSource = std::function<SongReport(const QString &path)>;

// The lyric check of the program by default; tests give their own (empty: the default again).
const SongReportSource &songReportSource();
void setSongReportSource(SongReportSource source);
