// Parse time of our MIDI file reader against libsmf on the same bytes, from memory: a large
// 16-track file of about 500,000 events and a typical karaoke file of about 2,000 lyric events.
#include "platform/midifile/SmfReader.h"
#include "support/SmfWriter.h"

#include <benchmark/benchmark.h>
#include <smf.h>

#include <glib.h>

namespace {

// 16 tracks; each one a program and volume, then notes with a controller every 16 notes.
// Track 1 also changes tempo every bar. About 500,000 events in all.
QByteArray largeSong()
{
    SmfWriter song(1, 480);
    song.setRunningStatus(true);
    song.addTrack().timeSignature(0, 4, 4).tempo(0, 500000);
    for (int bar = 1; bar < 1000; ++bar)
        song.track(0).tempo(1920, 400000 + 2000 * (bar % 50));
    for (int t = 1; t < 16; ++t) {
        const int channel = t == 9 ? 10 : t;
        SmfTrack &track = song.addTrack().trackName(0, "Part").programChange(0, channel, t * 5);
        track.controlChange(0, channel, 7, 100);
        for (int n = 0; n < 16300; ++n) {
            const int key = 36 + (n * 7 + t) % 48;
            track.noteOn(n % 4 == 0 ? 0 : 10, channel, key, 64 + n % 60).noteOff(110, channel, key);
            if (n % 16 == 0)
                track.controlChange(0, channel, 11, n % 128);
        }
    }
    return song.toBytes();
}

// A karaoke song: header texts and 2,000 syllables on the words track, a melody and seven
// accompaniment tracks.
QByteArray karaokeSong()
{
    SmfWriter song(1, 480);
    song.setRunningStatus(true);
    song.addTrack().timeSignature(0, 4, 4).tempo(0, 545454).trackName(0, "Song - Author");
    SmfTrack &words = song.addTrack()
                          .text(0, "@KMIDI KARAOKE FILE")
                          .text(0, "@V0100")
                          .text(0, "@TSong title")
                          .text(0, "@TAuthor");
    for (int s = 0; s < 2000; ++s)
        words.text(240, s % 8 == 0 ? "/Syl" : "la ");
    for (int t = 0; t < 8; ++t) {
        SmfTrack &track = song.addTrack().programChange(0, t, t * 9).controlChange(0, t, 7, 90);
        for (int n = 0; n < 1000; ++n)
            track.noteOn(n == 0 ? 0 : 240, t, 48 + (n * 5 + t) % 36, 90)
                .noteOff(240, t, 48 + (n * 5 + t) % 36);
    }
    return song.toBytes();
}

const QByteArray &bytesOf(int which)
{
    static const QByteArray large = largeSong();
    static const QByteArray karaoke = karaokeSong();
    return which == 0 ? large : karaoke;
}

void ParseZelvio(benchmark::State &state)
{
    const QByteArray &bytes = bytesOf(int(state.range(0)));
    size_t events = 0;
    for (auto _ : state) {
        const SmfSong song = SmfReader::read(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                             size_t(bytes.size()));
        events = song.messages.size();
        benchmark::DoNotOptimize(song.messages.data());
    }
    state.counters["events"] = double(events);
    state.counters["bytes"] = double(bytes.size());
}

void ParseLibsmf(benchmark::State &state)
{
    const QByteArray &bytes = bytesOf(int(state.range(0)));
    g_log_set_handler(
        "libsmf", GLogLevelFlags(G_LOG_LEVEL_MASK), [](auto...) {}, nullptr);
    size_t events = 0;
    for (auto _ : state) {
        smf_t *smf = smf_load_from_memory(bytes.constData(), int(bytes.size()));
        if (smf == nullptr) {
            state.SkipWithError("libsmf could not read the file");
            return;
        }
        events = 0;
        for (int t = 1; t <= smf->number_of_tracks; ++t)
            events += size_t(smf_get_track_by_number(smf, t)->number_of_events);
        smf_delete(smf);
    }
    state.counters["events"] = double(events);
}

// Argument 0: the large file; 1: the karaoke file. The median of the repetitions is the figure.
BENCHMARK(ParseZelvio)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(ParseLibsmf)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

} // namespace
