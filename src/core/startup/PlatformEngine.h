#pragma once

#include "core/EngineControl.h"

// The program's MIDI engine behind start-up and shut-down: mMidiOutInit and mMidiOutFinalize
// of the platform engine. The player's callback arrives on the user-interface thread.
class PlatformEngine : public EngineControl {
public:
    ~PlatformEngine() override;

    int mMidiOutInit(int resetFlag, int emulator, int realTime, int callBack, int timerAccuracy,
                     Callback callback) override;
    void mMidiOutFinalize() override;
};
