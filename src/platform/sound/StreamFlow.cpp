#include "platform/sound/StreamFlow.h"

#include "platform/sound/SynthRenderer.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Of the distance between where the frames are heard and where the sound clock stands, the part
// made good over a period, and the part learnt into the pace a period: a loop critically damped,
// settled within about forty periods (a quarter of a second), smooth across the bursts in which
// a server asks.
constexpr double PhaseGain = 0.05;
constexpr double PaceGain = PhaseGain * PhaseGain / 4;
// Sinks run within a few percent of the clock.
constexpr double SlowestPace = 0.95;
constexpr double FastestPace = 1.05;
// A distance beyond this is no drift but a jump (a stream that could not tell of its burst):
// the sound time meets the frames at once.
constexpr ClockMicros JumpUs = 50'000;
// The lead a block asks for gives way to the smaller ones that follow by this part a period.
constexpr ClockMicros LeadEasing = 64;
} // namespace

StreamFlow::StreamFlow(SoundClock &sound, int sampleRate, int periodSize)
    : m_sound(sound), m_rate(sampleRate),
      m_period(ClockMicros(periodSize) * 1'000'000 / std::max(sampleRate, 1))
{
    restart();
}

void StreamFlow::restart()
{
    m_calls.fill(NoDeadline);
    m_leadIn = true;
    m_firstLeadIn = true;
}

ClockMicros StreamFlow::durationOf(std::int64_t frames) const
{
    return ClockMicros(frames * 1'000'000 / m_rate);
}

ClockMicros StreamFlow::anchorFor(std::int64_t frame, ClockMicros time) const
{
    // Rounded so that the frame is the first one at that time: what is due then waits for it.
    return time - (frame * 1'000'000 + m_rate - 1) / m_rate;
}

void StreamFlow::place(SynthRenderer &renderer, std::int64_t firstFrame, int frames,
                       ClockMicros now, ClockMicros latency, ClockMicros horizon)
{
    // A stream that cannot tell holds at least its two periods.
    const ClockMicros heardAt = now + (latency >= 0 ? latency : 2 * m_period);
    const ClockMicros blockUs = durationOf(frames);
    // A message must be there when the stream asks for the block that holds its frame, and the
    // stream may ask a little early: two periods to spare.
    const ClockMicros spare = blockUs + 2 * m_period;
    m_lead = std::max(heardAt - now + spare, m_lead - m_lead * blockUs / (LeadEasing * m_period));
    const bool steady = calledSteadily(now);

    if (m_leadIn) {
        // Its lead-in is heard while the song holds, also when the song went on without its
        // sound until now: a song moving on meanwhile would stretch what sounds. One hold, no
        // longer than the longest, for a stream that never asks steadily.
        if (m_firstLeadIn)
            m_sound.holdFrom(now);
        m_firstLeadIn = false;
        const ClockMicros resume = m_sound.soundAt(now);
        if (!steady) {
            // Lead-in: the block ends where the song's sound will go on.
            renderer.setAnchor(anchorFor(firstFrame + frames, resume));
            holdAtHorizon(renderer, firstFrame, frames, horizon);
            return;
        }
        // It asks steadily: the song's sound goes on with this block, heard at heardAt.
        renderer.setAnchor(anchorFor(firstFrame, resume));
        m_leadIn = false;
        holdAtHorizon(renderer, firstFrame, frames, horizon);
        meet(renderer.timeOfFrame(firstFrame), heardAt, now, spare);
        return;
    }
    const SoundClock::State s = m_sound.state();
    const bool cameBackLate = s.heldFrom != NoDeadline && now >= std::max(s.heldFrom, s.at);
    if (cameBackLate) {
        // Its frames go on where they stopped, the song's time having held meanwhile. Beyond
        // the longest hold the song went on without its sound, and as much of it is skipped.
        const ClockMicros wentOn =
            m_sound.soundAt(now) - m_sound.soundAt(std::max(s.heldFrom, s.at));
        if (wentOn > 0)
            renderer.setAnchor(renderer.anchor() + wentOn);
    }
    if (holdAtHorizon(renderer, firstFrame, frames, horizon) || cameBackLate)
        meet(renderer.timeOfFrame(firstFrame), heardAt, now, spare);
    else
        follow(renderer.timeOfFrame(firstFrame), heardAt, now, blockUs, spare);
}

