/*
 * Runs parec, and optionally a pacat playing /dev/zero, against the test sound server. Each call
 * to poll appends parec's raw 16-bit output to the samples and timestamps the poll if it brought
 * data. The analyses work on the sample vector alone and clamp their ranges to what has been
 * recorded. stop makes a last poll and ends both processes, and the destructor calls it.
 */
#include "support/SinkRecording.h"

#include "support/PulseAudioServer.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

SinkRecording::SinkRecording(const PulseAudioServer &server) : m_server(server) {}

SinkRecording::~SinkRecording()
{
    stop();
}

bool SinkRecording::start(bool keepSinkRunning)
{
    if (keepSinkRunning) {
        // A short latency, like the streams it plays beside: a long one has the sink serve
        // them all in long bursts, and a stream with a short buffer would run dry between them.
        m_silence.setProcessEnvironment(m_server.clientEnvironment());
        m_silence.start("pacat",
                        {"--server=" + m_server.address(), "--playback",
                         "--device=" + PulseAudioServer::sinkName(), "--raw", "--format=s16le",
                         "--channels=2", "--rate=44100", "--latency-msec=10", "/dev/zero"});
        if (!m_silence.waitForStarted(5000)) {
            m_error = "pacat did not start: " + m_silence.errorString();
            return false;
        }
    }
    m_parec.setProcessEnvironment(m_server.clientEnvironment());
    m_parec.start("parec",
                  {"--server=" + m_server.address(), "--device=" + PulseAudioServer::monitorName(),
                   "--raw", "--format=s16le", "--channels=1",
                   "--rate=" + QString::number(SampleRate), "--latency-msec=10"});
    if (!m_parec.waitForStarted(5000)) {
        m_error = "parec did not start: " + m_parec.errorString();
        return false;
    }
    // Waits up to 5 s for the first sample, so a successful start means the monitor is already
    // delivering.
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired() && poll() == 0)
        m_parec.waitForReadyRead(100);
    if (m_samples.empty()) {
        m_error =
            "parec delivered nothing: " + QString::fromLocal8Bit(m_parec.readAllStandardError());
        return false;
    }
    return true;
}

qint64 SinkRecording::poll()
{
    // A read can end mid-sample: of 5 bytes read, 2 samples are copied and the odd byte waits in
    // m_partial for the next read.
    m_partial += m_parec.readAllStandardOutput();
    const qsizetype whole = m_partial.size() / 2;
    const size_t old = m_samples.size();
    m_samples.resize(old + size_t(whole));
    std::memcpy(m_samples.data() + old, m_partial.constData(), size_t(whole) * 2);
    m_partial.remove(0, whole * 2);
    if (whole > 0) {
        using namespace std::chrono;
        const auto now = duration_cast<microseconds>(steady_clock::now().time_since_epoch());
        m_polls.push_back({qint64(now.count()), qint64(m_samples.size())});
    }
    return qint64(m_samples.size());
}

qint64 SinkRecording::playedAtUs(qint64 n) const
{
    // The polls are in order of both time and samples: from the first that read sample n.
    auto poll = std::upper_bound(m_polls.begin(), m_polls.end(), n,
                                 [](qint64 sample, const auto &p) { return sample < p.second; });
    if (poll == m_polls.end())
        return -1;
    const qint64 firstRead = poll->first;
    qint64 best = poll->first;
    for (; poll != m_polls.end() && poll->first - firstRead <= 2'000'000; ++poll)
        best = std::min(best, poll->first - (poll->second - 1 - n) * 1'000'000 / SampleRate);
    return best;
}

namespace {
// Asks the process to end, and kills it if it has not finished within 3 s.
void end(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}
} // namespace

void SinkRecording::stop()
{
    // Collects what parec delivered before it is terminated.
    if (m_parec.state() != QProcess::NotRunning)
        poll();
    end(m_parec);
    end(m_silence);
}

