#pragma once

#include <QString>

class SongTableModel;

// What a double click on a grid row makes the current song: its file, its title and its
// stored parameters, each found by column name.
struct RowSong {
    bool hasFileColumn = false;
    QString file;
    QString title; // name and author, trimmed, joined by " - "
    int transpose = 0;
    int tempo = 0;
    int volume = 0;
    int melodyChannel = 0;
    QString mutedChannels; // the cell as it stands
};

RowSong songFromRow(const SongTableModel &model, int row);

// The number a stored parameter cell holds: its leading number ("12abc" is 12, a text that is
// no number 0), rounded half to even and held within 16 bits.
int songParameterValue(const QString &text);
