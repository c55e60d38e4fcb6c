#pragma once

#include <QString>
#include <QtGlobal>

// The settings that shape lyric lines, taken at the start of each build.
struct LineBreakSettings {
    int LineBreakTime = 1000;     // ms; a longer pause opens a line, 0 switches that off
    bool CompleteReformat = true; // the song's own breaks become word breaks
    bool ContinuedLine = true;    // a line cut inside the running text ends with " _"
    bool MetaSyllables = true;    // whole-line lyrics are advanced on melody notes
    bool ChordPrinting = false;   // the song book printer lays out the song ("_" marks)
};

// The lyric line builder of the lyrics display, as the event table builder uses it. Declared
// here and implemented in src/lyrics, so playback never includes the lyrics library.
class LyricLineBuilder {
public:
    virtual ~LyricLineBuilder() = default;

    virtual void useSettings(const LineBreakSettings &settings) = 0;
    // Places the syllable `text` of the record `index` just appended (whose Text holds `text`
    // during the call). Returns the text to store; SyllableLine() > 0 when it was placed.
    virtual QString BuildLyricLines(const QString &text, qint32 index) = 0;
    virtual QString CleanSyllable(const QString &text) = 0;
    virtual QString TogliInterrogativi(const QString &text) const = 0;
    // Where the last call placed its syllable: the line (0 = nothing placed) and the
    // 1-based character position in it.
    virtual int SyllableLine() const = 0;
    virtual int SyllableColumn() const = 0;
    virtual int LyricLineCount() const = 0;
    // Forgets the song's lines and the values kept between syllables (a new song, a stop).
    virtual void ResetLines() = 0;

    // Lines placed as a lyric file gives them. The lyric picture's width and a text's width
    // on it, in the picture's units.
    virtual int lyricPictureWidth() const = 0;
    virtual int lyricTextWidth(const QString &text) const = 0;
    // Opens a new last line holding `text`.
    virtual void openLyricLine(const QString &text) = 0;
    // Appends `text` to the last line; returns the 1-based position it starts at.
    virtual int appendToLyricLine(const QString &text) = 0;
    // The last line ("" before the first).
    virtual QString lastLyricLine() const = 0;
};
