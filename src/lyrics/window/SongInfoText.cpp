/*
 * Builds the info, chords and lyrics texts in that order, keeping each text in a member. Every
 * added piece is passed to the sink, and the sink can stop the fill by returning false. After a
 * stop, the members hold what was built up to that point.
 */
#include "lyrics/window/SongInfoText.h"

#include "playback/lyricprint/SongChordSource.h"

namespace {
const QString CrLf = QStringLiteral("\r\n");
}

QString SongInfoText::appendLine(QString &box, const QString &line)
{
    // Box "a" with line "b" becomes "a\r\nb" and the call returns "\r\nb", so the sink can append
    // exactly what was added.
    const QString added = box.isEmpty() ? line : CrLf + line;
    box += added;
    return added;
}

bool SongInfoText::fill(const Source &source, const Sink &sink)
{
    m_info = source.tagInfo;
    m_chords.clear();
    m_lyrics.clear();
    if (!sink(Box::Info, m_info))
        return false;
    const int chordCount = source.chords ? source.chords->SongChordCount() : 0;
    // Chords are numbered from 1 to the count. Without a chord source the count is 0 and the loop
    // is skipped.
    for (int i = 1; i <= chordCount; ++i) {
        if (!sink(Box::Chords, appendLine(m_chords, source.chords->TranslatedSongChord(i))))
            return false;
    }
    if (!source.title.isEmpty()) {
        m_lyrics = source.title;
        // The sink's answer for the title, like the one for the heading below, is ignored; only
        // info, chord and line pieces can stop the fill.
        sink(Box::Lyrics, m_lyrics);
    }
    for (const QString &line : source.lyricLines) {
        if (!sink(Box::Lyrics, appendLine(m_lyrics, line)))
            return false;
    }
    if (source.wordBoxLines.isEmpty())
        return true;
    if (!m_lyrics.isEmpty()) {
        // The heading is separated by a blank line only when the lyrics box already has text. With
        // no title and no lyric lines, the word-box lines open the box with no heading.
        const QString heading = CrLf + CrLf + WordBoxHeading + CrLf;
        m_lyrics += heading;
        sink(Box::Lyrics, heading);
    }
    for (const QString &line : source.wordBoxLines) {
        if (!sink(Box::Lyrics, appendLine(m_lyrics, line)))
            return false;
    }
    return true;
}