bool StreamFlow::holdAtHorizon(SynthRenderer &renderer, std::int64_t firstFrame, int frames,
                               ClockMicros horizon) const
{
    const ClockMicros start = renderer.timeOfFrame(firstFrame);
    const ClockMicros end = renderer.timeOfFrame(firstFrame + frames);
    if (horizon == NoDeadline || end <= horizon)
        return false;
    // The engine's thread ran late: the block ends at the horizon (where it starts, when the
    // horizon lies before it), so the song holds as long as the rest of the block sounds on.
    renderer.setAnchor(renderer.anchor() - (end - std::max(horizon, start)));
    return true;
}

void StreamFlow::meet(ClockMicros frameTime, ClockMicros heardAt, ClockMicros now,
                      ClockMicros spare)
{
    const ClockMicros soundNow = m_sound.soundAt(now);
    const ClockMicros toGo = frameTime - soundNow;
    const ClockMicros left = heardAt - now;
    if (toGo < 0) {
        // The sound clock is ahead of the frames: it stands until they reach it.
        const ClockMicros at = heardAt + ClockMicros(double(-toGo) / m_pace);
        m_sound.follow(at, soundNow, m_pace, at + spare);
    } else if (double(toGo) <= double(left) * m_pace) {
        m_sound.follow(heardAt - ClockMicros(double(toGo) / m_pace), soundNow, m_pace,
                       heardAt + spare);
    } else {
        m_sound.follow(now, frameTime - ClockMicros(double(left) * m_pace), m_pace,
                       heardAt + spare);
    }
}

void StreamFlow::follow(ClockMicros frameTime, ClockMicros heardAt, ClockMicros now,
                        ClockMicros blockUs, ClockMicros spare)
{
    const SoundClock::State s = m_sound.state();
    const ClockMicros from = std::max(now, s.at);
    // Where the sound clock, at its pace, stands as this block's first frame is heard.
    const ClockMicros soundFrom = m_sound.soundAt(from);
    const ClockMicros expected =
        soundFrom + ClockMicros(double(std::max<ClockMicros>(heardAt - from, 0)) * s.rate);
    const ClockMicros error = frameTime - expected;
    if (std::llabs(error) > JumpUs) {
        meet(frameTime, heardAt, now, spare);
        return;
    }
    // Servers ask for blocks of any length, a few frames too: each counts for its length.
    const double perPeriod = double(error) / double(m_period);
    const double weight = double(blockUs) / double(m_period);
    m_pace = std::clamp(m_pace + PaceGain * perPeriod * weight, SlowestPace, FastestPace);
    m_sound.follow(from, soundFrom, m_pace + PhaseGain * perPeriod, heardAt + spare);
}

bool StreamFlow::calledSteadily(ClockMicros now)
{
    // A block later than this after the one before is a stall: streams ask in bursts.
    const ClockMicros tolerance = 4 * m_period;
    std::rotate(m_calls.begin(), m_calls.begin() + 1, m_calls.end());
    m_calls.back() = now;
    if (m_calls.front() == NoDeadline)
        return false;
    for (std::size_t i = 1; i < m_calls.size(); ++i) {
        if (m_calls[i] - m_calls[i - 1] > tolerance)
            return false;
    }
    // Together not faster than half real time: a stream that fills its server's buffer asks
    // in a burst.
    return m_calls.back() - m_calls.front() >= ClockMicros(m_calls.size() - 1) * m_period / 2;
}
