#pragma once

#include <QString>
#include <QtGlobal>

class Clock;
class LyricsDisplay;
class SongChordSource;
struct Settings;
struct SongState;

// Puts the song's lyric lines into the display rows as syllables come due, fills the rows
// before the first syllable, shows the chord labels, and rebuilds the rows for a new time.
class LyricPrinter {
public:
    LyricPrinter(LyricsDisplay &display, SongState &song, const Settings &settings,
                 const SongChordSource &chords, const Clock &clock);

    // The display row being sung, 1..KaraokeRows; song loading presets it to KaraokeRows.
    int CurrentLyricLine = 3;
    // First unsung character of that row (0 is taken as 1).
    int LyricSyllable = 0;

    void PrintLyric(int line, int p, const QString &text);
    void InitLyrica(int row, int line);
    int StartLyric(int firstRow);
    void PrintLyricA(int line, int p, const QString &chord);
    void StartLyricA();

    // line x 100 + position of the syllable shown at t; -1 when none follows.
    int FindLyricFrom(qint32 t);
    // The lyric and word-box rows as they stand at t (after a seek or a change of rows).
    void RelocateLyrics(qint32 t);

private:
    int karaokeRows() const;
    int lineCount() const;
    QString line(int n) const;
    void setSongTimeIn(qint64 delayMs);

    LyricsDisplay &m_display;
    SongState &m_song;
    const Settings &m_settings;
    const SongChordSource &m_chords;
    const Clock &m_clock;
};
