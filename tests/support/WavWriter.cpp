/*
 * Builds a 44-byte RIFF/WAVE header (one 16-byte PCM fmt chunk, mono, 16-bit) followed by the
 * little-endian samples; tone fills those samples with a rounded sine.
 */
#include "support/WavWriter.h"

#include <QDataStream>
#include <QIODevice>

#include <cmath>

namespace WavWriter {

QByteArray pcm16(const std::vector<qint16> &samples, int sampleRate)
{
    const quint32 dataBytes = quint32(samples.size() * 2);
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData("RIFF", 4);
    // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the data, so
    // 1000 samples give 2000 data bytes and 2036 here.
    s << quint32(36 + dataBytes);
    s.writeRawData("WAVEfmt ", 8);
    s << quint32(16) << quint16(1) << quint16(1) << quint32(sampleRate) << quint32(sampleRate * 2)
      << quint16(2) << quint16(16);
    s.writeRawData("data", 4);
    s << dataBytes;
    for (qint16 sample : samples)
        s << sample;
    return out;
}

QByteArray tone(double hz, int ms, int sampleRate, double level)
{
    // Widened to 64 bits before multiplying; 44100 Hz for 10 ms gives 441 samples, any fraction
    // dropped.
    std::vector<qint16> samples(std::size_t(qint64(sampleRate) * ms / 1000));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            qint16(std::lround(level * 32767 * std::sin(2 * M_PI * hz * double(i) / sampleRate)));
    return pcm16(samples, sampleRate);
}

} // namespace WavWriter
