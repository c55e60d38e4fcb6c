#pragma once

#include "core/neighbours/SongBookServices.h"

#include <QList>

// A song book collection as the player, the lyrics and the library see it: whether it
// collects and its key, as the test sets them, and the melody notes handed in (ms).
class FakeSongBook : public SongBookServices {
public:
    bool collecting() const override { return on; }
    int printTranspose() const override { return transpose; }
    void setPrintTranspose(int semitones) override { transpose = semitones; }
    void melodyNoteOn(qint32 time) override { melodyNotes << time; }

    bool on = false;
    int transpose = 0;
    QList<qint32> melodyNotes;
};
