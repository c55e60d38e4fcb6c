#pragma once

#include "mixer/chords/ChordState.h"
#include "mixer/chords/ChordTable.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class ChordView;
class DisplaySettings;

// Names the chord the playing song holds: keeps the notes held per channel, chooses the
// channel to analyse, reduces its notes to pitch classes and looks them up in the chord
// table, then announces the name through its state and shows channel and keys in the chord
// window.
class ChordEngine {
public:
    using NoteRow = std::array<std::uint8_t, 128>;
    static constexpr int AllChannels = -1;

    // Chord names follow the notation `display` holds at the moment of naming.
    explicit ChordEngine(const DisplaySettings &display) : m_display(display) {}

    ChordState &state() { return m_state; }
    const ChordState &state() const { return m_state; }
    ChordTable &table() { return m_table; }
    const ChordTable &table() const { return m_table; }

    // The window the results go to, created on first use by `view`.
    void setView(std::function<ChordView &()> view) { m_view = std::move(view); }

    // Every held note forgotten; the next analysis may take all channels together.
    void ResetNoteStates();
    // value non-zero: the note is held (its value stored); 0: released. The drum channel and
    // notes outside 0..127 change nothing.
    void ChordNoteEvent(int channel, int note, int value);
    void RecognizeChord();

    // The pitch classes of row `channel` (-1 all channels) into PitchClasses; their number.
    int CountPitchClasses(int channel);
    // The name of the chord of a pitch-class key, or "".
    QString FindChordName(const QString &key) const;
    // The compact two-octave voicing of PitchClasses into ChordKeys.
    void ChordKeyVoicing();

    int heldNoteCount(int channel) const { return m_heldCount[std::size_t(channel + 1)]; }
    bool notesReset() const { return m_notesReset; }
    const std::array<bool, 12> &PitchClasses() const { return m_pitchClasses; }
    const std::array<bool, 24> &ChordKeys() const { return m_chordKeys; }
    const QString &LastChordName() const { return m_lastChordName; }
    void clearLastChordName() { m_lastChordName.clear(); }

    // The keyboard picture: first octave shown and how many.
    int KeyboardOctave = 3;
    int KeyboardOctaves = 6;

private:
    NoteRow &row(int channel) { return m_held[std::size_t(channel + 1)]; }
    int chooseChannel(int &count);
    QString chordKey() const;
    void showResult(ChordView &view, int chosen, const QString &name, const QString &old);
    void drawKeys(ChordView &view, int chosen);

    const DisplaySettings &m_display;
    ChordState m_state;
    ChordTable m_table;
    std::function<ChordView &()> m_view;
    std::array<NoteRow, 17> m_held{}; // row 0: all channels, row c + 1: channel c
    std::array<int, 17> m_heldCount{};
    bool m_notesReset = false;
    std::array<bool, 12> m_pitchClasses{};
    std::array<bool, 24> m_chordKeys{};
    NoteRow m_lastChordNotes{};
    QString m_lastChordName;
};
