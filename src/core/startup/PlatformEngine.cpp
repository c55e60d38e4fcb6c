/*
 * Forwards start-up and shut-down of the MIDI output engine to the platform functions, passing the
 * registered callback receiver along at start-up.
 */
#include "core/startup/PlatformEngine.h"

#include "platform/engine/MidiOutApi.h"

int PlatformEngine::mMidiOutInit(int resetFlag, int emulator, int realTime, int callBack,
                                 int timerAccuracy)
{
    return ::mMidiOutInit(resetFlag, emulator, realTime, callBack, timerAccuracy,
                          &registeredMidiEngineCallback);
}

void PlatformEngine::mMidiOutFinalize()
{
    ::mMidiOutFinalize();
}
