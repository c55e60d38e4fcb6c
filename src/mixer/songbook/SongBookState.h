#pragma once

#include "core/neighbours/SongBookServices.h"

// A song book collection's state: whether it runs, the key it collects in and where the
// song's melody starts. The collector switches it; the player hands in the key and the
// melody's notes; the song book window reads the start.
class SongBookState : public SongBookServices {
public:
    // The book starts this long before the melody's first note, ms.
    static constexpr qint32 MelodyLeadMs = 300;

    bool collecting() const override { return m_collecting; }
    void setCollecting(bool collecting) { m_collecting = collecting; }

    int printTranspose() const override { return m_printTranspose; }
    void setPrintTranspose(int semitones) override { m_printTranspose = semitones; }

    void melodyNoteOn(qint32 time) override;
    // ms of song time; 0 until the melody's first note came.
    qint32 melodyStart() const { return m_melodyStart; }
    // A new collection: the melody has not started.
    void resetMelodyStart() { m_melodyStart = 0; }

private:
    bool m_collecting = false;
    int m_printTranspose = 0;
    qint32 m_melodyStart = 0;
};
