/*
 * Builds PCM wave formats, checks whether one is recordable, and writes single samples.
 */
#include "platform/capture/WaveFormat.h"

#include <QtEndian>

#include <cmath>

WaveFormat WaveFormat::pcm(std::uint32_t rate, int bits, int channelCount)
{
    WaveFormat f;
    f.channels = static_cast<std::uint16_t>(channelCount);
    f.samplesPerSec = rate;
    f.bitsPerSample = static_cast<std::uint16_t>(bits);
    f.blockAlign = static_cast<std::uint16_t>(channelCount * bits / 8);
    // For 22050 Hz, 16 bits and 2 channels, blockAlign is 4 and the byte rate is 88200. No range
    // is checked here; isUsablePcm does that.
    f.avgBytesPerSec = f.blockAlign * rate;
    return f;
}

bool WaveFormat::isUsablePcm() const
{
    return formatTag == PcmTag && channels >= 1 && channels <= 2 &&
           (bitsPerSample == 8 || bitsPerSample == 16) && samplesPerSec >= 8000 &&
           samplesPerSec <= 48000 && blockAlign == channels * bitsPerSample / 8 &&
           avgBytesPerSec == std::uint32_t(blockAlign) * samplesPerSec && extraSize == 0;
}

void AppendPcmSample(QByteArray &out, double value, int bits)
{
    if (bits == 8) {
        // 1 gives 255, 0 gives 128, and -1 gives 1.
        out.append(char(std::uint8_t(std::lround(value * 127 + 128))));
        return;
    }
    char bytes[2];
    // 1 gives 32767 and -1 gives -32767.
    qToLittleEndian(std::int16_t(std::lround(value * 32767)), bytes);
    out.append(bytes, 2);
}
