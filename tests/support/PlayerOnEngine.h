#pragma once

#include "core/Settings.h"
#include "platform/engine/MidiOutApi.h"
#include "playback/player/PlayerDevice.h"
#include "playback/player/SongPlayer.h"
#include "support/FakeTimerHost.h"

#include <QCoreApplication>

// A song player on the engine of the test (capture outputs, virtual clock): the engine's
// callbacks reach the player that was made last, which registered itself for them.
namespace PlayerOnEngine {

// Starts the engine in the settings' timing mode and opens the player's output on it.
inline void open(SongPlayer &player, const Settings &settings)
{
    mMidiOutInit(-1, 0, 0, settings.player.CallBack ? -1 : 0, settings.player.TimerAccuracy,
                 &registeredMidiEngineCallback);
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
