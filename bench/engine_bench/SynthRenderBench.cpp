// The built-in synthesizer's offline render at 44.1 kHz: where a note due at 500 ms begins
// (the goal: within one audio period after frame 22050), and how fast rendering runs.
#include "platform/engine/MidiOutApi.h"
#include "platform/queue/TimedMidiEngine.h"
#include "platform/queue/VirtualClock.h"
#include "platform/sound/FluidSynthOutput.h"
#include "platform/sound/SystemOutputDevices.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

namespace {
// The virtual clock, advanced in a loop, drives the engine, so rendering is not tied to wall time,
// and the rendered left channel is kept for inspection.
void SynthNoteOnset(benchmark::State &state)
{
    for (auto _ : state) {
        VirtualClock clock;
        SystemOutputDevices::Options options;
        options.soundFontSetting = [] { return std::string(); };
        options.audioDrivers = {};
        options.sequencerDevice = "/nonexistent/seq";
        options.keepRendered = true;
        SystemOutputDevices devices(options);
        TimedMidiEngine engine(clock, devices);
        engine.init(true, {}, nullptr);
        // A zero from open is taken as no SoundFont found, and the benchmark stops.
        if (engine.open(-1) == 0) {
            state.SkipWithError("no SoundFont found");
            return;
        }
        auto &synth = dynamic_cast<FluidSynthOutput &>(*engine.output());
        OutputEvent program{0, 0, 0xC0, 0, 0, 0, 0};
        OutputEvent note{500, 0, 0x90, 60, 110, 0, 0};
        engine.queue(program);
        engine.queue(note);
        engine.start(0, false, 0, 0);

        QElapsedTimer timer;
        timer.start();
        // Advancing 10 ms at a time up to 10,000 ms renders about 10 s of sound, and the timer
        // measures how long that takes.
        for (int ms = 10; ms <= 10000; ms += 10)
            clock.advanceToMs(ms);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;

        const std::vector<float> left = synth.renderedLeft();
        long first = -1;
        // The first sample whose magnitude exceeds 1e-6 marks the onset; first stays -1 if the
        // whole render is silent.
        for (std::size_t i = 0; i < left.size(); ++i) {
            if (std::fabs(left[i]) > 1e-6f) {
                first = long(i);
                break;
            }
        }
        state.counters["onset_frame"] = double(first);
        // 500 ms at 44,100 Hz is frame 22050, so an onset at frame 22562 gives 512 here, within
        // one 512-frame period.
        state.counters["after_due"] = double(first - 22050);
        state.counters["period"] = synth.periodSize();
        // Rendered seconds over elapsed seconds: 10 s rendered in 0.05 s gives 200x.
        state.counters["x_realtime"] = double(left.size()) / 44100.0 / seconds;
        std::printf("note due at 500 ms begins at frame %ld (%ld after 22050; period %d); "
                    "%.1f s rendered %.0fx faster than real time\n",
                    first, first - 22050, synth.periodSize(), double(left.size()) / 44100.0,
                    double(left.size()) / 44100.0 / seconds);
        engine.finalize();
    }
}
} // namespace

BENCHMARK(SynthNoteOnset)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
