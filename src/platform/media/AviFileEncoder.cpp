/*
 * Writes captured frames, and optionally sound, into an AVI of JPEG frames through one GStreamer
 * pipeline whose video appsrc and optional sound appsrc feed avimux. open() builds it, tags the
 * muxer, then plays it. addFrame() and addSound() stamp each buffer from their own running counts
 * and push it, waiting up to QueueWaitMs for room. takeError() stores a bus error, and finish()
 * skips the end-of-stream wait once an error is stored.
 */
#include "platform/media/AviFileEncoder.h"

#include <gst/gst.h>

#include <algorithm>

namespace {

constexpr std::int64_t NsPerMicro = 1000;
// The capture thread waits this long at most for room in a full input queue (the encoder
// falling behind); a sink that stopped writing fails at once through the bus instead.
constexpr int QueueWaitMs = 10000;

QString quoted(const QString &text)
{
    QString escaped = text;
    escaped.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + escaped + '"';
}

QString pipelineDescription(const AviFileEncoder::Settings &s)
{
    // BGRx takes 4 bytes a pixel, so the queue holds whole frames: 640x480 with 3 queued gives
    // 3,686,400 bytes, and fewer than 1 counts as 1. The framerate is 1000000/microSecPerFrame, so
    // 40000 µs gives 25 frames a second.
    const int frameBytes = s.width * s.height * 4;
    QString text =
        QStringLiteral("appsrc name=video format=time block=false max-bytes=%1 "
                       "caps=video/x-raw,format=BGRx,width=%2,height=%3,framerate=1000000/%4 "
                       "! videoconvert ! jpegenc quality=%5 ! avimux name=mux "
                       "! filesink location=%6")
            .arg(std::max(1, s.queuedFrames) * frameBytes)
            .arg(s.width)
            .arg(s.height)
            .arg(s.microSecPerFrame)
            .arg(std::clamp(s.quality, 1, 100))
            .arg(quoted(s.path));
    if (s.withSound) {
        const QString format = s.sound.bits == 8 ? "U8" : "S16LE";
        const QString caps =
            QStringLiteral("audio/x-raw,format=%1,rate=%2,channels=%3,layout=interleaved")
                .arg(format)
                .arg(s.sound.rate)
                .arg(s.sound.channels);
        // The sound branch ends at "mux.", the muxer named above, as a second stream.
        text += QStringLiteral(" appsrc name=sound format=time block=false caps=%1 "
                               "! audioconvert ! audioresample ! %1 ! mux.")
                    .arg(caps);
    }
    return text;
}

} // namespace

AviFileEncoder::~AviFileEncoder() = default;

bool AviFileEncoder::open(const Settings &settings)
{
    m_settings = settings;
    m_frames = m_soundFrames = 0;
    m_error.clear();
    m_pipeline = std::make_unique<GstAppPipeline>(pipelineDescription(settings));
    if (!m_pipeline->valid()) {
        m_error = m_pipeline->error();
        return false;
    }
    // The tags are set before play(); text outside Latin-1 becomes "?" through toLatin1.
    if (GstElement *mux = m_pipeline->element("mux")) {
        GstTagSetter *tags = GST_TAG_SETTER(mux);
        if (!settings.copyright.isEmpty())
            gst_tag_setter_add_tags(tags, GST_TAG_MERGE_REPLACE, GST_TAG_COPYRIGHT,
                                    settings.copyright.toLatin1().constData(), nullptr);
        if (!settings.artist.isEmpty())
            gst_tag_setter_add_tags(tags, GST_TAG_MERGE_REPLACE, GST_TAG_ARTIST,
                                    settings.artist.toLatin1().constData(), nullptr);
    }
    if (!m_pipeline->play()) {
        m_error = m_pipeline->error();
        return false;
    }
    return true;
}

bool AviFileEncoder::addFrame(const QImage &frame)
{
    if (!m_pipeline)
        return false;
    // A frame of another size is scaled to the set size without keeping its aspect ratio.
    QImage image = frame.size() == QSize(m_settings.width, m_settings.height)
                       ? frame
                       : frame.scaled(m_settings.width, m_settings.height);
    // 0xffRRGGBB words are B, G, R, x bytes on a little-endian machine.
    image = image.convertToFormat(QImage::Format_RGB32);
    QByteArray pixels;
    const int rowBytes = m_settings.width * 4;
    const char *data = reinterpret_cast<const char *>(image.constBits());
    // Rows are copied into a tight buffer only when the image's lines are longer than width*4
    // bytes.
    if (image.bytesPerLine() != rowBytes) {
        pixels.reserve(rowBytes * m_settings.height);
        for (int y = 0; y < m_settings.height; ++y)
            pixels.append(reinterpret_cast<const char *>(image.constScanLine(y)), rowBytes);
        data = pixels.constData();
    }
    // Frame n starts at n*period: at 40000 µs a frame, frame 3 starts at 120,000,000 ns.
    const std::int64_t period = std::int64_t(m_settings.microSecPerFrame) * NsPerMicro;
    if (!m_pipeline->push("video", data, rowBytes * m_settings.height, m_frames * period, period,
                          QueueWaitMs))
        return false;
    // The count grows only after a push succeeds, so a refused frame leaves no gap in the times.
    ++m_frames;
    return true;
}

bool AviFileEncoder::addSound(const char *pcm, int frames)
{
    if (!m_pipeline || !m_settings.withSound || frames <= 0)
        return false;
    const int rate = m_settings.sound.rate;
    // gst_util_uint64_scale computes frames*1e9/rate without overflowing; 44100 frames at 44100 Hz
    // end at exactly one second.
    const std::int64_t pts = gst_util_uint64_scale(m_soundFrames, GST_SECOND, rate);
    const std::int64_t end = gst_util_uint64_scale(m_soundFrames + frames, GST_SECOND, rate);
    if (!m_pipeline->push("sound", pcm, frames * m_settings.sound.bytesPerFrame(), pts, end - pts,
                          QueueWaitMs))
        return false;
    m_soundFrames += frames;
    return true;
}

QString AviFileEncoder::takeError()
{
    const QString text = m_pipeline ? m_pipeline->takeBusError() : QString();
    if (!text.isEmpty())
        m_error = text;
    return text;
}

bool AviFileEncoder::finish()
{
    if (!m_pipeline)
        return false;
    if (!m_error.isEmpty()) { // a failed pipeline never reaches its end: no wait
        m_pipeline.reset();
        return false;
    }
    const bool ok = m_pipeline->finish(30000);
    if (!ok)
        m_error = m_pipeline->error();
    m_pipeline.reset();
    return ok;
}
