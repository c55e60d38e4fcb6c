#include "platform/capture/WaveFormat.h"

WaveFormat WaveFormat::pcm(std::uint32_t rate, int bits, int channelCount)
{
    WaveFormat f;
    f.channels = static_cast<std::uint16_t>(channelCount);
    f.samplesPerSec = rate;
    f.bitsPerSample = static_cast<std::uint16_t>(bits);
    f.blockAlign = static_cast<std::uint16_t>(channelCount * bits / 8);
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
