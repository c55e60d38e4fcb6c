/*
 * Lays out a DemoSong on a single tick time line and renders it as a format-1 karaoke MIDI file.
 * layOut parses the intro chords, each section's tune, chords and words, and the ending chords
 * into a Timeline. It checks that bars, syllables and chords agree as it goes. karFile then builds
 * every track from that read-only Timeline and the song's groove pattern, and passes the tracks to
 * SmfWriter. Grooves repeat bar by bar up to endingStart, while the ending bars are held chords.
 * Notation errors inside a section come out as NotationError prefixed with the section's marker.
 */
#include "Arranger.h"

#include "Grooves.h"
#include "Notation.h"
#include "TrackEvents.h"
#include "support/SmfWriter.h"

#include <algorithm>
#include <climits>

namespace Arranger {
namespace {

using namespace Notation;
using Grooves::Voice;

// bassKey folds every root or fifth into the twelve keys from here up, so the bass never leaves
// that octave.
constexpr int BassFloor = 36;             // C2: bass roots lie between C2 and B2
// Accompaniment, bass and held notes all end this many ticks early, so a key struck again is heard
// as a new attack rather than merging with the note before it.
constexpr int Release = 10;               // ticks of silence before a repeated accompaniment note
constexpr int AccompanimentVelocity = 56; // held chords and the final chord
constexpr int PadVelocity = 38;

// A melody note on the song's time line; a pickup note starts before its section's bar line, at an
// absolute tick that is still at least 0.
struct SungNote {
    int start;
    int length;
    int key;
    QByteArray syllable; // empty for the further notes of a slur
};

// The song laid out on one time line, in ticks from the start of the file.
struct Timeline {
    int barTicks = 0;
    // Sections stop and the ending bars begin here; grooves play only before this tick.
    int endingStart = 0;
    int end = 0;
    // Sorted by start, because each section appends its chords after the previous section's
    // chords.
    QList<ChordAt> chords;
    QList<int> sectionStarts;
    QList<SungNote> melody;
    QList<QPair<int, QByteArray>> markers;

    // upper_bound finds the first chord starting after tick, so its predecessor is the last chord
    // starting at or before tick. This needs a chord at or before every tick asked for, which
    // layOut guarantees by requiring one at tick 0.
    const Chord &chordAt(int tick) const
    {
        auto next = std::upper_bound(chords.begin(), chords.end(), tick,
                                     [](int t, const ChordAt &c) { return t < c.start; });
        return std::prev(next)->chord;
    }

