#include "platform/queue/TimedMidiEngine.h"

#include "platform/guarded/ThreadStart.h"
#include "platform/queue/MidiCodes.h"
#include "platform/queue/SysExStore.h"

#include <algorithm>
#include <limits>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <type_traits>

namespace {
// The program's threads call in under the engine's lock, and a window thread preempted while
// it holds the lock would keep the real-time scheduler waiting for a whole time slice. With
// priority inheritance the holder runs at the waiting scheduler's priority until it lets go.
// std::mutex is a plain pthread mutex, set up again here before any thread uses it; when the
// system refuses the protocol it stays a plain one.
void inheritPriority(std::mutex &mutex)
{
    static_assert(std::is_same_v<std::mutex::native_handle_type, pthread_mutex_t *>);
    pthread_mutexattr_t attr;
    if (pthread_mutexattr_init(&attr) != 0)
        return;
    if (pthread_mutexattr_setprotocol(&attr, PTHREAD_PRIO_INHERIT) == 0) {
        pthread_mutex_t *handle = mutex.native_handle();
        pthread_mutex_destroy(handle);
        if (pthread_mutex_init(handle, &attr) != 0)
            pthread_mutex_init(handle, nullptr);
    }
    pthread_mutexattr_destroy(&attr);
}

bool isChannelStatus(std::uint8_t status)
{
    return Midi::isChannelMessage(status);
}

ShortMessage shortOf(const OutputEvent &e)
{
    // Data bytes carry 7 bits: a stray high bit would read as a status on the wire.
    return {e.status, std::uint8_t(e.data1 & Midi::DataMask),
            std::uint8_t(e.data2 & Midi::DataMask)};
}

std::vector<std::uint8_t> bytesOf(const ShortMessage &m)
{
    if (m.size() == 2)
        return {m.status, m.data1};
    return {m.status, m.data1, m.data2};
}

std::int32_t toMs(std::int64_t songUs)
{
    std::int64_t ms = songUs >= 0 ? songUs / 1000 : -((-songUs + 999) / 1000);
    return std::int32_t(std::clamp<std::int64_t>(ms, INT32_MIN, MidiEngine::NoPosition - 1));
}
} // namespace

TimedMidiEngine::TimedMidiEngine(Clock &clock, OutputDevices &devices, ThreadStarter starter)
    : m_clock(clock), m_devices(devices), m_starter(starter ? std::move(starter) : startThread)
{
    inheritPriority(m_mutex);
}

TimedMidiEngine::~TimedMidiEngine()
{
    finalize();
}

std::int32_t TimedMidiEngine::init(bool firstTime, const Settings &settings,
                                   std::unique_ptr<EngineCallbackSink> sink)
{
    std::unique_ptr<EngineCallbackSink> old;
    Lock lock(m_mutex);
    if (!m_running) {
        if (!firstTime)
            return 0;
        m_clock.attach(m_wake);
        if (!m_starter(m_thread, [this] { run(); })) {
            m_clock.detach(m_wake);
            return 0;
        }
        m_running = true;
    } else if (firstTime) {
        endPlaying();
        m_queue.clear();
        m_holdUntil = 0;
        m_held.clear();
    }
    m_settings = settings;
    {
        const std::lock_guard sinkLock(m_sinkMutex);
        old = std::move(m_sink);
        m_sink = std::move(sink);
        if (m_sink)
            m_sink->beginRun(m_run);
    }
    m_masters.setEmulator(settings.emulator);
    applyPriority();
    changed();
    return 1;
}

std::int32_t TimedMidiEngine::finalize()
{
    std::unique_ptr<EngineCallbackSink> sink;
    {
        Lock lock(m_mutex);
        if (!m_running)
            return 1;
        closeOutput();
        m_quit = true;
        m_clock.wake(m_wake);
        const std::lock_guard sinkLock(m_sinkMutex);
        sink = std::move(m_sink);
    }
    m_thread.join();
    Lock lock(m_mutex);
    m_running = false;
    m_quit = false;
    m_realTimeActive = false;
    return 1;
}

