#pragma once

#include "playback/media/Mp3Tags.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class LyricLineBuilder;
class SongTable;

// Reads an LRC lyric text into the song's display lines and into timed syllable and picture
// records of the song event table, which the media song fires as it plays. Line tags
// [mm:ss.xx] start a display line, word tags <mm:ss.xx> continue it; a first line
// "{++:--}n" shifts every time by n ms.
class LrcLyrics {
public:
    static constexpr qsizetype MaxFileBytes = 4 * 1024 * 1024;
    static constexpr qsizetype MaxLineChars = 64 * 1024;
    static constexpr int MaxPieces = 256;
    static constexpr qint64 MaxTimeMs = 9'999'999;
    static constexpr quint8 SyllableStatus = 0xFF;
    static constexpr quint8 SyllableType = 5;

    LrcLyrics(LyricLineBuilder &lines, SongTable &table) : m_lines(lines), m_table(table) {}

    // Rebuilds the lines and the table from `bytes`, the pictures placed by their times.
    // `complete` false: the text ends at a read error, and the pictures not reached stay out.
    // Returns true when the lyrics carry time tags.
    bool LoadLrcLyrics(QByteArrayView bytes, const QList<Mp3Picture> &pictures,
                       bool complete = true);

    // ms of a time tag ("[01:02.34]", "01.02.34", "00:10.5"), within 0..MaxTimeMs.
    static qint32 LrcTimeToMs(QStringView tag);
    // Cuts a line into pieces, each beginning at a tag (at most MaxPieces).
    static QStringList FindLrcTag(QString line);
    // The number at the start of `text` (blanks and a sign allowed), 0 without one.
    static qint64 leadingNumber(QStringView text);

private:
    // Appends a word that follows a word tag to the last line, or to a new line when the
    // last one would grow wider than `width`; returns its position in the line.
    int appendWord(const QString &word, int width);
    void setDurations();
    // Places the first `count` pictures among the records.
    void placePictures(const QList<Mp3Picture> &pictures, qsizetype count);

    LyricLineBuilder &m_lines;
    SongTable &m_table;
    QString m_candidate; // the last line with the next word, measured before it is taken
};