int SinkRecording::peak(qint64 from, qint64 to) const
{
    int most = 0;
    to = std::min<qint64>(to, qint64(m_samples.size()));
    for (qint64 i = std::max<qint64>(from, 0); i < to; ++i)
        most = std::max(most, std::abs(int(m_samples[size_t(i)])));
    return most;
}

double SinkRecording::rmsDb(qint64 from, qint64 to) const
{
    to = std::min<qint64>(to, qint64(m_samples.size()));
    from = std::max<qint64>(from, 0);
    double energy = 0;
    qint64 counted = 0, zeros = 0;
    for (qint64 i = from; i < to; ++i) {
        const double x = m_samples[size_t(i)];
        // With GapSamples 8, zeros 1 to 7 are counted at first. The 8th takes back 7, so the whole
        // run counts nothing, and further zeros are not counted. Zeros add no energy either way.
        zeros = x == 0 ? zeros + 1 : 0;
        // A run of zeros counts until it grows into a gap, then is taken back.
        if (zeros == GapSamples)
            counted -= GapSamples - 1;
        else if (zeros < GapSamples)
            ++counted;
        energy += x * x;
    }
    if (counted <= 0 || energy <= 0)
        return -200;
    // Mean square in dB less 20·log10(32768), so a constant full-scale sample gives 0 dB.
    return 10 * std::log10(energy / double(counted)) - 20 * std::log10(32768.0);
}

qint64 SinkRecording::firstAbove(qint64 from, int threshold) const
{
    for (qint64 i = std::max<qint64>(from, 0); i < qint64(m_samples.size()); ++i)
        if (std::abs(int(m_samples[size_t(i)])) > threshold)
            return i;
    return -1;
}

double SinkRecording::pitch(qint64 from, qint64 to, int lowestHz, int highestHz) const
{
    to = std::min<qint64>(to, qint64(m_samples.size()));
    from = std::max<qint64>(from, 0);
    // Lags in samples: 880 Hz gives 50 and 220 Hz gives 200. The range must hold more than
    // 2·maxLag samples.
    const int minLag = SampleRate / highestHz, maxLag = SampleRate / lowestHz;
    if (minLag < 1 || to - from <= 2 * maxLag)
        return 0;
    std::vector<double> r(size_t(maxLag + 2), 0.0);
    // Computes one lag beyond each end so the parabola below always has both neighbours. Each sum
    // is divided by its overlap length, so longer lags are not penalized for having fewer
    // products.
    for (int lag = minLag - 1; lag <= maxLag + 1; ++lag) {
        double sum = 0;
        for (qint64 i = from; i + lag < to; ++i)
            sum += double(m_samples[size_t(i)]) * m_samples[size_t(i + lag)];
        r[size_t(lag)] = sum / double(to - from - lag);
    }
    int best = minLag;
    for (int lag = minLag; lag <= maxLag; ++lag)
        if (r[size_t(lag)] > r[size_t(best)])
            best = lag;
    // The peak between whole lags, through a parabola over its neighbours.
    const double a = r[size_t(best - 1)], b = r[size_t(best)], c = r[size_t(best + 1)];
    const double bend = a - 2 * b + c;
    // Only a downward bend is a true peak. With a=1, b=2, c=1.5: bend = -1.5 and shift =
    // 0.5·(-0.5)/(-1.5) ≈ 0.167.
    const double shift = bend < 0 ? 0.5 * (a - c) / bend : 0.0;
    return double(SampleRate) / (best + shift);
}

std::vector<SinkRecording::Sound> SinkRecording::sounds(qint64 from, int threshold,
                                                        int partingMs) const
{
    const qint64 parting = samplesOfMs(partingMs);
    std::vector<Sound> found;
    for (qint64 i = std::max<qint64>(from, 0); i < qint64(m_samples.size()); ++i) {
        if (std::abs(int(m_samples[size_t(i)])) <= threshold)
            continue;
        // A loud sample more than `parting` samples after the last loud one starts a new sound;
        // otherwise it extends the current one.
        if (found.empty() || i - found.back().last > parting)
            found.push_back({i, i});
        found.back().last = i;
    }
    return found;
}