void TimedMidiEngine::applyPriority()
{
    if (!m_thread.joinable())
        return;
    sched_param param{};
    if (m_settings.realTime) {
        param.sched_priority = std::max(SchedulerPriority, sched_get_priority_min(SCHED_FIFO));
        // Refused without the right to real-time scheduling: the thread keeps its priority.
        m_realTimeActive = pthread_setschedparam(m_thread.native_handle(), SCHED_FIFO, &param) == 0;
    } else if (m_realTimeActive) {
        pthread_setschedparam(m_thread.native_handle(), SCHED_OTHER, &param);
        m_realTimeActive = false;
    }
    if (m_output)
        m_output->setRealTime(m_realTimeActive);
}

void TimedMidiEngine::run()
{
    // Wake-ups on time matter more than the kernel's batching of timers.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    Lock lock(m_mutex);
    while (!m_quit) {
        playDue(m_clock.now());
        postCollected(lock);
        const ClockMicros now = m_clock.now();
        if (m_output)
            m_output->setHorizon(nextDue(now));
        m_clock.sleepUntil(lock, m_wake, wakeAt(now));
    }
    m_clock.detach(m_wake);
}

void TimedMidiEngine::playDue(ClockMicros now)
{
    if (now < m_holdUntil)
        return;
    for (const Bytes &bytes : m_held)
        sendAtOnce(bytes);
    m_held.clear();
    if (m_status != Playing)
        return;
    std::vector<OutputEvent> late;
    late.swap(m_late);
    for (const OutputEvent &e : late)
        playEvent(e, m_sound.soundAt(now), true);
    const ClockMicros sendBy = m_sound.soundAt(now) + lead();
    while (!m_queue.atEnd()) {
        const ClockMicros due = m_timeline.clockAt(std::int64_t(m_queue.next().time) * 1000);
        if (due > sendBy)
            break;
        const OutputEvent e = m_queue.next();
        m_queue.advance();
        playEvent(e, due, false);
    }
    collectHeard(now);
}

void TimedMidiEngine::playEvent(const OutputEvent &e, ClockMicros due, bool late)
{
    Bytes bytes;
    if (e.status == Midi::SysEx || e.status == Midi::SysExEnd) {
        const QByteArray data = SysExStore::instance().get(e.sysExP);
        if (!data.isEmpty()) {
            // The store keeps what follows F0.
            bytes.resize(std::size_t(data.size()) + 1);
            bytes[0] = Midi::SysEx;
            std::copy(data.begin(), data.end(), bytes.begin() + 1);
        }
    } else if (isChannelStatus(e.status)) {
        if (auto m = m_masters.apply(shortOf(e)))
            bytes = bytesOf(*m);
    }
    if (late)
        sendAtOnce(bytes);
    else
        sendBytes(bytes, due);
    // Meta events (FFh) never reach the output; they exist for their tags and markers.
    if (!m_sink)
        return;
    const auto post = [&](std::int32_t value) {
        if (late)
            m_toPost.push_back(value);
        else
            m_unheard.push_back({due, value});
    };
    if (m_settings.callbackTiming && e.tag != 0)
        post(e.tag);
    if (e.status == Midi::MetaEvent && e.data1 == Midi::MetaMarker)
        post(-std::int32_t(e.data2));
}

void TimedMidiEngine::collectHeard(ClockMicros now)
{
    const ClockMicros heard = heardBy(now);
    while (!m_unheard.empty() && m_unheard.front().due <= heard) {
        m_toPost.push_back(m_unheard.front().value);
        m_unheard.pop_front();
    }
}

ClockMicros TimedMidiEngine::heardBy(ClockMicros now) const
{
    // While the sound holds, what falls due at the moment it holds at waits until it goes on.
    const ClockMicros soundNow = m_sound.soundAt(now);
    return m_sound.holding(now) ? soundNow - 1 : soundNow;
}

