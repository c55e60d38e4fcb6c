#pragma once

#include "lyrics/linebuilder/LyricLineState.h"
#include "playback/builder/LyricLineBuilder.h"

class Clock;
struct SongEvent;
struct SongState;
class TextMeasurer;

// Turns the song's syllables, one per call and in time order, into display lines: a line
// ends at the song's own marks, after a pause in the singing, or where the next word would
// no longer fit the lyric picture. Reports where each syllable landed, keeps the syllable
// records' durations and the last-syllable flag, and restarts the first-line countdown.
class LineBuilder : public LyricLineBuilder {
public:
    // `clock` is the clock of what is heard (HeardClock), on which the countdown deadlines run.
    LineBuilder(LyricLineState &lines, SongState &song, const TextMeasurer &measurer,
                const Clock &clock);

    void useSettings(const LineBreakSettings &settings) override { m_settings = settings; }
    QString BuildLyricLines(const QString &text, qint32 index) override;
    QString CleanSyllable(const QString &text) override;
    QString TogliInterrogativi(const QString &text) const override;
    int SyllableLine() const override { return m_lines.SyllableLine; }
    int SyllableColumn() const override { return m_lines.SyllableColumn; }
    int LyricLineCount() const override { return m_lines.LyricLineCount; }
    void ResetLines() override;
    int lyricPictureWidth() const override;
    int lyricTextWidth(const QString &text) const override;
    void openLyricLine(const QString &text) override;
    int appendToLyricLine(const QString &text) override;
    QString lastLyricLine() const override;

    static constexpr double WidthShare = 0.85;         // of the picture width
    static constexpr double ReformatWidthShare = 0.95; // when lines are formed anew
    static constexpr int MaxRunningChars = 60;         // a word going on past this is cut
    static constexpr int MinPauseLimit = 500;          // ms
    static constexpr int RepeatedLineWindow = 2000;    // ms
    static constexpr int RepeatedLineMinChars = 7;

private:
    SongEvent &record(qint32 i);
    qint32 timeOf(qint32 i);
    qint64 deadline(qint64 delayMs) const;
    QString &currentLine();
    int pauseLimit(bool forcedBreak) const;
    void countGap(qint32 gap);
    void markContinued(bool trimFirst);
    bool replacesRepeatedLine(const QString &t, qint32 i, qint32 p);
    void finishPlacedSyllable(qint32 i, qint32 p);

    LyricLineState &m_lines;
    SongState &m_song;
    const TextMeasurer &m_measurer;
    const Clock &m_clock;
    LineBreakSettings m_settings;

    // Carried from one call to the next.
    bool m_pendingBreak = false; // the next syllable opens a line
    bool m_pendingBlank = false; // the next syllable gets a leading blank
    qint32 m_lastSyllableTime = -1;
    // The song's text has marked a line start: only then can a line the builder opens be
    // told apart from one the song starts.
    bool m_songMarksLines = false;
};
