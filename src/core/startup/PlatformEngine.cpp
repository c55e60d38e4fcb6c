#include "core/startup/PlatformEngine.h"

#include "platform/engine/MidiOutApi.h"

#include <utility>

namespace {

// The engine takes a plain procedure; it forwards to the callback start-up gave.
EngineControl::Callback g_callback;

void forwardCallback(std::int32_t value)
{
    if (g_callback)
        g_callback(value);
}

} // namespace

PlatformEngine::~PlatformEngine()
{
    g_callback = nullptr;
}

int PlatformEngine::mMidiOutInit(int resetFlag, int emulator, int realTime, int callBack,
                                 int timerAccuracy, Callback callback)
{
    g_callback = std::move(callback);
    return ::mMidiOutInit(resetFlag, emulator, realTime, callBack, timerAccuracy, &forwardCallback);
}

void PlatformEngine::mMidiOutFinalize()
{
    ::mMidiOutFinalize();
}