ClockMicros TimedMidiEngine::lead() const
{
    return m_output ? m_output->lead() : 0;
}

void TimedMidiEngine::soundChanged()
{
    const std::lock_guard sinkLock(m_sinkMutex);
    if (m_sink)
        m_sink->soundChanged();
}

// Hands the values collected while the due events went out to the sink, with the engine's
// lock released meanwhile: a program call waits for no hand-over.
void TimedMidiEngine::postCollected(Lock &lock)
{
    if (m_toPost.empty())
        return;
    m_posting.swap(m_toPost);
    const std::uint64_t run = m_run;
    lock.unlock();
    {
        const std::lock_guard sinkLock(m_sinkMutex);
        if (m_sink) {
            for (const std::int32_t value : m_posting)
                m_sink->post(value, run);
        }
    }
    m_posting.clear();
    lock.lock();
}

// Every stop and start ends the run: values of the run before are dropped on delivery.
void TimedMidiEngine::beginRun()
{
    ++m_run;
    m_unheard.clear();
    if (m_sink)
        m_sink->beginRun(m_run);
}

void TimedMidiEngine::sendBytes(const Bytes &bytes, ClockMicros due)
{
    if (m_output && !bytes.empty())
        m_output->send(bytes.data(), bytes.size(), due);
}

void TimedMidiEngine::sendAtOnce(const Bytes &bytes)
{
    if (m_output && !bytes.empty())
        m_output->sendAtOnce(bytes.data(), bytes.size(), m_sound.now());
}

void TimedMidiEngine::sendOrHold(Bytes bytes)
{
    const ClockMicros now = m_clock.now();
    if (now < m_holdUntil)
        m_held.push_back(std::move(bytes));
    else
        sendAtOnce(bytes);
}

void TimedMidiEngine::sendAll(const std::vector<ShortMessage> &messages)
{
    for (const ShortMessage &m : messages)
        sendOrHold(bytesOf(m));
}

void TimedMidiEngine::endPlaying()
{
    beginRun();
    if (!isPlaying())
        return;
    // What went out ahead of its time and has not sounded is not heard: a stop, also while
    // the sound holds, lets nothing more of the song out.
    if (m_output)
        m_output->dropAfter(std::numeric_limits<ClockMicros>::min());
    sendAll(m_masters.releaseAll());
    m_late.clear();
    m_status = Open;
    publishPosition();
}

void TimedMidiEngine::closeOutput()
{
    endPlaying();
    if (m_output)
        m_output->close();
    m_output.reset();
    m_sound.goOn(m_clock.now());
    m_status = Closed;
    publishPosition();
}

ClockMicros TimedMidiEngine::nextDue(ClockMicros now) const
{
    if (m_status != Playing)
        return NoDeadline;
    if (!m_late.empty())
        return m_sound.soundAt(now);
    if (m_queue.atEnd())
        return NoDeadline;
    return m_timeline.clockAt(std::int64_t(m_queue.next().time) * 1000);
}

ClockMicros TimedMidiEngine::wakeAt(ClockMicros now) const
{
    if (now < m_holdUntil)
        return m_holdUntil;
    if (!m_late.empty() && m_status == Playing)
        return now;
    ClockMicros wake = NoDeadline;
    if (const ClockMicros next = nextDue(now); next != NoDeadline) {
        const ClockMicros ahead = lead();
        wake = m_sound.clockAt(next - ahead, now);
        // The sound clock's pace moves with its stream from block to block: a sleep long
        // against the lead looks again meanwhile, so no message comes later than it needs.
        if (ahead > 0)
            wake = std::min(wake, now + ahead / 2);
    }
    if (!m_unheard.empty()) {
        // While the sound holds, its time passes the due time only when it goes on.
        const ClockMicros heard = m_unheard.front().due + (m_sound.holding(now) ? 1 : 0);
        wake = std::min(wake, m_sound.clockAt(heard, now));
    }
    return wake;
}

void TimedMidiEngine::publishPosition()
{
    m_position.store({m_status, m_pausedSongUs, m_timeline});
}

