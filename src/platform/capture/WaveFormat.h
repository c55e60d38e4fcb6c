#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>

// A wave format header with room for a codec's own bytes behind its 18 standard bytes.
struct WaveFormat {
    static constexpr int HeaderBytes = 18;
    static constexpr int ExtraRoom = 262;
    static constexpr std::uint16_t PcmTag = 1;

    std::uint16_t formatTag = PcmTag;
    std::uint16_t channels = 2;
    std::uint32_t samplesPerSec = 22050;
    std::uint32_t avgBytesPerSec = 88200;
    std::uint16_t blockAlign = 4;
    std::uint16_t bitsPerSample = 16;
    std::uint16_t extraSize = 0;
    std::array<std::uint8_t, ExtraRoom> extra{};

    // A PCM format with its block align and byte rate derived.
    static WaveFormat pcm(std::uint32_t rate, int bits, int channels);
    // PCM the recorder can take: 1-2 channels, 8 or 16 bits, 8000-48000 Hz, consistent
    // block align and byte rate, no extra bytes.
    bool isUsablePcm() const;

    bool operator==(const WaveFormat &) const = default;
};

// Appends one PCM sample of `value` (-1..1): 8 bits unsigned, 16 bits signed little-endian.
void AppendPcmSample(QByteArray &out, double value, int bits);
