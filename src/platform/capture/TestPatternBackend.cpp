/*
 * Simulates a camera from a Config with no hardware. Connecting records the clock time. Each
 * newestFrame call turns the elapsed time into a frame number and redraws the colour bars and that
 * number only when the number changes. The frame, number, connection time and lost flag are shared
 * with the capture thread under m_mutex. loseCamera makes frames stop until the next connect.
 */
#include "platform/capture/TestPatternBackend.h"

#include <QPainter>

#include <cmath>

const QList<QRgb> &TestPatternBackend::barColours()
{
    // Built once on first use; draw also uses it as the palette, and it holds the white and black
    // of the number box.
    static const QList<QRgb> colours{qRgb(255, 255, 255), qRgb(255, 255, 0), qRgb(0, 255, 255),
                                     qRgb(0, 255, 0),     qRgb(255, 0, 255), qRgb(255, 0, 0),
                                     qRgb(0, 0, 255),     qRgb(0, 0, 0)};
    return colours;
}

TestPatternBackend::TestPatternBackend(Clock &clock, SoundSourceFactory sound, Config config)
    : FrameCaptureBackend(clock, std::move(sound)), m_clock(clock), m_config(std::move(config))
{
}

TestPatternBackend::~TestPatternBackend()
{
    endCapture();
}

void TestPatternBackend::loseCamera()
{
    std::lock_guard lock(m_mutex);
    m_lost = true;
}

bool TestPatternBackend::driverDescription(int index, QString &name, QString &version)
{
    // Unlisted indexes are refused even when they are inside the driver list.
    if (index < 0 || index >= m_config.drivers.size() || m_config.unlisted.count(index))
        return false;
    name = m_config.drivers[index];
    version = QStringLiteral("testpattern:%1").arg(index);
    return true;
}

bool TestPatternBackend::driverConnect(int index)
{
    QString name, version;
    // Going through driverDescription means an unlisted index can never connect either.
    if (!driverDescription(index, name, version) || m_config.failConnect.count(index))
        return false;
    std::lock_guard lock(m_mutex);
    m_connected = true;
    // A reconnect clears an earlier loseCamera.
    m_lost = false;
    m_connectedAt = m_clock.now();
    // Matches no frame number that a fresh connection produces, so the first newestFrame call
    // draws.
    m_number = ~0ULL;
    return true;
}

bool TestPatternBackend::driverDisconnect()
{
    endCapture();
    std::lock_guard lock(m_mutex);
    const bool was = m_connected;
    m_connected = false;
    return was;
}

bool TestPatternBackend::driverGetCaps(DriverCaps &caps)
{
    if (!m_connected)
        return false;
    caps = m_config.caps;
    return true;
}

bool TestPatternBackend::currentVideoFormat(VideoFormat &format) const
{
    if (!m_connected)
        return false;
    format.width = m_config.width;
    format.height = m_config.height;
    format.bitCount = m_config.palette ? 8 : 32;
    // 40 header bytes plus 256 four-byte palette entries: 1064 when palette is set.
    format.formatSize = m_config.palette ? 40 + 4 * 256 : 40;
    return true;
}

bool TestPatternBackend::newestFrame(QImage &image, std::uint64_t &serial)
{
    std::lock_guard lock(m_mutex);
    if (!m_connected || m_lost)
        return false;
    // At 30 frames per second, 0.12 s after connecting gives floor(3.6) = 3. Calls until 0.1333 s
    // reuse frame 3 and report serial 3 again.
    const double seconds = double(m_clock.now() - m_connectedAt) / 1e6;
    const auto number = std::uint64_t(std::floor(seconds * m_config.framesPerSecond));
    if (number != m_number) {
        m_number = number;
        m_frame = draw(number);
    }
    image = m_frame;
    serial = number;
    return true;
}

QImage TestPatternBackend::draw(std::uint64_t number) const
{
    QImage image(m_config.width, m_config.height, QImage::Format_RGB32);
    const auto &colours = barColours();
    const int bars = int(colours.size());
    QPainter painter(&image);
    for (int i = 0; i < bars; ++i) {
        // Edges come from integer division, so the bars tile the width with no gap. A width of 100
        // gives edges 0, 12, 25, 37, 50, 62, 75, 87, 100.
        const int left = m_config.width * i / bars;
        const int right = m_config.width * (i + 1) / bars;
        painter.fillRect(left, 0, right - left, m_config.height, QColor(colours[i]));
    }
    // The number sits in a box in the lower quarter, so the bars above stay plain.
    const QRect box(0, m_config.height * 3 / 4, m_config.width, m_config.height / 4);
    painter.fillRect(box, Qt::black);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, QString::number(number));
    painter.end();
    if (m_config.palette)
        return image.convertToFormat(QImage::Format_Indexed8, colours, Qt::ThresholdDither);
    return image;
}
