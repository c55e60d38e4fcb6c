#include "playback/player/PlayerTimers.h"

namespace {
// The handler may be set after the timers exist; an empty one does nothing.
std::function<void()> safe(std::function<void()> handler)
{
    return [handler = std::move(handler)] {
        if (handler)
            handler();
    };
}
} // namespace

PlayerTimers::PlayerTimers(TimerHost &host, const Handlers &h)
    : timerStartPlay(host.createTimer(true, safe(h.timerStartPlay))),
      TimerOut(host.createTimer(true, safe(h.TimerOut))),
      TimerGoPlay(host.createTimer(true, safe(h.TimerGoPlay))),
      Timer1(host.createTimer(false, safe(h.Timer1))),
      Timer2(host.createTimer(false, safe(h.Timer2))),
      Timer3(host.createTimer(true, safe(h.Timer3))),
      TimerMarker(host.createTimer(true, safe(h.TimerMarker)))
{
}
