/*
 * Builds the PCM format lines for the chooser. Seven rates times two sample sizes times two
 * channel counts give up to 28 choices, each named by PcmFormatName.
 */
#include "recording/AudioFormatChoice.h"

#include <array>

namespace {
constexpr std::array<std::uint32_t, 7> Rates{8000, 11025, 16000, 22050, 32000, 44100, 48000};
}

namespace {

QString channelsName(const WaveFormat &format)
{
    // Any channel count other than 1 is named Stereo.
    return format.channels == 1 ? QStringLiteral("Mono") : QStringLiteral("Stereo");
}

} // namespace

// The rate in plain digits: read the same in every language, with no separator to misread.
QString PcmFormatName(const WaveFormat &format)
{
    return QStringLiteral("%1 Hz; %2 bit; %3")
        .arg(format.samplesPerSec)
        .arg(format.bitsPerSample)
        .arg(channelsName(format));
}

QString FormerPcmFormatName(const WaveFormat &format)
{
    const auto rate = format.samplesPerSec;
    // The rate is split at the thousands and the remainder padded to three digits: 22050 gives
    // "22,050" and 8000 gives "8,000".
    return QStringLiteral("%1,%2 kHz; %3 bit; %4")
        .arg(rate / 1000)
        .arg(rate % 1000, 3, 10, QLatin1Char('0'))
        .arg(format.bitsPerSample)
        .arg(channelsName(format));
}

std::vector<AudioFormatChoice>
PcmFormatChoices(const std::function<bool(const WaveFormat &)> &recordable)
{
    std::vector<AudioFormatChoice> choices;
    for (auto rate : Rates)
        for (int bits : {8, 16})
            for (int channels : {1, 2}) {
                const WaveFormat f = WaveFormat::pcm(rate, bits, channels);
                // An empty recordable keeps all 28 choices.
                if (!recordable || recordable(f))
                    choices.push_back({PcmFormatName(f), f});
            }
    return choices;
}
