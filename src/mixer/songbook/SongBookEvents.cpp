/*
 * Keeps the song book entries in a vector numbered from 1 that grows on demand, and folds each
 * recognised chord into its neighbours as it arrives, so that a chord stands before the syllable
 * it is heard with.
 */
#include "mixer/songbook/SongBookEvents.h"

#include "mixer/chords/ChordSymbols.h"

#include <utility>

void SongBookEvents::reset()
{
    // Element 0 stays unused and element 1 is ready for the first append.
    m_events.assign(2, SongBookEvent{});
    m_count = 0;
    LastBookChord.clear();
}

SongBookEvent &SongBookEvents::append()
{
    ++m_count;
    if (std::size_t(m_count) >= m_events.size())
        m_events.resize(std::size_t(m_count) + 1);
    // The slot is cleared because entries dropped by --m_count leave their old contents behind.
    m_events[std::size_t(m_count)] = SongBookEvent{};
    return m_events[std::size_t(m_count)];
}

void SongBookEvents::AddSongBookLyric(const QString &text, qint32 time, int line, int position,
                                      bool continuesSongLine)
{
    SongBookEvent &e = append();
    e.Kind = SongBookEvent::Lyric;
    e.Text = text;
    e.Time = time;
    e.Line = line;
    e.Position = position;
    e.ContinuesSongLine = continuesSongLine;
}

void SongBookEvents::AddSongBookChord(qint32 time, const QString &chordName)
{
    if (chordName.isEmpty() || chordName == LastBookChord)
        return;
    const QString name = ChordSymbols::NormalizeChordText(chordName);
    // Chords under 100 ms apart become one entry: G at 1000 then D at 1050 gives "G/D".
    if (m_count > 0 && at(m_count).Kind == SongBookEvent::Chord && time - at(m_count).Time < 100) {
        at(m_count).Text += QLatin1Char('/') + name;
    } else {
        const int line = m_count > 0 ? at(m_count).Line : 0;
        SongBookEvent &e = append();
        e.Kind = SongBookEvent::Chord;
        e.Text = name;
        e.Time = time;
        e.Line = line;
    }
    if (m_count > 1) {
        SongBookEvent &last = at(m_count);
        SongBookEvent &before = at(m_count - 1);
        if (before.Kind == SongBookEvent::Chord) {
            // A chord equal to the chord before it is dropped.
            if (before.Text == last.Text)
                --m_count;
        } else if (last.Time - before.Time < 150) {
            std::swap(before, last);
            before.Time = last.Time;
            // The moved chord may now repeat the chord before the syllable.
            if (m_count > 2 && at(m_count - 2).Kind == SongBookEvent::Chord &&
                at(m_count - 2).Text == before.Text) {
                // The syllable overwrites the moved chord, which is then dropped as a repeat.
                before = std::move(last);
                --m_count;
            }
        }
    }
    LastBookChord = chordName;
}
