#include "platform/sound/FluidSynthOutput.h"

#include "platform/guarded/ThreadStart.h"
#include "platform/queue/TimedMidiEngine.h"
#include "platform/sound/SynthAudioTap.h"

#include <algorithm>
#include <cmath>

namespace {
// Frames rendered at most per step of silent mode, and its pace when nothing waits.
constexpr int SilentChunk = 4096;
constexpr int SilentBlock = 1024;
// How often the stream thread looks whether the synthesizer has gone quiet or its stream died.
constexpr ClockMicros IdleCheckUs = 250'000;
// How often it looks whether an open under way has returned.
constexpr ClockMicros OpenPollUs = 10'000;
// How often a stream is tried again while something plays and none would open.
constexpr ClockMicros ReopenEveryUs = 2'000'000;
// The audio thread's real-time priority: below the engine's scheduler, which feeds it.
constexpr int AudioPriority = TimedMidiEngine::SchedulerPriority - 10;
// What the stream asks its server to hold, in periods.
constexpr int StreamPeriods = 2;
// Samples at or below this level (half a step of 16-bit sound) are silence.
constexpr float SilenceLevel = 1.0f / 65536;

bool sounds(const float *samples, int count)
{
    return std::any_of(samples, samples + count,
                       [](float v) { return std::fabs(v) > SilenceLevel; });
}
} // namespace

FluidSynthOutput::FluidSynthOutput(SoundClock &sound, Options options)
    : m_sound(sound), m_clock(sound.clock()), m_options(std::move(options)), m_opens(m_clock),
      m_slot(m_opens.wrap(m_options.openStream ? m_options.openStream : openSystemAudioStream)),
      m_flow(sound, m_options.sampleRate, m_options.periodSize)
{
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
    m_silent = m_options.audioDrivers.empty();
    m_retryAt = 0;

    if (m_silent) {
        // No audio driver to try: render on the engine's clock, without sound.
        m_renderer->setAnchor(m_sound.now());
        if (!startThread(&FluidSynthOutput::silentLoop)) {
            m_renderer.reset();
            return false;
        }
        return true;
    }
    // The stream opens on the output's thread; the song's sound waits for it from now on.
    m_sound.holdFrom(m_clock.now());
    if (!startThread(&FluidSynthOutput::streamLoop)) {
        m_sound.goOn(m_clock.now());
        m_renderer.reset();
        return false;
    }
    return true;
}

bool FluidSynthOutput::startThread(void (FluidSynthOutput::*loop)())
{
    m_quit = false;
    m_clock.attach(m_wake);
    if (::startThread(m_thread, [this, loop] { (this->*loop)(); }))
        return true;
    m_clock.detach(m_wake);
    return false;
}

int FluidSynthOutput::wantedAudioPriority() const
{
    return m_realTime.load() ? AudioPriority : 0;
}

int FluidSynthOutput::audioPriority() const
{
    return m_renderer ? wantedAudioPriority() : 0;
}

void FluidSynthOutput::setRealTime(bool on)
{
    if (m_realTime.exchange(on) == on || !m_thread.joinable())
        return;
    std::lock_guard lock(m_mutex);
    m_clock.wake(m_wake);
}

void FluidSynthOutput::setSoundChanged(std::function<void()> notice)
{
    m_soundChanged = std::move(notice);
}

void FluidSynthOutput::setSilent(bool silent)
{
    if (m_silent.exchange(silent) != silent && m_soundChanged)
        m_soundChanged();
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
    // An open under way is given up on; the stream ends on a thread of its own.
    m_slot.release();
    if (m_renderer)
        m_sound.goOn(m_clock.now());
    m_renderer.reset();
    m_silent = false;
    m_pausedIdle = false;
    m_lead = 0;
    return true;
}

void FluidSynthOutput::send(const std::uint8_t *bytes, std::size_t size, ClockMicros due)
{
    if (!m_renderer)
        return;
    m_renderer->push(bytes, size, due);
    noteActivity();
}

void FluidSynthOutput::sendAtOnce(const std::uint8_t *bytes, std::size_t size, ClockMicros)
{
    if (!m_renderer)
        return;
    m_renderer->pushAtOnce(bytes, size);
    noteActivity();
}

void FluidSynthOutput::dropAfter(ClockMicros soundTime)
{
    if (m_renderer)
        m_renderer->dropAfter(soundTime);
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
    while (!m_quit) {
        const ClockMicros now = m_clock.now();
        const bool wanted = !idle(now);
        ClockMicros wake = tendStream(now, wanted);
        if (wake == now)
            continue;
        if (wanted) {
            m_pausedIdle = false;
            wake = std::min(wake, renderQuietly(lock, now));
            if (wake == now)
                continue;
        } else if (m_slot.state() == StreamSlot::State::Empty) {
            m_pausedIdle = true;
            m_quiet = false;
        }
        m_clock.sleepUntil(lock, m_wake, wake);
    }
    m_clock.detach(m_wake);
}

