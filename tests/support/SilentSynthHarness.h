/*
 * Builds a timed MIDI engine over a virtual clock and output devices set to use the TimGM6mb sound
 * font and a path that does not exist. Construction installs the engine globally and clears the
 * callback log. Destruction finalizes and uninstalls it, then runs pending events.
 */
#pragma once

#include "platform/engine/MidiOutApi.h"
#include "platform/queue/TimedMidiEngine.h"
#include "platform/queue/VirtualClock.h"
#include "platform/sound/FluidSynthOutput.h"
#include "platform/sound/SystemOutputDevices.h"
#include "support/EngineHarness.h"

#include <QCoreApplication>

#include <string>

inline const char *const TimGM6mb = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// The built-in synthesizer on a virtual clock, with no audio driver to open (as in CI).
struct SilentSynthHarness {
    SilentSynthHarness()
        : devices(SystemOutputDevices::Options{
              {}, [] { return std::string(TimGM6mb); }, {}, "/nonexistent/seq", true})
    {
        installMidiEngine(&engine);
        CallbackLog::clear();
    }
    ~SilentSynthHarness()
    {
        engine.finalize();
        installMidiEngine(nullptr);
        QCoreApplication::processEvents();
    }
    // The reference dynamic_cast throws std::bad_cast when the engine's output is not a
    // FluidSynthOutput.
    FluidSynthOutput &synth() { return dynamic_cast<FluidSynthOutput &>(*engine.output()); }

    VirtualClock clock;
    SystemOutputDevices devices;
    TimedMidiEngine engine{clock, devices};
};