void TimedMidiEngine::changed()
{
    publishPosition();
    if (m_output)
        m_output->setHorizon(nextDue(m_clock.now()));
    m_clock.wake(m_wake);
}

std::int32_t TimedMidiEngine::open(std::int32_t device)
{
    Lock lock(m_mutex);
    if (!m_running)
        return 0;
    closeOutput();
    std::unique_ptr<EngineOutput> output = m_devices.create(device, m_sound);
    if (!output)
        return 0;
    output->setRealTime(m_realTimeActive);
    output->setSoundChanged([this] { soundChanged(); });
    if (!output->open())
        return 0;
    m_output = std::move(output);
    m_status = Open;
    // Handles are never 0, nor 0 in their low 16 bits (the output object's failure test).
    do {
        ++m_lastHandle;
    } while ((m_lastHandle & 0xFFFF) == 0);
    changed();
    return m_lastHandle;
}

std::int32_t TimedMidiEngine::close()
{
    Lock lock(m_mutex);
    if (!m_output)
        return 1;
    endPlaying();
    if (!m_output->close())
        return 0;
    m_output.reset();
    m_sound.goOn(m_clock.now());
    m_status = Closed;
    changed();
    return 1;
}

std::int32_t TimedMidiEngine::stop()
{
    Lock lock(m_mutex);
    if (m_status == Closed)
        return 0;
    endPlaying();
    changed();
    return 1;
}

std::int32_t TimedMidiEngine::pause()
{
    Lock lock(m_mutex);
    if (m_status == Playing) {
        const ClockMicros now = m_clock.now();
        collectHeard(now);
        m_pausedSongUs = m_timeline.songAt(m_sound.soundAt(now));
        // What went out ahead of its time and is not heard yet goes out again on resume.
        const ClockMicros heard = heardBy(now);
        m_output->dropAfter(heard);
        m_queue.rewindAfter(m_timeline.songAt(heard));
        m_unheard.clear();
        m_status = Paused;
    } else if (m_status == Paused) {
        // The song goes on where its sound can be heard from.
        m_output->wantSound();
        m_timeline.anchor(m_pausedSongUs, m_sound.now());
        m_status = Playing;
    } else {
        return 0;
    }
    changed();
    return 1;
}

std::int32_t TimedMidiEngine::status()
{
    Lock lock(m_mutex);
    return m_status;
}

std::int32_t TimedMidiEngine::reset(std::int32_t songMessageCount)
{
    Lock lock(m_mutex);
    endPlaying();
    m_queue.clear();
    m_queue.reserve(std::size_t(std::max(songMessageCount, 0)));
    SysExStore::instance().clear();
    changed();
    return 1;
}

std::int32_t TimedMidiEngine::queue(const OutputEvent &event)
{
    Lock lock(m_mutex);
    const EventQueue::Place place = m_queue.insert(event);
    if (!isPlaying() || place == EventQueue::Place::Later)
        return 1;
    if (place == EventQueue::Place::Behind)
        m_late.push_back(event);
    // Only an event that plays before the one the scheduler waits for changes its plan.
    if (m_status == Playing)
        changed();
    return 1;
}

std::int32_t TimedMidiEngine::start(std::int32_t startMs, bool paused, std::int32_t transposition,
                                    std::int32_t tempoPercent)
{
    Lock lock(m_mutex);
    if (m_status == Closed)
        return 0;
    endPlaying();
    // The song starts where its sound can be heard from.
    if (!paused)
        m_output->wantSound();
    const ClockMicros now = m_sound.now();
    m_masters.setTransposition(transposition);
    m_timeline.setTempo(tempoPercent, now);
    m_timeline.anchor(std::int64_t(startMs) * 1000, now);
    m_queue.seek(startMs);
    // The song's channel set-up before the start point, so the first notes sound right.
    for (const ShortMessage &m : m_queue.chase()) {
        if (auto out = m_masters.apply(m))
            sendOrHold(bytesOf(*out));
    }
    m_pausedSongUs = std::int64_t(startMs) * 1000;
    m_status = paused ? Paused : Playing;
    changed();
    return 1;
}

