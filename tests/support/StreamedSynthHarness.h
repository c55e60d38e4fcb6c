#pragma once

#include "platform/engine/FluidSynthOutput.h"
#include "platform/engine/MidiOutApi.h"
#include "platform/engine/SystemOutputDevices.h"
#include "platform/engine/TimedMidiEngine.h"
#include "platform/engine/VirtualClock.h"
#include "support/ScriptedAudioStreams.h"
#include "support/SilentSynthHarness.h"

#include <QCoreApplication>

// The built-in synthesizer on scripted audio streams (a sound server's stream that starts
// slowly or stalls) on a virtual clock, installed behind the mMidiOut* calls.
struct StreamedSynthHarness {
    explicit StreamedSynthHarness(ScriptedAudioStreams::Script script)
        : streams(clock, script), devices(optionsOf(streams))
    {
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
