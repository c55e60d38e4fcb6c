#include "platform/engine/FluidSynthOutput.h"

#include "platform/engine/SynthAudioTap.h"
#include "platform/engine/TimedMidiEngine.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace {
// Frames rendered at most per step of silent mode, and its pace when nothing waits.
constexpr int SilentChunk = 4096;
constexpr int SilentBlock = 1024;
// How often the stream thread looks whether the synthesizer has gone quiet, us.
constexpr ClockMicros IdleCheckUs = 250'000;
// How often a stream that would not open is tried again while something plays, us.
constexpr ClockMicros ReopenEveryUs = 2'000'000;
// The audio thread's real-time priority: below the engine's scheduler, which feeds it.
constexpr int AudioPriority = TimedMidiEngine::SchedulerPriority - 10;
// Samples at or below this level (half a step of 16-bit sound) are silence.
constexpr float SilenceLevel = 1.0f / 65536;

bool sounds(const float *samples, int count)
{
    return std::any_of(samples, samples + count,
                       [](float v) { return std::fabs(v) > SilenceLevel; });
}
} // namespace

FluidSynthOutput::FluidSynthOutput(SoundClock &sound, Options options)
    : m_sound(sound), m_clock(sound.clock()), m_options(std::move(options))
{
    if (!m_options.openStream)
        m_options.openStream = openLibraryAudioStream;
}

FluidSynthOutput::~FluidSynthOutput()
{
    close();
}

bool FluidSynthOutput::open()
{
    close();
    auto renderer = std::make_unique<SynthRenderer>(m_options.sampleRate);
    if (!renderer->valid() || !renderer->loadSoundFont(m_options.soundFont))
        return false;
    m_renderer = std::move(renderer);
    m_framesDone = 0;
    m_horizon = NoDeadline;
    m_lastActivity = m_clock.now();
    m_lastSound = m_lastActivity.load();
    m_pausedIdle = false;

    fluid_settings_t *settings = m_renderer->settings();
    fluid_settings_setint(settings, "audio.period-size", m_options.periodSize);
    fluid_settings_setint(settings, "audio.periods", 2);
    fluid_settings_setint(settings, "audio.realtime-prio", wantedAudioPriority());
    for (const std::string &name : m_options.audioDrivers) {
        m_driverName = name;
        m_stream = openStream();
        if (m_stream) {
            m_silent = false;
            if (startThread(&FluidSynthOutput::streamLoop))
                return true;
            closeStream();
            m_renderer.reset();
            return false;
        }
    }

    // No audio device: render on the engine's clock, without sound.
    m_silent = true;
    m_renderer->setAnchor(m_sound.now());
    if (!startThread(&FluidSynthOutput::silentLoop)) {
        m_renderer.reset();
        return false;
    }
    return true;
}

bool FluidSynthOutput::startThread(void (FluidSynthOutput::*loop)())
{
    m_quit = false;
    m_clock.attach(m_wake);
    try {
        m_thread = std::thread([this, loop] { (this->*loop)(); });
    } catch (const std::system_error &) {
        m_clock.detach(m_wake);
        return false;
    }
    return true;
}

int FluidSynthOutput::wantedAudioPriority() const
{
    return m_realTime.load() ? AudioPriority : 0;
}

int FluidSynthOutput::audioPriority() const
{
    int priority = 0;
    if (m_renderer)
        fluid_settings_getint(m_renderer->settings(), "audio.realtime-prio", &priority);
    return priority;
}

void FluidSynthOutput::setRealTime(bool on)
{
    if (m_realTime.exchange(on) == on || !m_renderer)
        return;
    fluid_settings_setint(m_renderer->settings(), "audio.realtime-prio", wantedAudioPriority());
    if (m_silent || !m_thread.joinable())
        return;
    std::lock_guard lock(m_mutex);
    m_clock.wake(m_wake);
}

std::unique_ptr<AudioStream> FluidSynthOutput::openStream()
{
    // The song's sound waits from now until the new stream asks steadily; its first blocks
    // are lead-in, and the idle gap before it is not rendered.
    m_sound.holdFrom(m_clock.now());
    m_flow = Flow{};
    m_driverPriority = audioPriority();
    std::unique_ptr<AudioStream> stream = m_options.openStream(
        m_driverName, m_renderer->settings(),
        [this](int frames, float *left, float *right) { renderForStream(frames, left, right); });
    if (!stream)
        m_sound.goOn(m_clock.now()); // the song goes on without sound
    return stream;
}

void FluidSynthOutput::closeStream()
{
    m_stream.reset();
    // Nothing waits for this stream's sound any more.
    m_sound.goOn(m_clock.now());
}

bool FluidSynthOutput::close()
{
    if (m_thread.joinable()) {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
            m_clock.wake(m_wake);
        }
        m_thread.join();
    }
    if (m_stream)
        closeStream();
    m_renderer.reset();
    m_silent = false;
    m_pausedIdle = false;
    return true;
}

void FluidSynthOutput::send(const std::uint8_t *bytes, std::size_t size, ClockMicros due)
{
    if (!m_renderer)
        return;
    m_renderer->push(bytes, size, due);
    noteActivity();
}

