/*
 * Maps the audio-encoder settings to a GStreamer encoder and drives one appsrc pipeline that turns
 * pushed PCM into a file. open() builds and plays the pipeline from pipelineDescription(). add()
 * stamps each block with times from a running frame count and pushes it without waiting. add(),
 * failed() and finish() share noteFailure(), which records the failure once. finish() ends the
 * stream and waits; stop() drops it at once; both leave the encoder closed until the next open().
 */
#include "platform/media/AudioFileEncoder.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace {

constexpr std::int64_t NsPerSecond = 1'000'000'000;
// At 22050 Hz, 2 channels and 16 bits, 30 seconds is 22050*2*2*30 = 2,646,000 bytes of queue.
constexpr int QueuedSeconds = 30;

QString quoted(const QString &text)
{
    QString escaped = text;
    // Backslashes are escaped first, so the one added before each quote is not doubled; the result
    // is one gst-launch value, spaces and all.
    escaped.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + escaped + '"';
}

QString encoderElements(const AudioEncoderChoice &c)
{
    switch (c.kind) {
    case AudioEncoderChoice::Kind::Mp3:
        if (c.bitrateKbps > 0)
            return QStringLiteral("lamemp3enc target=bitrate cbr=true bitrate=%1")
                .arg(c.bitrateKbps);
        return QStringLiteral("lamemp3enc");
    case AudioEncoderChoice::Kind::Ogg:
        if (c.vorbisQuality >= 0)
            return QStringLiteral("audioconvert ! vorbisenc quality=%1 ! oggmux")
                .arg(c.vorbisQuality / 10.0, 0, 'f', 1);
        if (c.bitrateKbps > 0)
            return QStringLiteral("audioconvert ! vorbisenc bitrate=%1 ! oggmux")
                .arg(c.bitrateKbps * 1000);
        return QStringLiteral("audioconvert ! vorbisenc ! oggmux");
    case AudioEncoderChoice::Kind::Wav:
        break;
    }
    return QStringLiteral("wavenc");
}

} // namespace

QString AudioEncoderChoice::programName(const QString &program)
{
    QString name = program.trimmed();
    name = name.mid(name.lastIndexOf('/') + 1);
    const int dot = name.lastIndexOf('.');
    // dot > 0 keeps a name that only starts with a dot whole; "/usr/bin/lame.exe" gives "lame".
    if (dot > 0)
        name.truncate(dot);
    return name;
}

AudioEncoderChoice AudioEncoderChoice::from(const QString &program, const QString &parameters)
{
    AudioEncoderChoice c;
    const QString name = programName(program).toLower();
    if (name == "lame" || name == "mp3")
        c.kind = Kind::Mp3;
    else if (name == "oggenc" || name == "ogg" || name == "vorbis")
        c.kind = Kind::Ogg;
    else if (!name.isEmpty() && name != "wav")
        c.known = false;

    const QStringList words = parameters.split(' ', Qt::SkipEmptyParts);
    // Each word is read with the one after it; a value that is not a number skips the pair, "-b 0"
    // keeps the default bitrate, and "-q 15" is clamped to 10.
    for (int i = 0; i + 1 < words.size(); ++i) {
        bool ok = false;
        const int value = words[i + 1].toInt(&ok);
        if (!ok)
            continue;
        if (words[i] == "-b" && value > 0)
            c.bitrateKbps = value;
        else if (words[i] == "-q")
            c.vorbisQuality = std::clamp(value, 0, 10);
    }
    return c;
}

QString AudioEncoderChoice::extension() const
{
    switch (kind) {
    case Kind::Mp3:
        return QStringLiteral("MP3");
    case Kind::Ogg:
        return QStringLiteral("OGG");
    case Kind::Wav:
        break;
    }
    return QStringLiteral("WAV");
}

QString AudioFileEncoder::pipelineDescription(const Settings &s)
{
    const QString caps =
        QStringLiteral("audio/x-raw,format=%1,rate=%2,channels=%3,layout=interleaved")
            .arg(s.bits == 8 ? "U8" : "S16LE")
            .arg(s.rate)
            .arg(s.channels);
    // Never blocking: the window thread feeds it. The queue holds QueuedSeconds of sound for
    // an encoder that falls behind; past that the recording fails instead of waiting.
    const qint64 queueBytes = qint64(s.rate) * s.channels * s.bits / 8 * QueuedSeconds;
    // One arg() for all: a "%1" in the path must stay as it is.
    return QStringLiteral("appsrc name=sound format=time block=false max-bytes=%4 caps=%1 "
                          "! audioconvert ! audioresample ! %1 ! %2 ! filesink location=%3")
        .arg(caps, encoderElements(s.choice), quoted(s.path), QString::number(queueBytes));
}

AudioFileEncoder::~AudioFileEncoder()
{
    stop();
}

bool AudioFileEncoder::open(const Settings &settings)
{
    m_settings = settings;
    m_frames = 0;
    m_error.clear();
    m_diskFull = m_failed = false;
    m_pipeline = std::make_unique<GstAppPipeline>(pipelineDescription(settings));
    // The pipeline is dropped on either failure, so isOpen() is false and add() returns false.
    if (!m_pipeline->valid() || !m_pipeline->play()) {
        m_error = m_pipeline->error();
        m_pipeline.reset();
        return false;
    }
    return true;
}

bool AudioFileEncoder::add(const char *pcm, int frames)
{
    if (!m_pipeline || frames <= 0)
        return m_pipeline != nullptr;
    const int bytes = frames * m_settings.channels * m_settings.bits / 8;
    // Times come from the total frame count, so rounding never drifts: at 22050 Hz, 100 frames end
    // at 4535147 ns and the next block starts exactly there.
    const std::int64_t pts = m_frames * NsPerSecond / m_settings.rate;
    m_frames += frames;
    const std::int64_t end = m_frames * NsPerSecond / m_settings.rate;
    if (!m_failed && m_pipeline->push("sound", pcm, bytes, pts, end - pts))
        return true;
    if (!m_failed)
        noteFailure();
    return false;
}

bool AudioFileEncoder::failed()
{
    if (!m_failed && m_pipeline && m_pipeline->failed())
        noteFailure();
    return m_failed;
}

void AudioFileEncoder::noteFailure()
{
    m_failed = true;
    const QString text = m_pipeline->takeBusError();
    if (!text.isEmpty())
        m_error = text;
    m_diskFull = m_diskFull || m_pipeline->diskFull();
}

bool AudioFileEncoder::finish()
{
    if (!m_pipeline)
        return false;
    if (failed()) { // a failed pipeline never reaches its end: no wait
        stop();
        return false;
    }
    // Waits at most 30 s for the end of stream; on failure the bus error is preferred, then the
    // pipeline's own.
    const bool ok = m_pipeline->finish(30'000);
    if (!ok) {
        m_error = m_pipeline->takeBusError();
        if (m_error.isEmpty())
            m_error = m_pipeline->error();
    }
    m_pipeline.reset();
    return ok;
}

void AudioFileEncoder::stop()
{
    if (m_pipeline)
        m_pipeline->stop();
    m_pipeline.reset();
}
