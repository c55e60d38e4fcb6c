#pragma once

#include <functional>

// What start-up and shut-down call in the MIDI engine: initialisation with the timing flags
// and the player's callback, and the final release. The program wires the real engine;
// tests install a recording fake.
class EngineControl {
public:
    using Callback = std::function<void(long eventIndex)>;

    virtual ~EngineControl() = default;

    // Returns 0 when the engine cannot work. Flags are -1 (true) or 0 (false).
    virtual int mMidiOutInit(int resetFlag, int emulator, int realTime, int callBack,
                             int timerAccuracy, Callback callback) = 0;
    // Stops the engine and releases its resources.
    virtual void mMidiOutFinalize() = 0;
};
