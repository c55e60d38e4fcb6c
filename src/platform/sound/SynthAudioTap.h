#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

// A copy of the synthesizer's rendered sound for a recorder. The render thread writes each
// block into a ring without locking or waiting; one reader takes the frames out. When the
// reader falls behind by more than the ring holds, the newest frames are dropped.
class SynthAudioTap {
public:
    explicit SynthAudioTap(int capacityFrames = 1 << 17);

    // Render thread: one rendered block, two channels of `frames` samples at `rate` Hz.
    void rendered(const float *left, const float *right, int frames, int rate);

    // Reader: up to `maxFrames` interleaved stereo frames; returns how many were taken.
    int read(float *interleaved, int maxFrames);
    // The rate of the last block (0 before any).
    int rate() const { return m_rate.load(std::memory_order_acquire); }
    // Frames written since construction, dropped ones included.
    std::int64_t framesRendered() const { return m_rendered.load(std::memory_order_acquire); }

private:
    std::vector<float> m_ring; // interleaved stereo
    const std::int64_t m_capacity;
    std::atomic<std::int64_t> m_write{0};
    std::atomic<std::int64_t> m_read{0};
    std::atomic<std::int64_t> m_rendered{0};
    std::atomic<int> m_rate{0};
};
