#pragma once

#include <QProcess>
#include <QString>

#include <utility>
#include <vector>

class PulseAudioServer;

// Records the null sink's monitor of a PulseAudioServer with parec: mono 16-bit samples at
// SampleRate, read as they come while the caller's event loop or waits run.
// A null sink's monitor delivers nothing while no stream plays into the sink, so such a
// recording leaves out the time a new stream takes to start. With the sink kept running (a
// silent stream of zeros plays into it from the recording's start), every sample is a moment
// of real time, and the recording measures when things are heard.
class SinkRecording {
public:
    static constexpr int SampleRate = 44100;

    explicit SinkRecording(const PulseAudioServer &server);
    ~SinkRecording();

    // Starts parec and waits until samples flow; false with error() when they do not.
    // `keepSinkRunning` first starts a silent stream into the sink, running until stop().
    bool start(bool keepSinkRunning = false);
    // Reads what parec delivered so far; returns the number of samples recorded.
    qint64 poll();
    // With the sink kept running: the steady clock's time, in microseconds, at which sample `n`
    // was played, at the earliest that the polls allow (a sample read at t with k after it was
    // played k samples' time before t), so that a poll made late on a busy machine does not
    // move it. Only polls within 2 s after the first that read it count: later ones would carry
    // the sink's drift against the clock. -1 for a sample not read yet.
    qint64 playedAtUs(qint64 n) const;
    void stop();
    QString error() const { return m_error; }

    const std::vector<qint16> &samples() const { return m_samples; }
    // Largest absolute sample in [from, to).
    int peak(qint64 from, qint64 to) const;
    // The root-mean-square level in dB of full scale of what sounds in [from, to): runs of
    // GapSamples or more zero samples, the gaps a stream that fell behind leaves, are left
    // out. -200 when nothing sounds.
    double rmsDb(qint64 from, qint64 to) const;
    static constexpr int GapSamples = 8;
    // The first sample at or after `from` whose magnitude exceeds `threshold`, or -1.
    qint64 firstAbove(qint64 from, int threshold) const;
    // The sounds heard from `from` on: runs of samples above `threshold`, parted by at least
    // `partingMs` below it; each from its first sample to its last above it.
    struct Sound {
        qint64 first = 0;
        qint64 last = 0;
        double lengthMs() const { return msOfSamples(last - first); }
    };
    std::vector<Sound> sounds(qint64 from, int threshold, int partingMs) const;
    // The pitch in Hz of [from, to): the lag of the strongest autocorrelation between the
    // two frequencies. Keep the range within an octave each side of the note expected, so
    // that neither its octave below nor above is taken.
    double pitch(qint64 from, qint64 to, int lowestHz, int highestHz) const;

    static qint64 samplesOfMs(double ms) { return qint64(ms * SampleRate / 1000.0); }
    static double msOfSamples(qint64 n) { return double(n) * 1000.0 / SampleRate; }

private:
    const PulseAudioServer &m_server;
    QProcess m_parec;
    QProcess m_silence; // keeps the sink running
    std::vector<qint16> m_samples;
    // (steady clock us, samples recorded) at each poll that found new samples: noting every turn
    // of a caller's loop would grow the list by millions.
    std::vector<std::pair<qint64, qint64>> m_polls;
    QByteArray m_partial;
    QString m_error;
};
