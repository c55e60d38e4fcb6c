#pragma once

#include "core/Settings.h"
#include "platform/engine/MidiOutApi.h"
#include "playback/player/PlayerDevice.h"
#include "playback/player/frmPlay.h"
#include "support/FakeTimerHost.h"

#include <QCoreApplication>

#include <cstdint>

// A player window on the engine of the test (capture outputs, virtual clock): the engine's
// callbacks reach the player that opened last.
namespace PlayerOnEngine {

inline frmPlay *&current()
{
    static frmPlay *player = nullptr;
    return player;
}

inline void callback(std::int32_t value)
{
    if (current())
        current()->MidiEngineCallback(value);
}

// Starts the engine in the settings' timing mode and opens the player's output on it.
inline void open(frmPlay &player, const Settings &settings)
{
    current() = &player;
    mMidiOutInit(-1, 0, 0, settings.CallBack ? -1 : 0, settings.TimerAccuracy, &callback);
    player.InitResetSysex();
    player.device().MidiOutDevice = -1;
    player.device().OpenMidiOutDevice();
}

// Moves the timers on to `untilMs` a millisecond at a time, letting the engine's callbacks in.
inline void runUntil(FakeTimerHost &timers, qint64 untilMs)
{
    QCoreApplication::processEvents();
    while (timers.nowMs() < untilMs) {
        timers.runUntil(timers.nowMs() + 1);
        QCoreApplication::processEvents();
    }
}

} // namespace PlayerOnEngine
