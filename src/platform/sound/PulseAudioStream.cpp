/*
 * Plays stereo float frames through a PulseAudio threaded main loop. open() builds the object, and
 * connect() starts the loop, connects the context and then the playback stream. It polls with
 * waitFor until each is ready, the deadline passes, or a state callback sets m_failed. Once
 * running, the loop thread calls onWrite whenever the server wants bytes; write() renders them in
 * blocks through m_render, interleaves them, and passes each block's expected delay taken from the
 * server's timing record. The destructor unhooks the callbacks under the loop lock before
 * disconnecting.
 */
#include "platform/sound/PulseAudioStream.h"

#include <pulse/pulseaudio.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <thread>

namespace {
using SteadyTime = std::chrono::steady_clock::time_point;

// One frame is a left and a right float, 8 bytes with 4-byte floats.
constexpr std::size_t FrameBytes = 2 * sizeof(float);
// How often a wait for the server looks again.
constexpr auto WaitStep = std::chrono::milliseconds(5);
// How often the stream asks the server where it plays: between two answers the time played is
// counted on our clock, and a sink slower or faster than it drifts meanwhile.
constexpr auto TimingEvery = std::chrono::milliseconds(100);

// Both end states are final, so the waits treat either as failure instead of sitting out the
// deadline.
bool ended(pa_context_state_t state)
{
    return state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED;
}

bool ended(pa_stream_state_t state)
{
    return state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED;
}

// The loop's lock while it lives.
class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop *loop) : m_loop(loop)
    {
        pa_threaded_mainloop_lock(m_loop);
    }
    ~LoopLock() { pa_threaded_mainloop_unlock(m_loop); }
    LoopLock(const LoopLock &) = delete;
    LoopLock &operator=(const LoopLock &) = delete;

private:
    pa_threaded_mainloop *m_loop;
};
} // namespace

// Each buffer holds at least one frame even when periodSize is zero or negative; m_frames holds
// the interleaved pair of each frame.
PulseAudioStream::PulseAudioStream(const AudioStreamFormat &format, Render render)
    : m_format(format), m_render(std::move(render)),
      m_left(std::size_t(std::max(format.periodSize, 1))),
      m_right(std::size_t(std::max(format.periodSize, 1))),
      m_frames(2 * std::size_t(std::max(format.periodSize, 1)))
{
}

std::unique_ptr<AudioStream> PulseAudioStream::open(const AudioStreamFormat &format, Render render,
                                                    std::chrono::milliseconds timeout)
{
    std::unique_ptr<PulseAudioStream> stream(new PulseAudioStream(format, std::move(render)));
    // On failure the unique_ptr deletes the half-built stream, and the destructor frees only what
    // connect() got as far as making.
    if (!stream->connect(std::chrono::steady_clock::now() + timeout))
        return nullptr;
    return stream;
}

PulseAudioStream::~PulseAudioStream()
{
    // Callbacks are cleared while the loop thread is held off by the lock, so none of them reaches
    // this object after it is freed.
    if (m_loopRuns)
        pa_threaded_mainloop_lock(m_loop);
    if (m_stream) {
        pa_stream_set_write_callback(m_stream, nullptr, nullptr);
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
    }
    if (m_context) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    if (m_loopRuns) {
        pa_threaded_mainloop_unlock(m_loop);
        // Stopped only after unlocking, since stopping waits for the loop thread to exit.
        pa_threaded_mainloop_stop(m_loop);
    }
    if (m_loop)
        pa_threaded_mainloop_free(m_loop);
}

bool PulseAudioStream::connect(SteadyTime deadline)
{
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop)
        return false;
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Zelvio");
    if (!m_context)
        return false;
    pa_context_set_state_callback(m_context, onContextState, this);
    // The context connects before the loop thread starts; its state changes are handled once the
    // thread runs.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0)
        return false;
    if (pa_threaded_mainloop_start(m_loop) < 0)
        return false;
    m_loopRuns = true;
    if (!waitFor(deadline, [this] { return pa_context_get_state(m_context) == PA_CONTEXT_READY; }))
        return false;
    {
        // Stream calls on a running loop need its lock; it is released before the second wait,
        // which takes the lock itself.
        LoopLock lock(m_loop);
        if (!connectStream())
            return false;
    }
    return waitFor(deadline, [this] { return pa_stream_get_state(m_stream) == PA_STREAM_READY; });
}

