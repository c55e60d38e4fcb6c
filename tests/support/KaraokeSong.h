#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// Generates a karaoke song (a KAR file) for tests, benchmarks and the demo song: a melody on
// channel 0 in steady notes, one lyric syllable at a steady pace on a words track, and the
// set-up a real song starts with (a GS reset, bank selects, a program change). The file runs
// at 120 beats a minute with 500 ticks a beat, so a tick is a millisecond.
struct KaraokeSong {
    static constexpr int Division = 500;

    int lengthMs = 20000;
    int noteEveryMs = 250;
    int noteLengthMs = 200;
    int lyricEveryMs = 500;
    int firstNoteMs = 0; // time of the first note and the first syllable
    bool gsReset = true; // F0 41 10 42 12 40 00 7F 00 41 F7 at time 0
    bool bankSelects = true;
    int program = 0; // General MIDI program of the melody
    // The melody and the lyrics, each repeated; a key of 0 is a rest, an empty syllable none.
    QList<int> keys{60, 62, 64, 65, 67, 69, 71, 72};
    QStringList syllables{"La ", "la ", "la/"};
    QString title = QStringLiteral("Generated song"); // the conductor's "@T" text
    int extraControllersPerNote = 0; // expression changes (CC 11) after each note: bulk

    QByteArray toBytes() const;
    bool writeFile(const QString &path) const;

    // Times (ms) of every note-on (rests included), in file order.
    QList<int> noteTimes() const;
    // Key of the note at position i of noteTimes().
    int keyAt(int i) const { return keys[i % keys.size()]; }
    // The messages the file holds (channel, System Exclusive and meta events, end-of-track
    // included), for a song without rests or empty syllables.
    int messageCount() const;
};
