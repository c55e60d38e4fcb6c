#pragma once

#include "core/EngineControl.h"

// The program's MIDI engine behind start-up and shut-down: mMidiOutInit and mMidiOutFinalize
// of the platform engine. The callback values go to the receiver the player registered with
// the engine, on the user-interface thread.
class PlatformEngine : public EngineControl {
public:
    int mMidiOutInit(int resetFlag, int emulator, int realTime, int callBack,
                     int timerAccuracy) override;
    void mMidiOutFinalize() override;
};