void FluidSynthOutput::setHorizon(ClockMicros t)
{
    if (!m_thread.joinable())
        return;
    m_horizon = t;
    m_lastActivity = m_clock.now();
    // The stream thread only needs a wake-up to resume; silent mode renders up to the horizon.
    if (!m_silent && !m_pausedIdle.load())
        return;
    std::lock_guard lock(m_mutex);
    m_clock.wake(m_wake);
}

void FluidSynthOutput::noteActivity()
{
    m_lastActivity = m_clock.now();
    if (!m_pausedIdle.load())
        return;
    std::lock_guard lock(m_mutex);
    m_clock.wake(m_wake);
}

void FluidSynthOutput::wantSound()
{
    if (!m_thread.joinable() || m_silent)
        return;
    std::lock_guard lock(m_mutex);
    m_lastActivity = m_clock.now();
    if (!m_pausedIdle.load())
        return;
    // The stream opens on its thread: the song waits for it from now on.
    m_sound.holdFrom(m_clock.now());
    m_clock.wake(m_wake);
}

bool FluidSynthOutput::idle(ClockMicros now) const
{
    // A recorder's tap hears the quiet too: silence is part of a recording.
    const ClockMicros wait = m_options.pauseWhenIdleUs;
    if (wait <= 0 || m_horizon.load() != NoDeadline ||
        m_tap.load(std::memory_order_relaxed) != nullptr || now - m_lastActivity.load() < wait)
        return false;
    // FluidSynth notes the voices that end while it renders in a list as long as its
    // polyphony; when more end at once (a note that takes over a ringing voice and All Sound
    // Off, both before the same block), the rest stay counted as sounding for good. Output
    // silent for as long tells the same quiet.
    return m_renderer->activeVoices() == 0 || now - m_lastSound.load() >= wait;
}

void FluidSynthOutput::streamLoop()
{
    std::unique_lock lock(m_mutex);
    bool quiet = false;      // rendering without sound: no stream would open
    ClockMicros retryAt = 0; // meanwhile, when the stream is tried again
    // Opening and closing a stream takes a few ms: the engine's lock is never held meanwhile.
    const auto reopen = [&](bool open) {
        lock.unlock();
        if (m_stream)
            closeStream();
        if (open)
            m_stream = openStream();
        lock.lock();
    };
    while (!m_quit) {
        const ClockMicros now = m_clock.now();
        if (m_stream && m_driverPriority != audioPriority()) {
            reopen(true);
            m_pausedIdle = m_stream == nullptr;
            continue;
        }
        const bool wanted = !idle(now);
        if (m_stream && !wanted) {
            reopen(false);
            m_pausedIdle = true;
            continue;
        }
        if (!m_stream && wanted && now >= retryAt) {
            m_pausedIdle = false; // the stream opening holds the song's sound itself
            reopen(true);
            m_silent = m_stream == nullptr;
            if (m_stream) {
                quiet = false;
                continue;
            }
            // The sound server has gone: the song goes on without sound.
            retryAt = now + ReopenEveryUs;
        }
        ClockMicros wake = m_stream ? now + IdleCheckUs : NoDeadline;
        if (!m_stream && wanted) {
            const ClockMicros soundNow = m_sound.soundAt(now);
            if (!quiet) {
                // Rendering goes on from now: the quiet gap is skipped, not rendered late.
                m_renderer->setAnchor(soundNow - m_framesDone * 1000000 / m_options.sampleRate);
                quiet = true;
            }
            m_pausedIdle = false;
            if (!renderQuietly(lock, soundNow, wake))
                continue;
            wake = std::min(m_sound.clockAt(wake, now), retryAt);
        } else if (!m_stream) {
            m_pausedIdle = true;
            quiet = false;
        }
        m_clock.sleepUntil(lock, m_wake, wake);
    }
    m_clock.detach(m_wake);
}

std::vector<float> FluidSynthOutput::renderedLeft() const
{
    std::lock_guard lock(m_keptMutex);
    return m_kept;
}

