/*
 * Recognises chords from the notes held on the sixteen MIDI channels, ignoring the drum channel.
 * ChordNoteEvent keeps per-channel note rows and counts. RecognizeChord picks a channel, reduces
 * its notes to pitch classes, builds a key and looks each rotation up in the chord table. It then
 * updates the shared chord state and the chord window, or only the last chord name while the song
 * book collects. After ResetNoteStates, recognition falls back to all channels until a channel
 * holds three classes.
 */
#include "mixer/chords/ChordEngine.h"

#include "core/CoreState.h"
#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/PlayerServices.h"
#include "core/neighbours/SharedState.h"
#include "core/neighbours/SongBookServices.h"
#include "core/settings/DisplaySettings.h"
#include "mixer/ConsolePalette.h"
#include "mixer/chords/ChordSymbols.h"
#include "mixer/chords/ChordView.h"
#include "platform/queue/MidiCodes.h"

namespace {

constexpr int KeyLength = 6; // only the six lowest pitch classes fit a key
using Midi::DrumChannel;

QString instrumentName(const ChannelPatch &patch)
{
    // With a player the bank-aware name is used; otherwise the program list is used, which gives
    // an empty name for an unknown program.
    if (PlayerServices *player = neighbours().player)
        return player->InstrumentName(patch.BankMsb, patch.BankLsb, patch.Program);
    return coreState().ProgramNames.value(patch.Program);
}

} // namespace

void ChordEngine::ResetNoteStates()
{
    for (NoteRow &r : m_held)
        r.fill(0);
    m_heldCount.fill(0);
    m_notesReset = true;
}

void ChordEngine::ChordNoteEvent(int channel, int note, int value)
{
    if (channel < 0 || channel > 15 || channel == DrumChannel || note < 0 || note > 127)
        return;
    NoteRow &r = row(channel);
    const auto n = std::size_t(note);
    // A note-on counts only when its velocity differs from the stored one, and a note-off only
    // when the note was held, so repeats do not skew the counts.
    const bool counts = value != 0 ? r[n] != std::uint8_t(value) : r[n] != 0;
    if (counts) {
        const int step = value != 0 ? 1 : -1;
        // Index 0 totals all channels; channel c counts at c + 1.
        m_heldCount[std::size_t(channel + 1)] += step;
        m_heldCount[0] += step;
    }
    r[n] = std::uint8_t(value);
    // The combined row takes every channel's last value for the note.
    row(AllChannels)[n] = std::uint8_t(value);
}

int ChordEngine::CountPitchClasses(int channel)
{
    m_pitchClasses.fill(false);
    const NoteRow &r = row(channel);
    for (int note = 0; note < 128; ++note)
        if (r[std::size_t(note)] != 0)
            m_pitchClasses[std::size_t(note % 12)] = true;
    return int(std::count(m_pitchClasses.begin(), m_pitchClasses.end(), true));
}

// The present classes ascending, each as code class + 1, padded with code 0.
QString ChordEngine::chordKey() const
{
    QString key(KeyLength, QChar(0));
    int k = 0;
    for (int pc = 0; pc < 12 && k < KeyLength; ++pc)
        if (m_pitchClasses[std::size_t(pc)])
            key[k++] = QChar(ushort(pc + 1));
    return key;
}

QString ChordEngine::FindChordName(const QString &key) const
{
    // n is the number of classes in the key.
    const int n = int(key.indexOf(QChar(0)));
    if (n < 3)
        return {};
    for (int i = 0; i < n; ++i) {
        // Rotation i: the classes from the i-th on, the lower ones raised an octave.
        QByteArray candidate(KeyLength, '\0');
        for (int k = 0; k < n; ++k) {
            const int from = (i + k) % n;
            candidate[k] = char(key[from].unicode() + (from < i ? 12 : 0));
        }
        // Shifting by the root makes the first code 1. For C E G (codes 1 5 8), rotation 1 gives 5
        // 8 13, root 4 and candidate 1 4 9.
        const int root = candidate[0] - 1;
        for (int k = 0; k < n; ++k)
            candidate[k] = char(candidate[k] - root);
        for (int j = 1; j <= m_table.ChordCount(); ++j) {
            if (m_table.shape(j).Pattern != candidate)
                continue;
            // The first shape gives the root name alone, without a suffix.
            if (j == 1)
                return ChordSymbols::NoteName(root, m_display.ItalianNotation);
            return ChordSymbols::NoteName(root, m_display.ItalianNotation) + QLatin1Char(' ') +
                   m_table.shape(j).Name.trimmed();
        }
    }
    return {};
}

void ChordEngine::ChordKeyVoicing()
{
    m_chordKeys.fill(false);
    std::vector<int> classes;
    for (int pc = 0; pc < 12; ++pc)
        if (m_pitchClasses[std::size_t(pc)])
            classes.push_back(pc);
    const int n = int(classes.size());
    if (n == 0)
        return;
    // The first class, an octave up, closes the circle so the gap from the last class back to the
    // first is measured too.
    classes.push_back(classes[0] + 12);
    // The voicing begins after the largest gap above 2 semitones; the first of equal gaps
    // wins, and the wrap-around gap keeps the listed order.
    int best = 2, start = 0;
    // For F A C (0 5 9) the gaps are 5, 4 and 3. The voicing starts at 5, so F and A sit in the
    // lower octave and C at 12.
    for (int k = 1; k <= n; ++k) {
        const int gap = classes[std::size_t(k)] - classes[std::size_t(k - 1)];
        if (gap > best) {
            best = gap;
            start = k == n ? 0 : k;
        }
    }
    for (int k = start; k < n; ++k)
        m_chordKeys[std::size_t(classes[std::size_t(k)])] = true;
    // Classes before the start go up an octave, into keys 12..23.
    for (int k = 0; k < start; ++k)
        m_chordKeys[std::size_t(classes[std::size_t(k)] + 12)] = true;
}

