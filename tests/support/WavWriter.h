#pragma once

#include <QByteArray>

#include <vector>

// Canonical PCM WAV files (RIFF, 16-bit, mono) made in code for the tests.
namespace WavWriter {

QByteArray pcm16(const std::vector<qint16> &samples, int sampleRate);
// A sine tone of `hz` lasting `ms`, at `level` of full scale (0..1).
QByteArray tone(double hz, int ms, int sampleRate = 44100, double level = 0.5);

} // namespace WavWriter
