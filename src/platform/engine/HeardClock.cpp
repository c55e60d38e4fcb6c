/*
 * Gives the time of what is heard: the engine's clock less the installed engine's sound delay.
 */
#include "platform/engine/HeardClock.h"

#include "platform/engine/MidiOutApi.h"

ClockMicros HeardClock::now() const
{
    return m_clock.now() - mMidiOutSoundDelay();
}