void FluidSynthOutput::renderForStream(int frames, float *left, float *right)
{
    const std::int64_t rate = m_options.sampleRate;
    const auto durationOf = [rate](std::int64_t n) { return ClockMicros(n * 1000000 / rate); };
    const ClockMicros period = durationOf(m_options.periodSize);
    // A message is heard a fixed delay after its due time: two periods, so that it has
    // arrived before the block holding its frame is rendered.
    const ClockMicros latency = 2 * period;
    // Streams ask in bursts: a block later than this after the one before is a stall.
    const ClockMicros tolerance = 4 * period;
    const ClockMicros now = m_clock.now();
    const bool steady = m_flow.calledSteadily(now, period, tolerance);

    const SoundClock::State sound = m_sound.state();
    if (m_flow.holding) {
        // A stream that starts: the song's sound goes on where the sound clock stands.
        const ClockMicros resume = m_sound.soundAt(now) - latency;
        if (steady) {
            // It asks steadily: the song's sound goes on with this block.
            m_renderer->setAnchor(resume - durationOf(m_framesDone));
            m_sound.flows(now - latency - resume, now + tolerance);
            m_flow.holding = false;
        } else {
            // Lead-in: the block ends where the song's sound will go on.
            m_renderer->setAnchor(resume - durationOf(m_framesDone + frames));
        }
    } else {
        // How far the stream is behind the clock.
        const ClockMicros behind =
            now - latency - sound.delay - m_renderer->timeOfFrame(m_framesDone);
        if (behind > tolerance) {
            // It stalled, or its card runs slower than our clock: its frames go on where they
            // stopped, nothing due meanwhile is lost, and the song's time holds by as much. What
            // lies beyond the longest hold is skipped.
            const ClockMicros held = std::min(behind, SoundClock::MaxHoldUs);
            if (held < behind)
                m_renderer->setAnchor(m_renderer->anchor() + behind - held);
            m_sound.flows(sound.delay + held, now + tolerance);
        } else {
            if (behind < -tolerance) {
                // Ahead of the clock (a burst): its frames are heard later than thought.
                m_renderer->setAnchor(now - latency - sound.delay - durationOf(m_framesDone));
            }
            m_sound.expectBy(now + tolerance);
        }
    }
    m_renderer->render(left, right, frames, m_framesDone);
    rendered(left, right, frames);
    m_framesDone += frames;
}

bool FluidSynthOutput::Flow::calledSteadily(ClockMicros now, ClockMicros period,
                                            ClockMicros tolerance)
{
    std::rotate(calls.begin(), calls.begin() + 1, calls.end());
    calls.back() = now;
    if (calls.front() == NoDeadline)
        return false;
    for (std::size_t i = 1; i < calls.size(); ++i) {
        if (calls[i] - calls[i - 1] > tolerance)
            return false;
    }
    return calls.back() - calls.front() >= ClockMicros(calls.size() - 1) * period / 2;
}

void FluidSynthOutput::silentLoop()
{
    std::unique_lock lock(m_mutex);
    while (!m_quit) {
        // Nothing holds the sound clock without a stream: it is the engine's clock, delayed.
        const ClockMicros now = m_sound.now();
        if (idle(m_clock.now())) {
            m_pausedIdle = true;
            // A message that came before the flag was set is seen by this second look.
            if (idle(m_clock.now()))
                m_clock.sleepUntil(lock, m_wake, NoDeadline);
            continue;
        }
        if (m_pausedIdle) {
            // Rendering goes on from now: the quiet gap is skipped, not rendered late.
            m_renderer->setAnchor(now - m_framesDone * 1000000 / m_options.sampleRate);
            m_pausedIdle = false;
        }
        ClockMicros wake = NoDeadline;
        if (renderQuietly(lock, now, wake))
            m_sound.sleepUntil(lock, m_wake, wake);
    }
    m_clock.detach(m_wake);
}

bool FluidSynthOutput::renderQuietly(std::unique_lock<std::mutex> &lock, ClockMicros now,
                                     ClockMicros &wake)
{
    const ClockMicros horizon = m_horizon;
    // Render no further than the engine has handed over its messages.
    const std::int64_t target = m_renderer->frameAt(std::min(now, horizon));
    if (target > m_framesDone) {
        const int count = int(std::min<std::int64_t>(target - m_framesDone, SilentChunk));
        m_quietLeft.resize(SilentChunk);
        m_quietRight.resize(SilentChunk);
        lock.unlock();
        m_renderer->render(m_quietLeft.data(), m_quietRight.data(), count, m_framesDone);
        rendered(m_quietLeft.data(), m_quietRight.data(), count);
        if (m_options.keepRendered) {
            std::lock_guard kept(m_keptMutex);
            m_kept.insert(m_kept.end(), m_quietLeft.begin(), m_quietLeft.begin() + count);
        }
        lock.lock();
        m_framesDone += count;
        return false;
    }
    wake = horizon < now ? NoDeadline : m_renderer->timeOfFrame(m_framesDone + SilentBlock);
    return true;
}

bool FluidSynthOutput::setAudioTap(SynthAudioTap *tap)
{
    m_tap.store(tap, std::memory_order_seq_cst);
    if (tap)
        noteActivity(); // a paused stream resumes for the recording
    // The old tap may be in use by the render thread: it is the caller's to free on return.
    while (m_tapUsers.load(std::memory_order_seq_cst) != 0)
        std::this_thread::yield();
    return true;
}

void FluidSynthOutput::rendered(const float *left, const float *right, int frames)
{
    passToTap(left, right, frames);
    if (sounds(left, frames) || sounds(right, frames))
        m_lastSound = m_clock.now();
}

void FluidSynthOutput::passToTap(const float *left, const float *right, int frames)
{
    m_tapUsers.fetch_add(1, std::memory_order_seq_cst);
    if (SynthAudioTap *tap = m_tap.load(std::memory_order_seq_cst))
        tap->rendered(left, right, frames, m_options.sampleRate);
    m_tapUsers.fetch_sub(1, std::memory_order_seq_cst);
}
