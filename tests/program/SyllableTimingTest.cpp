// Each syllable of a karaoke song lights when its note is heard: the program as main() assembles
// it, on the built-in synthesizer and a stand-in sound server's stream on a virtual clock, plays
// a song of organ notes 0.6 s apart with a syllable each. The moment the lyrics window paints a
// syllable in the sung colour is compared with the moment the stream takes the first frame of
// its note: on a steady stream, on streams 1% slower and faster than the clock (a sound card's
// clock runs its own pace), on a stream that opens after a quiet moment and answers late, and
// with the engine's callbacks timing the lyrics.

#include "ProgramOnStreams.h"

#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SongRequest.h"
#include "lyrics/LyricsWindowServices.h"
#include "playback/player/SongPlayer.h"
#include "support/SyllablePaints.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int Syllables = 24; // three lines of eight
// A note's body, above its reverberation (about -34 dBFS).
constexpr float NoteBody = 0.02f;

struct Case {
    const char *road;
    ScriptedAudioStreams::Script script;
    int quietBeforeMs = 500; // from the program's start to the song's
    bool callbackTiming = false;
};

} // namespace

// Every syllable is painted lit within 30 ms of the moment its note's first frame is taken by
// the stream, and at one steady offset to it (all within 10 ms) over the whole song: the first
// syllable of the song, the first of each row and every one after.
TEST(SyllableTiming, EachSyllableLightsWhenItsNoteIsHeard)
{
    ScriptedAudioStreams::Script slow;
    slow.speed = 0.99;
    ScriptedAudioStreams::Script fast;
    fast.speed = 1.01;
    ScriptedAudioStreams::Script late;
    late.firstWriteStallUs = 300'000;
    const Case cases[] = {
        {"a steady stream", {}},
        {"a stream 1% slower than the clock", slow},
        {"a stream 1% faster than the clock", fast},
        {"a stream that opens after a quiet moment and answers late", late, 6000},
        {"the engine's callbacks timing the lyrics", {}, 500, true},
    };
    const KaraokeSong song = organSyllables(Syllables);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.road);
        ProgramOnStreams rig(c.script);
        // Each step of the window's thread takes a millisecond, as on a real event loop: what a
        // timer arms counts from the end of its step.
        rig.timers.setCallbackCostMs(1);
        rig.start(c.callbackTiming ? "CallBack=-1" : "");
        const QString path = rig.home.writeFile("songs/organ.kar", song.toBytes());
        auto *lyrics = dynamic_cast<LyricsWindowServices *>(neighbours().lyrics);
        ASSERT_TRUE(lyrics && lyrics->renderer().KaraokeForm());
        SyllablePaints lit(lyrics->renderer(), [&] { return rig.synth.clock.now(); });
        rig.runFor(c.quietBeforeMs);
        if (c.quietBeforeMs > 2000)
            ASSERT_TRUE(rig.synth.synth().pausedWhenIdle()) << "the stream closed for quiet";

        rig.program->player().PlaySong(SongRequest::ofFile(path, SongRequest::Origin::Library));
        rig.runFor(song.lengthMs + 2000);

        const std::vector<ScriptedAudioStreams::Sound> notes =
            rig.synth.streams.sounds(NoteBody, 100);
        ASSERT_EQ(int(notes.size()), Syllables);
        std::vector<double> offsets;
        for (int k = 0; k < Syllables; ++k) {
            SCOPED_TRACE(k);
            const ClockMicros painted = lit.paintedAt(k);
            ASSERT_NE(painted, NoDeadline) << "syllable " << k << " never painted lit";
            const ClockMicros heard = rig.synth.streams.askedAtFrame(notes[std::size_t(k)].first);
            offsets.push_back(double(painted - heard) / 1000.0);
            EXPECT_NEAR(offsets.back(), 0, 30)
                << "syllable " << k << (lit.firstOfRow(k) ? ", the first of its row" : "");
        }
        const auto [lowest, highest] = std::minmax_element(offsets.begin(), offsets.end());
        EXPECT_LE(*highest - *lowest, 10) << "from " << *lowest << " to " << *highest << " ms";
    }
}
