#pragma once

#include "platform/engine/MidiOutApi.h"
#include "platform/queue/TimedMidiEngine.h"
#include "platform/queue/VirtualClock.h"
#include "platform/sound/FluidSynthOutput.h"
#include "platform/sound/SystemOutputDevices.h"
#include "support/ScriptedAudioStreams.h"
#include "support/SilentSynthHarness.h"
#include "support/TimedPostLog.h"

#include <QCoreApplication>

// The built-in synthesizer on scripted audio streams (a sound server's stream that starts
// slowly or stalls) on a virtual clock, installed behind the mMidiOut* calls; the engine runs
// with callback timing, and what it hands to the program is logged in `posts`.
struct StreamedSynthHarness {
    explicit StreamedSynthHarness(ScriptedAudioStreams::Script script)
        : streams(clock, script), devices(optionsOf(streams))
    {
        MidiEngine::Settings settings;
        settings.callbackTiming = true;
        engine.init(true, settings, posts.sink(clock));
        installMidiEngine(&engine);
    }
    ~StreamedSynthHarness()
    {
        engine.finalize();
        installMidiEngine(nullptr);
        QCoreApplication::processEvents();
    }
    FluidSynthOutput &synth() { return dynamic_cast<FluidSynthOutput &>(*engine.output()); }

    VirtualClock clock;
    TimedPostLog posts; // outlives the engine, which writes to it
    ScriptedAudioStreams streams;
    SystemOutputDevices devices;
    TimedMidiEngine engine{clock, devices};

private:
    static SystemOutputDevices::Options optionsOf(ScriptedAudioStreams &streams)
    {
        SystemOutputDevices::Options options;
        options.soundFontSetting = [] { return std::string(TimGM6mb); };
        options.audioDrivers = {"scripted"};
        options.sequencerDevice = "/nonexistent/seq";
        options.openStream = streams.opener();
        return options;
    }
};