ClockMicros FluidSynthOutput::tendStream(ClockMicros now, bool wanted)
{
    // An open is first looked at a poll after it was handed over, however soon it answered:
    // when the output learns of it does not depend on when the opening thread ran.
    if (m_openedAt != NoDeadline && now - m_openedAt < OpenPollUs)
        return m_openedAt + OpenPollUs;
    switch (m_slot.state()) {
    case StreamSlot::State::Empty:
        if (wanted && now >= m_retryAt) {
            beginOpen(0, now);
            return now;
        }
        return wanted ? m_retryAt : NoDeadline;
    case StreamSlot::State::Opening:
        // The server does not answer: the song goes on without its sound meanwhile.
        if (now - m_openedAt >= SoundClock::MaxHoldUs)
            setSilent(true);
        return now + OpenPollUs;
    case StreamSlot::State::Failed:
        dropStream(now);
        if (m_openedAt != NoDeadline && m_driver + 1 < m_options.audioDrivers.size()) {
            beginOpen(m_driver + 1, now);
            return now;
        }
        // Every driver failed, or the stream's server has gone: the song goes on without its
        // sound, and the stream is tried again at once after a death, later after a refusal.
        setSilent(true);
        m_retryAt = m_openedAt != NoDeadline ? now + ReopenEveryUs : now;
        m_openedAt = NoDeadline;
        return now;
    case StreamSlot::State::Open:
        break;
    }
    if (m_openedAt != NoDeadline) {
        // The stream plays: the sound is back.
        m_openedAt = NoDeadline;
        m_lastCall = std::max(m_lastCall.load(), now);
        setSilent(false);
    }
    if (!wanted || m_openedPriority != wantedAudioPriority()) {
        dropStream(now);
        m_retryAt = 0;
        return now;
    }
    if (streamDead(now)) {
        // Its server stopped asking: a new stream may find it again, or another one.
        dropStream(now);
        setSilent(true);
        m_retryAt = now;
        return now;
    }
    return now + IdleCheckUs;
}

void FluidSynthOutput::beginOpen(std::size_t driver, ClockMicros now)
{
    // The song's sound waits for a stream that opens while it is heard; a song already going
    // on without its sound goes on until the new stream flows.
    if (!m_silent)
        m_sound.holdFrom(now);
    m_driver = driver;
    m_openedAt = now;
    m_openedPriority = wantedAudioPriority();
    {
        const std::lock_guard lock(m_renderMutex);
        m_flow.restart();
    }
    AudioStreamFormat format;
    format.driver = m_options.audioDrivers[driver];
    format.sampleRate = m_options.sampleRate;
    format.periodSize = m_options.periodSize;
    format.periods = StreamPeriods;
    format.realTimePriority = m_openedPriority;
    m_opens.announce();
    m_slot.open(format, [this](int frames, float *left, float *right, ClockMicros latency) {
        renderForStream(frames, left, right, latency);
    });
    // Failed at once: no thread took the open, or it has already answered.
    if (m_slot.state() == StreamSlot::State::Failed)
        m_opens.withdraw();
}

void FluidSynthOutput::dropStream(ClockMicros now)
{
    m_slot.release();
    {
        const std::lock_guard lock(m_renderMutex);
        m_streamRenders = false;
    }
    m_lead = 0;
    // Nothing waits for this stream's sound any more.
    m_sound.goOn(now);
}

bool FluidSynthOutput::streamDead(ClockMicros now) const
{
    return now - m_lastCall.load() > SoundClock::MaxHoldUs;
}

ClockMicros FluidSynthOutput::renderQuietly(std::unique_lock<std::mutex> &lock, ClockMicros now)
{
    {
        const std::lock_guard render(m_renderMutex);
        if (m_streamRenders) {
            m_quiet = false;
            return NoDeadline;
        }
        if (!m_quiet) {
            // Rendering goes on from now: the quiet gap is skipped, not rendered late.
            m_renderer->setAnchor(m_sound.soundAt(now) -
                                  m_framesDone * 1000000 / m_options.sampleRate);
            m_quiet = true;
        }
    }
    ClockMicros wake = NoDeadline;
    if (!renderQuietStep(lock, m_sound.soundAt(now), wake))
        return now;
    return m_sound.clockAt(wake, now);
}

std::vector<float> FluidSynthOutput::renderedLeft() const
{
    std::lock_guard lock(m_keptMutex);
    return m_kept;
}

void FluidSynthOutput::renderForStream(int frames, float *left, float *right, ClockMicros latency)
{
    const ClockMicros now = m_clock.now();
    const std::lock_guard lock(m_renderMutex);
    m_streamRenders = true;
    m_lastCall = now;
    m_flow.place(*m_renderer, m_framesDone, frames, now, latency, m_horizon.load());
    m_lead = m_flow.lead();
    m_renderer->render(left, right, frames, m_framesDone);
    rendered(left, right, frames);
    m_framesDone += frames;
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
        if (renderQuietStep(lock, now, wake))
            m_sound.sleepUntil(lock, m_wake, wake);
    }
    m_clock.detach(m_wake);
}

bool FluidSynthOutput::renderQuietStep(std::unique_lock<std::mutex> &lock, ClockMicros now,
                                       ClockMicros &wake)
{
    const ClockMicros horizon = m_horizon;
    std::unique_lock render(m_renderMutex);
    // Render no further than the engine has handed over its messages.
    const std::int64_t target = m_renderer->frameAt(std::min(now, horizon));
    if (target > m_framesDone && !m_streamRenders) {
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
        m_framesDone += count;
        render.unlock();
        lock.lock();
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
