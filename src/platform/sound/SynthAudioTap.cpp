/*
 * A lock-free ring of stereo frames for one writer and one reader. Write and read positions are
 * frame counts that only grow; a frame's slot is its count modulo the capacity. Each side fills or
 * empties slots first, then publishes its new position, which the other side loads with acquire.
 */
#include "platform/sound/SynthAudioTap.h"

#include <algorithm>

SynthAudioTap::SynthAudioTap(int capacityFrames)
    : m_ring(std::size_t(capacityFrames) * 2), m_capacity(capacityFrames)
{
}

void SynthAudioTap::rendered(const float *left, const float *right, int frames, int rate)
{
    m_rate.store(rate, std::memory_order_release);
    // Counted before the free room is checked, so dropped frames are included.
    m_rendered.fetch_add(frames, std::memory_order_acq_rel);
    const std::int64_t write = m_write.load(std::memory_order_relaxed);
    // Example: capacity 4, written 6, read 3 leaves 1 free; a block of 3 frames stores only its
    // first, and the other 2 are lost.
    const std::int64_t free = m_capacity - (write - m_read.load(std::memory_order_acquire));
    const std::int64_t count = std::min<std::int64_t>(frames, free);
    for (std::int64_t i = 0; i < count; ++i) {
        const std::size_t at = std::size_t((write + i) % m_capacity) * 2;
        m_ring[at] = left[i];
        m_ring[at + 1] = right[i];
    }
    // Published after the samples are stored, so a reader that sees the new count also sees them.
    m_write.store(write + count, std::memory_order_release);
}

int SynthAudioTap::read(float *interleaved, int maxFrames)
{
    const std::int64_t read = m_read.load(std::memory_order_relaxed);
    const std::int64_t count =
        std::min<std::int64_t>(maxFrames, m_write.load(std::memory_order_acquire) - read);
    for (std::int64_t i = 0; i < count; ++i) {
        const std::size_t at = std::size_t((read + i) % m_capacity) * 2;
        interleaved[2 * i] = m_ring[at];
        interleaved[2 * i + 1] = m_ring[at + 1];
    }
    m_read.store(read + count, std::memory_order_release);
    return int(count);
}