// The channel to analyse and its number of pitch classes.
int ChordEngine::chooseChannel(int &count)
{
    count = 0;
    int chosen = AllChannels;
    const int last = m_state.lastChannel();
    // A channel fixed in the state is always analysed; otherwise the last channel is tried, then
    // the one with the most classes.
    if (m_state.channel() >= 0) {
        chosen = m_state.channel();
        count = CountPitchClasses(chosen);
    } else if (last >= 0) {
        // The engine stays on its channel while it still holds a chord.
        count = CountPitchClasses(last);
        if (count > 2)
            chosen = last;
    }
    if (chosen == AllChannels) {
        for (int c = 0; c < 16; ++c) {
            const int classes = CountPitchClasses(c);
            if (classes > count) {
                chosen = c;
                count = classes;
            }
        }
    }
    // After a reset, fewer than three classes switch to all channels combined; the flag clears
    // once a channel holds three or more.
    if (m_notesReset) {
        if (count < 3) {
            chosen = AllChannels;
            count = heldNoteCount(AllChannels);
        } else {
            m_notesReset = false;
        }
    }
    return chosen;
}

void ChordEngine::RecognizeChord()
{
    const bool automatic = m_state.channel() < 0;
    int count = 0;
    const int chosen = chooseChannel(count);
    // Automatic mode needs at least three classes; a fixed channel is always analysed.
    if (automatic && count < 3)
        return;
    // Counted again because chooseChannel's scan can leave another channel's pitch classes behind.
    const int classes = CountPitchClasses(chosen);
    const QString key = chordKey();
    if (automatic && classes < 3)
        return;
    // The same notes on the same channel were already analysed.
    if (chosen == m_state.lastChannel() && m_lastChordNotes == row(chosen))
        return;

    // The song book only takes the name: the window stays as it is.
    const bool printing = songBookCollecting();
    ChordView *view = printing || !m_view ? nullptr : &m_view();
    if (view && m_state.lastChannel() >= 0)
        view->setChannelButtonColour(m_state.lastChannel() + 1, ConsolePalette::Black);
    m_state.setLastChannel(chosen);
    if (view)
        view->setChannelButtonColour(chosen + 1, ConsolePalette::Red);

    m_lastChordNotes = row(chosen);
    const QString old = view ? view->chordCaption().trimmed() : QString();
    m_lastChordName.clear();
    // With the key unchanged, the button colours are updated but the keyboard and caption stay,
    // and the last name is left empty.
    if (key == m_state.lastKey())
        return;
    if (view)
        view->ClearKeyboard();
    const QString name = FindChordName(key);
    m_state.setLastKey(key);
    if (printing) {
        m_lastChordName = name;
        return;
    }
    if (!name.isEmpty())
        m_state.recognise(name, old);
    if (view)
        showResult(*view, chosen, name, old);
}

void ChordEngine::showResult(ChordView &view, int chosen, const QString &name, const QString &old)
{
    if (name.isEmpty() && m_state.channel() < 0)
        view.setChord(old, ConsolePalette::DarkRed); // kept from before, not current

    if (chosen == AllChannels) {
        view.setChannelCaption(QStringLiteral("00 -General"));
    } else {
        const ChannelPatch patch = channelPatch(chosen);
        // A negative program leaves the caption as it was.
        if (patch.Program >= 0)
            view.setChannelCaption(QStringLiteral("%1-").arg(chosen + 1, 2, 10, QLatin1Char('0')) +
                                   instrumentName(patch));
    }
    drawKeys(view, chosen);
}

void ChordEngine::drawKeys(ChordView &view, int chosen)
{
    // Channels cycle through palette colours 9..14; all channels together give 8.
    const int colour = chosen % 6 + 9;
    // A neighbouring pressed key gets the colour on that side, else -1.
    const auto side = [colour](bool pressed) { return pressed ? colour : -1; };
    // Normalised chords are drawn as a two-octave voicing of the classes rather than as the notes
    // played.
    if (view.normalizedChords()) {
        ChordKeyVoicing();
        for (int i = 0; i < 24; ++i) {
            if (!m_chordKeys[std::size_t(i)])
                continue;
            const int left = side(i > 0 && m_chordKeys[std::size_t(i - 1)]);
            const int right = side(i < 23 && m_chordKeys[std::size_t(i + 1)]);
            view.DrawKey(i / 12, i % 12, colour, left, right);
        }
        return;
    }
    const NoteRow &r = row(chosen);
    for (int note = 0; note < 128; ++note) {
        const int octave = note / 12;
        // Notes outside the keyboard's octaves are skipped; the others are drawn relative to its
        // first octave.
        if (r[std::size_t(note)] == 0 || octave < KeyboardOctave ||
            octave >= KeyboardOctave + KeyboardOctaves)
            continue;
        const int left = side(note > 0 && r[std::size_t(note - 1)] != 0);
        const int right = side(note < 127 && r[std::size_t(note + 1)] != 0);
        view.DrawKey(octave - KeyboardOctave, note % 12, colour, left, right);
    }
}