bool PulseAudioStream::connectStream()
{
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, std::uint32_t(m_format.sampleRate), 2};
    m_stream = pa_stream_new(m_context, "Built-in synthesizer", &spec, nullptr);
    if (!m_stream)
        return false;
    pa_stream_set_state_callback(m_stream, onStreamState, this);
    pa_stream_set_write_callback(m_stream, onWrite, this);
    // The server holds `periods` periods: a short way from a note to the ear.
    const auto period = std::uint32_t(m_format.periodSize * FrameBytes);
    pa_buffer_attr attr{};
    attr.maxlength = std::uint32_t(-1);
    attr.tlength = std::uint32_t(std::max(m_format.periods, 1)) * period;
    attr.prebuf = std::uint32_t(-1);
    attr.minreq = period;
    attr.fragsize = std::uint32_t(-1);
    const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING |
                                         PA_STREAM_AUTO_TIMING_UPDATE);
    return pa_stream_connect_playback(m_stream, nullptr, &attr, flags, nullptr, nullptr) == 0;
}

template <typename Ready> bool PulseAudioStream::waitFor(SteadyTime deadline, Ready ready)
{
    for (;;) {
        {
            // The lock is held only for the check, so the loop thread can move the states on
            // during the sleep.
            LoopLock lock(m_loop);
            if (m_failed.load())
                return false;
            if (ready())
                return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(WaitStep);
    }
}

void PulseAudioStream::onContextState(pa_context *context, void *self)
{
    if (ended(pa_context_get_state(context)))
        static_cast<PulseAudioStream *>(self)->m_failed = true;
}

void PulseAudioStream::onStreamState(pa_stream *stream, void *self)
{
    if (ended(pa_stream_get_state(stream)))
        static_cast<PulseAudioStream *>(self)->m_failed = true;
}

void PulseAudioStream::onWrite(pa_stream *, std::size_t bytes, void *self)
{
    static_cast<PulseAudioStream *>(self)->write(bytes);
}

void PulseAudioStream::write(std::size_t bytes)
{
    // Asked once, on the first write, which runs on the loop thread: that is the thread whose
    // priority is raised.
    if (!m_priorityAsked) {
        m_priorityAsked = true;
        if (m_format.realTimePriority > 0) {
            sched_param param{};
            param.sched_priority = m_format.realTimePriority;
            // Refused without the right to real-time scheduling: the thread keeps its own.
            pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
        }
    }
    refreshTiming();
    const ClockMicros heardAfter = latency();
    // Example at 48000 Hz with periodSize 256: a request of 4096 bytes is 512 frames, rendered as
    // two blocks of 256, the second heard 256 * 1e6 / 48000 = 5333 µs after the first.
    std::size_t left = bytes / FrameBytes;
    std::int64_t done = 0;
    while (left > 0) {
        const int count = int(std::min(left, m_left.size()));
        // The blocks of one request are heard one after the other.
        const ClockMicros latencyUs =
            heardAfter < 0 ? -1 : heardAfter + done * 1'000'000 / m_format.sampleRate;
        m_render(count, m_left.data(), m_right.data(), latencyUs);
        for (int i = 0; i < count; ++i) {
            m_frames[2 * std::size_t(i)] = m_left[std::size_t(i)];
            m_frames[2 * std::size_t(i) + 1] = m_right[std::size_t(i)];
        }
        // A failed write drops the rest of the request.
        if (pa_stream_write(m_stream, m_frames.data(), std::size_t(count) * FrameBytes, nullptr, 0,
                            PA_SEEK_RELATIVE) < 0)
            return;
        left -= std::size_t(count);
        done += count;
    }
}

ClockMicros PulseAudioStream::latency() const
{
    const pa_timing_info *timing = pa_stream_get_timing_info(m_stream);
    if (!timing || timing->write_index_corrupt || timing->read_index_corrupt)
        return -1;
    // The library's own latency query reads the stream's time through an exported call, which a
    // test program may stand in front of; the same sum is made here from the timing record.
    const double bytesPerUs = double(m_format.sampleRate) * double(FrameBytes) / 1e6;
    // Example at 48000 Hz, 0.384 bytes per µs: a read_index of 19200 is 50000 µs played. While
    // playing, transport 2000 and age 1000 make it 53000, and minus sink 20000 it is 33000. A
    // write_index of 38400 is 100000 µs written, so the latency is 67000 µs. A negative result
    // becomes 0.
    double played = double(std::max<std::int64_t>(timing->read_index, 0)) / bytesPerUs;
    if (timing->playing)
        played += double(timing->transport_usec) + double(pa_timeval_age(&timing->timestamp));
    played -= double(timing->sink_usec);
    const double written = double(std::max<std::int64_t>(timing->write_index, 0)) / bytesPerUs;
    return ClockMicros(std::max(0.0, written - played));
}

void PulseAudioStream::refreshTiming()
{
    const SteadyTime now = std::chrono::steady_clock::now();
    // m_timingAsked starts at the clock's epoch, so the first write always asks.
    if (now - m_timingAsked < TimingEvery)
        return;
    m_timingAsked = now;
    // The answer lands later in the stream's timing record; the operation handle is not needed and
    // is released at once.
    if (pa_operation *asked = pa_stream_update_timing_info(m_stream, nullptr, nullptr))
        pa_operation_unref(asked);
}
