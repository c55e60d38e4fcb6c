#pragma once

#include "core/neighbours/SongRequest.h"

#include <QString>

class SongTableModel;

// What a double click on a grid row plays: its file, its title (name and author, trimmed,
// joined by " - ") and its stored parameters (the muted channels as the cell stands), each
// found by column name.
struct RowSong : SongRequest {
    bool hasFileColumn = false;
};

RowSong songFromRow(const SongTableModel &model, int row);

// Plays `song` when its file is there. Otherwise nothing plays: a beep, the missing-file
// notice in the status bar (or that the file took too long to answer) and the player's error
// mark; with All on the next song follows. The file is looked at with the guard of its read.
void playSongOrReportMissing(const SongRequest &song);

// The number a stored parameter cell holds: its leading number ("12abc" is 12, a text that is
// no number 0), rounded half to even and held within 16 bits.
int songParameterValue(const QString &text);