std::int32_t TimedMidiEngine::send(const OutputEvent &event)
{
    Lock lock(m_mutex);
    if (!m_output || !isChannelStatus(event.status))
        return 0;
    sendOrHold(bytesOf(shortOf(event)));
    return 1;
}

std::int32_t TimedMidiEngine::sysex(const SysExBuffer &buffer)
{
    Lock lock(m_mutex);
    if (!m_output || buffer.length < 1 || buffer.length > SysExBuffer::Capacity)
        return 0;
    const auto *data = reinterpret_cast<const std::uint8_t *>(buffer.data);
    sendOrHold(Bytes(data, data + buffer.length));
    return 1;
}

std::int32_t TimedMidiEngine::position()
{
    const PositionState p = m_position.load();
    if (p.status == Playing)
        return toMs(p.timeline.songAt(m_sound.now()));
    if (p.status == Paused)
        return toMs(p.pausedSongUs);
    return NoPosition;
}

std::int32_t TimedMidiEngine::tempo(std::int32_t percent)
{
    Lock lock(m_mutex);
    m_timeline.setTempo(percent, m_sound.now());
    changed();
    return 1;
}

std::int32_t TimedMidiEngine::transpose(std::int32_t semitones)
{
    Lock lock(m_mutex);
    m_masters.setTransposition(semitones);
    return 1;
}

std::int32_t TimedMidiEngine::muted(const std::uint8_t mask[16])
{
    if (!mask)
        return 0;
    Lock lock(m_mutex);
    sendAll(m_masters.setMuted(mask));
    return 1;
}

std::int32_t TimedMidiEngine::locked(const std::uint8_t mask[16])
{
    if (!mask)
        return 0;
    Lock lock(m_mutex);
    m_masters.setLocked(mask);
    return 1;
}

std::int32_t TimedMidiEngine::solo(std::int32_t channel)
{
    if (channel < -1 || channel > 15)
        return 0;
    Lock lock(m_mutex);
    sendAll(m_masters.setSolo(channel));
    return 1;
}

std::int32_t TimedMidiEngine::controllers(std::int32_t number, std::int32_t master,
                                          std::int32_t mode)
{
    if (number < 0 || number > 127)
        return 0;
    Lock lock(m_mutex);
    m_masters.setControllerMaster(number, master, mode);
    return 1;
}

std::int32_t TimedMidiEngine::hold(std::int32_t ms)
{
    Lock lock(m_mutex);
    if (ms <= 0)
        return 1;
    m_holdUntil = std::max(m_holdUntil, m_clock.now()) + ClockMicros(ms) * 1000;
    changed();
    return 1;
}

void TimedMidiEngine::setVocalistChannel(std::int32_t channel)
{
    Lock lock(m_mutex);
    m_masters.setVocalistChannel(channel);
}

bool TimedMidiEngine::silent()
{
    Lock lock(m_mutex);
    return m_output && m_output->silent();
}

bool TimedMidiEngine::setAudioTap(SynthAudioTap *tap)
{
    Lock lock(m_mutex);
    return m_output && m_output->setAudioTap(tap);
}

std::int32_t TimedMidiEngine::deviceCount()
{
    Lock lock(m_mutex);
    return m_devices.portCount();
}

bool TimedMidiEngine::deviceCaps(std::int32_t device, OutputDeviceCaps &caps)
{
    Lock lock(m_mutex);
    return m_devices.describe(device, caps);
}

ClockMicros TimedMidiEngine::soundDelay()
{
    return m_sound.delayAt(m_clock.now());
}

EngineOutput *TimedMidiEngine::output()
{
    Lock lock(m_mutex);
    return m_output.get();
}

bool TimedMidiEngine::realTimeActive()
{
    Lock lock(m_mutex);
    return m_realTimeActive;
}
