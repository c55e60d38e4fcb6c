/*
 * Records the synthesizer's output as PCM. start installs a fresh tap, and pull drains it in
 * blocks of up to 8192 stereo float frames. Each block goes through a Converter that resamples
 * linearly, and stop drains once more before removing the tap. The Converter carries its last
 * input frame and fractional position into the next block, so the output stays continuous across
 * block edges.
 */
#include "platform/capture/SynthesizerSource.h"
#include <algorithm>
#include <cmath>

SynthesizerSource::SynthesizerSource(TapInstaller install) : m_install(std::move(install)) {}

SynthesizerSource::~SynthesizerSource()
{
    stop();
}

bool SynthesizerSource::start(const WaveFormat &format, BlockCallback onBlock)
{
    // A second start first lets go of the previous tap and converter.
    stop();
    if (!format.isUsablePcm())
        return false;
    auto tap = std::make_unique<SynthAudioTap>();
    if (!m_install(tap.get()))
        return false;
    m_tap = std::move(tap);
    m_format = format;
    m_onBlock = std::move(onBlock);
    // Room for 8192 interleaved stereo frames; pull asks for half the float count.
    m_buffer.resize(2 * 8192);
    return true;
}

void SynthesizerSource::stop()
{
    if (!m_tap)
        return;
    // Audio rendered but not yet pulled is handed on before the tap goes, and the tap is freed
    // only after the installer returns.
    pull();
    m_install(nullptr); // returns once the render thread has let go of the tap
    m_tap.reset();
    // The next start gets a new converter with the tap's rate and a zero position.
    m_converter.reset();
}

void SynthesizerSource::pull()
{
    if (!m_tap)
        return;
    for (;;) {
        const int frames = m_tap->read(m_buffer.data(), int(m_buffer.size() / 2));
        if (frames == 0)
            return;
        if (!m_converter)
            m_converter = std::make_unique<Converter>(m_tap->rate(), m_format);
        int out = 0;
        const QByteArray pcm = m_converter->convert(m_buffer.data(), frames, out);
        if (out > 0 && m_onBlock)
            m_onBlock(pcm, out);
    }
}

SynthesizerSource::Converter::Converter(int rate, const WaveFormat &format)
    : m_format(format), m_step(double(rate) / format.samplesPerSec)
{
}

QByteArray SynthesizerSource::Converter::convert(const float *stereo, int frames, int &framesOut)
{
    QByteArray out;
    framesOut = 0;
    // m_position counts from m_last (input frame -1 of this block).
    while (m_position <= frames - 1 + 1) {
        // With 44100 Hz in and 22050 Hz out the step is 2. A 4-frame block yields outputs at
        // positions 0 and 2 and stops at 4. Position 4 - 4 = 0 then points at the new m_last.
        const int i = int(std::floor(m_position)); // 0 = m_last, k = stereo frame k-1
        if (i >= frames)
            break;
        const double t = m_position - i;
        for (int c = 0; c < m_format.channels; ++c) {
            auto sample = [&](int at, int channel) {
                return at == 0 ? m_last[channel] : stereo[2 * (at - 1) + channel];
            };
            // Mono takes the mean of both channels.
            auto value = [&](int at) {
                return m_format.channels == 1 ? (sample(at, 0) + sample(at, 1)) / 2 : sample(at, c);
            };
            const double v = std::clamp((1 - t) * value(i) + t * value(i + 1), -1.0, 1.0);
            AppendPcmSample(out, v, m_format.bitsPerSample);
        }
        ++framesOut;
        m_position += m_step;
    }
    // pull calls convert only with frames > 0, so a last frame exists.
    m_last[0] = stereo[2 * (frames - 1)];
    m_last[1] = stereo[2 * (frames - 1) + 1];
    m_position -= frames;
    return out;
}
