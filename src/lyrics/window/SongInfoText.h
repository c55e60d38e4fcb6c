#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class SongChordSource;

// The texts of the song information window's three boxes, built piece by piece so that the
// window can let events run between chords and lines. Pieces are joined by CR LF.
class SongInfoText {
public:
    enum class Box { Info, Chords, Lyrics };
    static inline const QString WordBoxHeading =
        QStringLiteral("----------- WORDBOX FORMAT ------------");

    struct Source {
        QString tagInfo; // Mp3TagInfo
        const SongChordSource *chords = nullptr;
        QString title;          // the lyrics window's title
        QStringList lyricLines; // the display lines, first line first
        QStringList wordBoxLines;
    };

    // Called with each text added to a box; returns false to stop the fill (closing flag).
    using Sink = std::function<bool(Box box, const QString &added)>;

    // Empties the boxes and fills them; false when the sink stopped it.
    bool fill(const Source &source, const Sink &sink);

    const QString &info() const { return m_info; }
    const QString &chords() const { return m_chords; }
    const QString &lyrics() const { return m_lyrics; }

private:
    // Appends CR LF first when the box holds text already; returns what was added.
    static QString appendLine(QString &box, const QString &line);

    QString m_info, m_chords, m_lyrics;
};
