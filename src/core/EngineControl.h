#pragma once

// What start-up and shut-down call in the MIDI engine: initialisation with the timing flags,
// and the final release. The player registers its callback with the engine itself. The program
// wires the real engine; tests install a recording fake.
class EngineControl {
public:
    virtual ~EngineControl() = default;

    // Returns 0 when the engine cannot work. Flags are -1 (true) or 0 (false).
    virtual int mMidiOutInit(int resetFlag, int emulator, int realTime, int callBack,
                             int timerAccuracy) = 0;
    // Stops the engine and releases its resources.
    virtual void mMidiOutFinalize() = 0;
};
