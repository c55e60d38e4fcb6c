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

FluidSynthOutput::FluidSynthOutput(Clock &clock, Options options)
    : m_clock(clock), m_options(std::move(options))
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
    m_anchored = false;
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
        m_driver = openDriver();
        if (m_driver) {
            m_silent = false;
            if (startThread(&FluidSynthOutput::streamLoop))
                return true;
            delete_fluid_audio_driver(m_driver);
            m_driver = nullptr;
            m_renderer.reset();
            return false;
        }
    }

    // No audio device: render on the engine's clock, without sound.
    m_silent = true;
    m_renderer->setAnchor(m_clock.now());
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

fluid_audio_driver_t *FluidSynthOutput::openDriver()
{
    // A new stream starts anchored anew: the idle gap is not rendered.
    m_anchored = false;
    m_driverPriority = audioPriority();
    fluid_settings_setstr(m_renderer->settings(), "audio.driver", m_driverName.c_str());
    return new_fluid_audio_driver2(m_renderer->settings(), audioCallback, this);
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
    if (m_driver) {
        delete_fluid_audio_driver(m_driver);
        m_driver = nullptr;
    }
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
    while (!m_quit) {
        const ClockMicros now = m_clock.now();
        if (m_driver && m_driverPriority != audioPriority()) {
            lock.unlock();
            delete_fluid_audio_driver(m_driver);
            m_driver = openDriver();
            lock.lock();
            m_pausedIdle = m_driver == nullptr;
            continue;
        }
        const bool wanted = !idle(now);
        if (m_driver && !wanted) {
            // Closing a stream takes a few ms: the engine's lock is never held meanwhile.
            lock.unlock();
            delete_fluid_audio_driver(m_driver);
            m_driver = nullptr;
            lock.lock();
            m_pausedIdle = true;
            continue;
        }
        if (!m_driver && wanted && now >= retryAt) {
            lock.unlock();
            m_driver = openDriver();
            lock.lock();
            m_silent = m_driver == nullptr;
            if (m_driver) {
                m_pausedIdle = false;
                quiet = false;
                continue;
            }
            // The sound server has gone: the song goes on without sound.
            retryAt = now + ReopenEveryUs;
        }
        ClockMicros wake = m_driver ? now + IdleCheckUs : NoDeadline;
        if (!m_driver && wanted) {
            if (!quiet) {
                // Rendering goes on from now: the quiet gap is skipped, not rendered late.
                m_renderer->setAnchor(now - m_framesDone * 1000000 / m_options.sampleRate);
                quiet = true;
            }
            m_pausedIdle = false;
            if (!renderQuietly(lock, now, wake))
                continue;
            wake = std::min(wake, retryAt);
        } else if (!m_driver) {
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

int FluidSynthOutput::audioCallback(void *data, int len, int, float *[], int nout, float *out[])
{
    if (nout >= 2)
        static_cast<FluidSynthOutput *>(data)->renderForDriver(len, out[0], out[1]);
    return FLUID_OK;
}

void FluidSynthOutput::renderForDriver(int frames, float *left, float *right)
{
    // A message is heard a fixed delay after its due time: two periods, so that it has
    // arrived before the block holding its frame is rendered.
    const std::int64_t rate = m_options.sampleRate;
    const ClockMicros delay = ClockMicros(2) * m_options.periodSize * 1000000 / rate;
    const ClockMicros heard = m_clock.now() - delay;
    const std::int64_t expected = m_anchored ? m_renderer->frameAt(heard) : 0;
    // The sound card's clock drifts from ours and drivers call in bursts: follow the clock
    // when the two part by more than a few periods.
    if (!m_anchored || std::abs(expected - m_framesDone) > 4 * m_options.periodSize) {
        m_renderer->setAnchor(heard - m_framesDone * 1000000 / rate);
        m_anchored = true;
    }
    m_renderer->render(left, right, frames, m_framesDone);
    rendered(left, right, frames);
    m_framesDone += frames;
}

void FluidSynthOutput::silentLoop()
{
    std::unique_lock lock(m_mutex);
    while (!m_quit) {
        const ClockMicros now = m_clock.now();
        if (idle(now)) {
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
            m_clock.sleepUntil(lock, m_wake, wake);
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
        m_lastSound = m_renderer->timeOfFrame(m_framesDone + frames);
}

void FluidSynthOutput::passToTap(const float *left, const float *right, int frames)
{
    m_tapUsers.fetch_add(1, std::memory_order_seq_cst);
    if (SynthAudioTap *tap = m_tap.load(std::memory_order_seq_cst))
        tap->rendered(left, right, frames, m_options.sampleRate);
    m_tapUsers.fetch_sub(1, std::memory_order_seq_cst);
}
