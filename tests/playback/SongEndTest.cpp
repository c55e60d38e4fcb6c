#include "support/PlayerHarness.h"
#include "support/SmfWriter.h"

#include <gtest/gtest.h>

#include <optional>

// Songs as published files end: with a credit line, a marker or a lyric at the tick of the
// last note off, or with no note at all. Each must sound and end at its length.
namespace {

constexpr int Division = 96; // no tempo event: 120 beats a minute, a beat 500 ms
constexpr int NoteKey = 67;
constexpr int NoteCount = 8;
constexpr int SongLengthMs = NoteCount * 500;

enum class Ending { Nothing, Text, Marker, Lyric };

void addEnding(SmfTrack &track, quint32 delta, Ending ending)
{
    switch (ending) {
    case Ending::Nothing:
        break;
    case Ending::Text:
        track.text(delta, "Thank you!");
        break;
    case Ending::Marker:
        track.marker(delta, "End");
        break;
    case Ending::Lyric:
        track.lyric(delta, "Thank you!");
        break;
    }
}

// Eight notes of one key, each a beat long, on program 79. Returns the delta from the last
// event written to the last note off.
quint32 addNotes(SmfTrack &track, bool withNotes)
{
    track.programChange(0, 0, 79);
    if (!withNotes)
        return Division * NoteCount;
    for (int n = 0; n < NoteCount; ++n)
        track.noteOn(0, 0, NoteKey, 100).noteOff(Division, 0, NoteKey);
    return 0;
}

struct Case {
    const char *name;
    int format;
    bool notes;
    Ending ending;
};

QByteArray songOf(const Case &c)
{
    SmfWriter smf(c.format, Division);
    SmfTrack &notes = smf.addTrack();
    const quint32 toLastNoteOff = addNotes(notes, c.notes);
    if (c.format == 0) {
        addEnding(notes, toLastNoteOff, c.ending);
        return smf.toBytes();
    }
    // Format 1: the words on their own track, ending at the tick of the last note off.
    SmfTrack &words = smf.addTrack();
    words.lyric(0, "La ").lyric(Division * 4, "la ");
    addEnding(words, Division * (NoteCount - 4), c.ending);
    return smf.toBytes();
}

} // namespace

TEST(SongEnd, EverySongSoundsAndEndsAtItsLengthWhateverItsLastEvent)
{
    const Case cases[] = {
        {"notes alone", 0, true, Ending::Nothing},
        {"a credit text at the end", 0, true, Ending::Text},
        {"a marker at the end", 0, true, Ending::Marker},
        {"a lyric at the end", 0, true, Ending::Lyric},
        {"format 1, a text at the end of the words' track", 1, true, Ending::Text},
        {"format 1, a marker at the end of the words' track", 1, true, Ending::Marker},
        {"a text at the end and no note at all", 0, false, Ending::Text},
    };
    for (const bool callbackTiming : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (callbackTiming ? ", callback timing" : ""));
            PlayerHarness h(callbackTiming);
            const qint64 requested = h.now();
            h.play(h.writeSong("credits.mid", songOf(c)));
            std::optional<qint64> endedAt;
            bool played = false;
            while (h.now() < requested + 4 * SongLengthMs && !endedAt) {
                h.runFor(1);
                played = played || sharedState().player.Playing;
                if (played && sharedState().player.CurrentFileType == 0)
                    endedAt = h.now();
            }
            EXPECT_EQ(h.notesOut().size(), c.notes ? NoteCount : 0);
            if (!endedAt) {
                ADD_FAILURE() << "still playing after " << 4 * SongLengthMs << " ms";
                continue;
            }
            const qint64 took = *endedAt - requested;
            // The lead-in before the first note is cut short; the song lasts its notes.
            EXPECT_GE(took, SongLengthMs - 500);
            EXPECT_LE(took, SongLengthMs + 500);
        }
    }
}