    // Returns INT_MAX when no chord follows, so std::min against a window end picks the window
    // end.
    int nextChordChange(int tick) const
    {
        for (const ChordAt &c : chords) {
            if (c.start > tick)
                return c.start;
        }
        return INT_MAX;
    }
};

[[noreturn]] void fail(const QString &what)
{
    throw NotationError(what.toStdString());
}

// A blank string adds no bars. Otherwise parseChords places the chords from tick 0 and they are
// shifted to start. The bar count comes from the same "|" split, so "C | G F" gives 2.
int appendChords(Timeline &timeline, const QString &bars, int start, int beatsPerBar)
{
    if (bars.trimmed().isEmpty())
        return 0;
    for (ChordAt chord : parseChords(bars, beatsPerBar)) {
        chord.start += start;
        timeline.chords.append(chord);
    }
    return int(bars.split('|').size());
}

// Lays out one section from the bar line `start`; returns its number of bars.
int layOutSection(Timeline &timeline, const DemoSong &song, const Section &section, int start)
{
    const Melody melody =
        parseMelody(section.tune->pickup, section.tune->melody, timeline.barTicks);
    const int chordBars = appendChords(timeline, section.tune->chords, start, song.beatsPerBar);
    // Chord bars must equal melody bars, or every later section's chords would fall out of line
    // with its bar lines.
    if (chordBars != melody.bars)
        fail(QStringLiteral("%1 bars of melody but %2 of chords").arg(melody.bars).arg(chordBars));
    // Only a first section with no intro can fail this, because a pickup there would begin at a
    // negative tick.
    if (start - melody.pickupTicks < 0)
        fail(QStringLiteral("the pickup begins before the song"));

    const QStringList syllables = parseLyrics(section.words);
    // Slurred notes share the previous syllable, so they need no word: "Twin-kle" over three
    // notes, the last of them slurred, has two sung notes.
    const auto sung = std::count_if(melody.notes.begin(), melody.notes.end(),
                                    [](const MelodyNote &n) { return n.sungOnNewSyllable; });
    if (sung != syllables.size())
        fail(QStringLiteral("%1 syllables for %2 sung notes").arg(syllables.size()).arg(sung));

    qsizetype next = 0;
    for (const MelodyNote &n : melody.notes) {
        const QByteArray syllable = n.sungOnNewSyllable ? syllables[next++].toLatin1() : "";
        timeline.melody.append({start + n.start, n.length, n.key, syllable});
    }
    // The marker sits where the pickup begins, ahead of the section's first syllable.
    // sectionStarts keeps the bar line, which is where drumTrack puts the crash.
    timeline.markers.append({start - melody.pickupTicks, section.marker.toLatin1()});
    timeline.sectionStarts.append(start);
    return melody.bars;
}

Timeline layOut(const DemoSong &song)
{
    Timeline timeline;
    timeline.barTicks = song.beatsPerBar * TicksPerQuarter;
    // Intro bars carry chords only; the first section begins after them, and a song without an
    // intro gets no Intro marker.
    int tick = appendChords(timeline, song.intro, 0, song.beatsPerBar) * timeline.barTicks;
    if (tick > 0)
        timeline.markers.append({0, "Intro"});
    for (const Section &section : song.sections) {
        try {
            tick += layOutSection(timeline, song, section, tick) * timeline.barTicks;
        } catch (const NotationError &e) {
            // A new error with the marker in front replaces the caught one, e.g. "Chorus: 8
            // syllables for 7 sung notes".
            fail(QStringLiteral("%1: %2").arg(section.marker, e.what()));
        }
    }
    timeline.endingStart = tick;
    timeline.end =
        tick + appendChords(timeline, song.ending, tick, song.beatsPerBar) * timeline.barTicks;
    // chordAt would step before the list's beginning if tick 0 had no chord.
    if (timeline.chords.isEmpty() || timeline.chords.first().start != 0)
        fail(QStringLiteral("the song needs a chord from its first bar"));
    return timeline;
}

// The chord's notes in the octave from `floor` up, lowest first.
QList<int> voicing(const Chord &chord, int floor)
{
    QList<int> keys;
    // The double modulo keeps each key in [floor, floor + 11] even when C++ % gives a negative
    // remainder. C major (root 0, intervals 0 4 7) with floor 55 gives 60, 64 and 55, which sort
    // to 55 60 64.
    for (int interval : chord.intervals)
        keys.append(floor + ((chord.root + interval - floor) % 12 + 12) % 12);
    std::sort(keys.begin(), keys.end());
    return keys;
}

int bassKey(const Chord &chord, bool fifth)
{
    const int pitchClass = (chord.root + (fifth ? 7 : 0)) % 12;
    // For G (root 7) the root gives 43; the fifth has pitch class 2 and gives 38, which lies below
    // the root in the same octave.
    return BassFloor + ((pitchClass - BassFloor) % 12 + 12) % 12;
}

void setUp(TrackEvents &track, const QByteArray &name, int channel, int program, int volume,
           int pan)
{
    // A negative program skips the program change, as the drum track does. Controllers 7, 10 and
    // 91 are MIDI volume, pan and reverb depth.
    track.trackName(0, name);
    if (program >= 0)
        track.programChange(0, channel, program);
    track.controlChange(0, channel, 7, volume);
    track.controlChange(0, channel, 10, pan);
    track.controlChange(0, channel, 91, channel == DrumChannel ? 24 : 40); // reverb
}

// Each chord of [from, from + length) held until the next change.
void holdChords(TrackEvents &track, const Timeline &timeline, int channel, int floor, int from,
                int length, int velocity)
{
    // The window is split at each chord change, so a chord sounds only while it holds. Called one
    // bar at a time, this also re-strikes an unchanged chord at every bar line.
    for (int t = from; t < from + length;) {
        const int end = std::min(timeline.nextChordChange(t), from + length);
        for (int key : voicing(timeline.chordAt(t), floor))
            track.note(t, end - t - Release, channel, key, velocity);
        t = end;
    }
}

// Writes the low `bytes` bytes, most significant first: 500000 in 3 bytes gives 07 A1 20.
QByteArray bigEndian(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

TrackEvents conductorTrack(const DemoSong &song, const Timeline &timeline)
{
    TrackEvents track;
    track.trackName(0, song.title.toLatin1());
    // SMF time signature: beatsPerBar over 2^2 (a quarter), then 24 MIDI clocks per click and 8
    // thirty-seconds per quarter.
    track.meta(0, 0x58, QByteArray(1, char(song.beatsPerBar)) + '\x02' + '\x18' + '\x08');
    // Key signature: sharps as a signed byte (negative for flats), then 0 for major.
    track.meta(0, 0x59, QByteArray(1, char(qint8(song.keySharps))) + '\0');
    // Microseconds per quarter note: 120 bpm gives 500000.
    track.meta(0, 0x51, bigEndian(quint32(60000000 / song.beatsPerMinute), 3));
    for (const auto &[tick, text] : timeline.markers)
        track.marker(tick, text);
    return track;
}

// The karaoke header lines and the syllables.
TrackEvents wordsTrack(const DemoSong &song, const Timeline &timeline)
{
    TrackEvents track;
    track.trackName(0, "Words");
    track.text(0, "@KMIDI KARAOKE FILE");
    track.text(0, "@V0100");
    for (const QString &line : song.information)
        track.text(0, "@I" + line.toLatin1());
    track.text(0, "@LENGL");
    track.text(0, "@T" + song.title.toLatin1());
    track.text(0, "@T" + song.author.toLatin1());
    for (const SungNote &note : timeline.melody) {
        // Slurred continuation notes carry no syllable and write no text event.
        if (!note.syllable.isEmpty())
            track.text(note.start, note.syllable);
    }
    return track;
}

// A chord symbol at every bar line, and wherever the chord changes within a bar.
TrackEvents chordsTrack(const Timeline &timeline)
{
    TrackEvents track;
    track.trackName(0, "Chords");
    // Advances only forward, so all the chords are visited once over the whole loop of bars.
    auto next = timeline.chords.begin();
    for (int bar = 0; bar < timeline.end; bar += timeline.barTicks) {
        // When no chord starts on this bar line, the chord still sounding is repeated here, so a
        // chord held for two bars shows at both bar lines.
        if (next == timeline.chords.end() || next->start != bar)
            track.text(bar, '[' + timeline.chordAt(bar).symbol.toLatin1() + ']');
        // Then come the chords that begin within this bar, including any that begins exactly on
        // the bar line.
        for (; next != timeline.chords.end() && next->start < bar + timeline.barTicks; ++next)
            track.text(next->start, '[' + next->chord.symbol.toLatin1() + ']');
    }
    return track;
}

TrackEvents melodyTrack(const DemoSong &song, const Timeline &timeline)
{
    TrackEvents track;
    setUp(track, "Melody", MelodyChannel, song.instruments.melody, 100, 64);
    const QList<SungNote> &notes = timeline.melody;
    for (qsizetype i = 0; i < notes.size(); ++i) {
        const SungNote &n = notes[i];
        int end = n.start + n.length;
        if (i + 1 < notes.size())
            end = std::min(end, notes[i + 1].start); // a pickup cuts the note before it
        // A 480-tick note followed at once by the next sounds for 480 - min(60, 40) = 440 ticks.
        const int gap = std::min(n.length / 8, 40);  // a little air between notes
        // Notes on a bar line are loudest, notes on other quarter beats softer, and off-beat notes
        // softest.
        const int velocity = n.start % timeline.barTicks == 0 ? 100
                             : n.start % TicksPerQuarter == 0 ? 92
                                                              : 86;
        // A note cut very short by a pickup still gets 30 ticks.
        track.note(n.start, std::max(end - gap - n.start, 30), MelodyChannel, n.key, velocity);
    }
    return track;
}

TrackEvents accompanimentTrack(const DemoSong &song, const Timeline &timeline,
                               const Grooves::Pattern &groove)
{
    TrackEvents track;
    setUp(track, "Accompaniment", AccompanimentChannel, song.instruments.accompaniment, 88, 44);
    for (int bar = 0; bar < timeline.endingStart; bar += timeline.barTicks) {
        // Held chords are re-struck at each bar line and split at changes inside the bar, as for
        // the pad.
        if (groove.heldChords) {
            holdChords(track, timeline, AccompanimentChannel, song.chordFloor, bar,
                       timeline.barTicks, AccompanimentVelocity);
            continue;
        }
        for (const Grooves::Hit &hit : groove.accompaniment) {
            const int t = bar + hit.at * TicksPerSixteenth;
            // A hit stops at the next chord change, so it never rings into the next harmony.
            const int length =
                std::min(hit.length * TicksPerSixteenth, timeline.nextChordChange(t) - t);
            const QList<int> keys = voicing(timeline.chordAt(t), song.chordFloor);
            if (hit.voice == Voice::Chord) {
                for (int key : keys)
                    track.note(t, length - Release, AccompanimentChannel, key, hit.velocity);
                continue;
            }
            const int index = int(hit.voice) - int(Voice::Arp0);
            // For a triad, Arp3 gives index 3, which is keys[0] + 12, the lowest note an octave
            // up. For a four-note chord, Arp3 is the top note.
            const int key = keys[index % keys.size()] + 12 * int(index / keys.size());
            track.note(t, length - Release, AccompanimentChannel, key, hit.velocity);
        }
    }
    holdChords(track, timeline, AccompanimentChannel, song.chordFloor, timeline.endingStart,
               timeline.end - timeline.endingStart, AccompanimentVelocity);
    return track;
}

TrackEvents bassTrack(const DemoSong &song, const Timeline &timeline,
                      const Grooves::Pattern &groove)
{
    TrackEvents track;
    setUp(track, "Bass", BassChannel, song.instruments.bass, 100, 64);
    QString lastChord;
    bool lastWasRoot = false;
    for (int bar = 0; bar < timeline.endingStart; bar += timeline.barTicks) {
        for (const Grooves::Hit &hit : groove.bass) {
            const int t = bar + hit.at * TicksPerSixteenth;
            const Chord &chord = timeline.chordAt(t);
            bool fifth = hit.voice == Voice::Fifth;
            if (hit.voice == Voice::RootOrFifth)
                fifth = chord.symbol == lastChord && lastWasRoot;
            // Where the chord has just changed the bass plays its root, not the fifth.
            if (chord.symbol != timeline.chordAt(std::max(t - TicksPerQuarter, 0)).symbol)
                fifth = false;
            lastChord = chord.symbol;
            lastWasRoot = !fifth;
            const int length =
                std::min(hit.length * TicksPerSixteenth, timeline.nextChordChange(t) - t);
            track.note(t, length - Release, BassChannel, bassKey(chord, fifth), hit.velocity);
        }
    }
    // The ending holds each chord's root until the next change, at a fixed velocity.
    for (int t = timeline.endingStart; t < timeline.end;) {
        const int end = std::min(timeline.nextChordChange(t), timeline.end);
        track.note(t, end - t - Release, BassChannel, bassKey(timeline.chordAt(t), false), 90);
        t = end;
    }
    return track;
}

TrackEvents padTrack(const DemoSong &song, const Timeline &timeline)
{
    TrackEvents track;
    setUp(track, "Pad", PadChannel, song.instruments.pad, 70, 84);
    // Unlike the groove tracks, the pad also plays through the intro and the ending.
    for (int bar = 0; bar < timeline.end; bar += timeline.barTicks)
        holdChords(track, timeline, PadChannel, song.chordFloor, bar, timeline.barTicks,
                   PadVelocity);
    return track;
}

TrackEvents drumTrack(const Timeline &timeline, const Grooves::Pattern &groove)
{
    constexpr int Kick = 36, Crash = 49, Length = 60;
    TrackEvents track;
    setUp(track, "Drums", DrumChannel, -1, 90, 64);
    for (int bar = 0; bar < timeline.endingStart; bar += timeline.barTicks) {
        for (const Grooves::DrumHit &hit : groove.drums)
            track.note(bar + hit.at * TicksPerSixteenth, Length, DrumChannel, hit.key,
                       hit.velocity);
    }
    // Every section's bar line gets a crash, including tick 0 when there is no intro.
    for (int start : timeline.sectionStarts)
        track.note(start, Length, DrumChannel, Crash, groove.crashVelocity);
    // An empty ending makes endingStart equal end, and then the closing crash and kick are left
    // out.
    if (timeline.end > timeline.endingStart) {
        track.note(timeline.endingStart, Length, DrumChannel, Crash, groove.crashVelocity);
        track.note(timeline.endingStart, Length, DrumChannel, Kick, groove.crashVelocity);
    }
    return track;
}

} // namespace

QByteArray karFile(const DemoSong &song)
{
    const Timeline timeline = layOut(song);
    const Grooves::Pattern &groove = Grooves::pattern(song.groove);
    // A 3-beat song with a 16-sixteenth groove would put hits past its bar lines.
    if (groove.barSixteenths * TicksPerSixteenth != timeline.barTicks)
        fail(QStringLiteral("the groove does not fit %1 beats a bar").arg(song.beatsPerBar));

    QList<TrackEvents> tracks = {
        conductorTrack(song, timeline),
        wordsTrack(song, timeline),
        chordsTrack(timeline),
        melodyTrack(song, timeline),
        bassTrack(song, timeline, groove),
        accompanimentTrack(song, timeline, groove),
    };
    if (song.instruments.pad >= 0)
        tracks.append(padTrack(song, timeline));
    // Drums come last, so their track number depends on whether the song has a pad.
    tracks.append(drumTrack(timeline, groove));

    SmfWriter file(1, TicksPerQuarter);
    for (const TrackEvents &track : tracks)
        track.writeTo(file.addTrack(), timeline.end);
    return file.toBytes();
}

} // namespace Arranger
