/*
 * Acts as a capture device: start stores the format and callback and marks the clock time, and
 * each pull makes exactly the frames the elapsed clock time calls for beyond those already
 * delivered. One mutex guards all state, so pull may run on another thread than start and stop.
 */
#pragma once

#include "platform/capture/AudioRecordSource.h"
#include "platform/queue/Clock.h"

#include <cmath>
#include <mutex>

// A sound source for capture tests: a sine tone whose length follows the clock exactly,
// round(elapsed seconds x rate) frames since start(), delivered on pull().
class ToneSource : public AudioRecordSource {
public:
    explicit ToneSource(Clock &clock, double frequency = 440)
        : m_clock(clock), m_frequency(frequency)
    {
    }

    bool start(const WaveFormat &format, BlockCallback onBlock) override
    {
        std::lock_guard lock(m_mutex);
        if (!format.isUsablePcm() || failStart)
            return false;
        m_format = format;
        m_onBlock = std::move(onBlock);
        m_start = m_clock.now();
        m_delivered = 0;
        m_running = true;
        return true;
    }
    void stop() override
    {
        std::lock_guard lock(m_mutex);
        m_running = false;
    }
    void pull() override
    {
        std::lock_guard lock(m_mutex);
        if (!m_running)
            return;
        const double elapsed = double(m_clock.now() - m_start) / 1e6;
        const auto due = std::int64_t(std::llround(elapsed * m_format.samplesPerSec));
        // Worked at 48000 Hz: 10 ms after start, due is 480; with 300 already delivered, this pull
        // makes 180 frames, and a second pull at the same clock time makes none.
        if (due <= m_delivered)
            return;
        QByteArray pcm;
        for (std::int64_t i = m_delivered; i < due; ++i) {
            // The phase comes from the absolute frame index, so consecutive blocks join without a
            // jump; every channel of a frame gets the same half-scale sample.
            const double v =
                0.5 * std::sin(2 * M_PI * m_frequency * double(i) / m_format.samplesPerSec);
            for (int c = 0; c < m_format.channels; ++c)
                AppendPcmSample(pcm, v, m_format.bitsPerSample);
        }
        const int frames = int(due - m_delivered);
        m_delivered = due;
        // The callback runs while the mutex is held, so it must not call back into this source.
        if (m_onBlock)
            m_onBlock(pcm, frames);
    }

    bool failStart = false;

private:
    Clock &m_clock;
    double m_frequency;
    std::mutex m_mutex;
    WaveFormat m_format;
    BlockCallback m_onBlock;
    ClockMicros m_start = 0;
    std::int64_t m_delivered = 0;
    bool m_running = false;
};
