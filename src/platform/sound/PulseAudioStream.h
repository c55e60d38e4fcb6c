#pragma once

#include "platform/sound/AudioStream.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

// A playback stream on the PulseAudio server this process names (PULSE_SERVER, or the user's
// own server): its open gives up when the server does not answer in time, it says when the
// server has gone, and it tells how long the server holds each block before it is heard.
class PulseAudioStream : public AudioStream {
public:
    // How long an open waits for the server: one that wakes a suspended card answers late.
    static constexpr std::chrono::milliseconds AnswerTimeout{3000};

    // nullptr when no server answers within `timeout`, or it refuses the stream.
    static std::unique_ptr<AudioStream> open(const AudioStreamFormat &format, Render render,
                                             std::chrono::milliseconds timeout = AnswerTimeout);
    ~PulseAudioStream() override;
    PulseAudioStream(const PulseAudioStream &) = delete;
    PulseAudioStream &operator=(const PulseAudioStream &) = delete;

    bool failed() const override { return m_failed.load(); }

private:
    PulseAudioStream(const AudioStreamFormat &format, Render render);
    bool connect(std::chrono::steady_clock::time_point deadline);
    bool connectStream();
    // Waits, without the loop's lock, until `ready` holds; false on failure or at `deadline`.
    template <typename Ready>
    bool waitFor(std::chrono::steady_clock::time_point deadline, Ready ready);

    static void onContextState(pa_context *context, void *self);
    static void onStreamState(pa_stream *stream, void *self);
    static void onWrite(pa_stream *stream, std::size_t bytes, void *self);
    // On the loop's thread, with its lock held.
    void write(std::size_t bytes);
    // How long until the next frame written is heard; -1 while the server has not told.
    ClockMicros latency() const;
    void refreshTiming();

    AudioStreamFormat m_format;
    Render m_render;
    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
    bool m_loopRuns = false;
    std::atomic<bool> m_failed{false};

    // The loop's thread.
    bool m_priorityAsked = false;
    std::chrono::steady_clock::time_point m_timingAsked;
    std::vector<float> m_left, m_right, m_frames;
};
