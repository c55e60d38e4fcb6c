/*
 * Supplies the camera side of FrameCaptureBackend through Qt Multimedia. It lists and connects
 * cameras, feeds their frames into a QVideoSink, and keeps the newest frame with a serial under a
 * mutex. The capture thread reads them through newestFrame. A camera error marks the camera as
 * lost, so the run sees the camera as gone.
 */
#include "platform/capture/QtCameraBackend.h"

#include <QCamera>
#include <QMediaDevices>
#include <QVideoFrame>

namespace {

QList<QCameraDevice> listedCameras()
{
    // The list is cut at MaxDrivers, so the same indexes serve description and connect.
    return QMediaDevices::videoInputs().mid(0, CaptureBackend::MaxDrivers);
}

QString formatText(const QCameraFormat &format)
{
    return QStringLiteral("%1 x %2, %3 fps")
        .arg(format.resolution().width())
        .arg(format.resolution().height())
        .arg(format.maxFrameRate(), 0, 'f', 0);
}

} // namespace

QtCameraBackend::QtCameraBackend(Clock &clock, SoundSourceFactory sound)
    : FrameCaptureBackend(clock, std::move(sound))
{
    m_session.setVideoSink(&m_sink);
    // DirectConnection runs takeFrame on the thread that emits the frame, which is why m_frame and
    // m_serial sit behind m_mutex.
    QObject::connect(
        &m_sink, &QVideoSink::videoFrameChanged, &m_sink,
        [this](const QVideoFrame &frame) { takeFrame(frame); }, Qt::DirectConnection);
}

QtCameraBackend::~QtCameraBackend()
{
    driverDisconnect();
}

bool QtCameraBackend::driverDescription(int index, QString &name, QString &version)
{
    const auto cameras = listedCameras();
    if (index < 0 || index >= cameras.size())
        return false;
    name = cameras[index].description();
    version = QString::fromUtf8(cameras[index].id());
    return true;
}

bool QtCameraBackend::driverConnect(int index)
{
    driverDisconnect();
    const auto cameras = listedCameras();
    if (index < 0 || index >= cameras.size())
        return false;
    m_device = cameras[index];
    m_camera = std::make_unique<QCamera>(m_device);
    QObject::connect(m_camera.get(), &QCamera::errorOccurred, m_camera.get(), [this] {
        std::lock_guard lock(m_mutex);
        m_lost = true;
    });
    m_session.setCamera(m_camera.get());
    {
        std::lock_guard lock(m_mutex);
        // The flags are reset before start, so a previous camera's frame or loss is not reported
        // for this one.
        m_lost = false;
        m_frame = QImage();
    }
    m_camera->start();
    if (m_camera->error() != QCamera::NoError) {
        driverDisconnect();
        return false;
    }
    return true;
}

bool QtCameraBackend::driverDisconnect()
{
    // The capture is ended first, so no run still reads frames once the camera is gone.
    endCapture();
    if (!m_camera)
        return false;
    m_camera->stop();
    m_session.setCamera(nullptr);
    m_camera.reset();
    return true;
}

bool QtCameraBackend::driverGetCaps(DriverCaps &caps)
{
    if (!m_camera)
        return false;
    caps = DriverCaps{};
    caps.hasDlgVideoFormat = !m_device.videoFormats().isEmpty();
    caps.captureInitialized = true;
    return true;
}

bool QtCameraBackend::dlgVideoFormat()
{
    if (!m_camera || !m_formatChooser)
        return false;
    const auto formats = m_device.videoFormats();
    QStringList texts;
    int current = -1;
    for (const QCameraFormat &format : formats) {
        // current stays -1 when the active format is not in the list.
        if (format == m_camera->cameraFormat())
            current = int(texts.size());
        texts << formatText(format);
    }
    const int chosen = m_formatChooser(texts, current);
    if (chosen < 0 || chosen >= formats.size())
        return false;
    m_camera->setCameraFormat(formats[chosen]);
    return true;
}

// Frames that convert to a null image are ignored. Each stored frame raises the serial, so a
// reader can tell a new picture from a repeated one.
void QtCameraBackend::takeFrame(const QVideoFrame &frame)
{
    QImage image = frame.toImage().convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return;
    std::lock_guard lock(m_mutex);
    m_frame = image;
    ++m_serial;
}

bool QtCameraBackend::newestFrame(QImage &image, std::uint64_t &serial)
{
    std::lock_guard lock(m_mutex);
    if (!m_camera || m_lost)
        return false;
    image = m_frame;
    serial = m_serial;
    return true;
}

bool QtCameraBackend::currentVideoFormat(VideoFormat &format) const
{
    if (!m_camera)
        return false;
    QSize size = m_camera->cameraFormat().resolution();
    // Without a valid resolution, the last frame's size is used, or 640 x 480 before any frame has
    // arrived. bitCount 32 matches the RGB32 frames stored by takeFrame.
    if (!size.isValid()) {
        std::lock_guard lock(m_mutex);
        size = m_frame.isNull() ? QSize(640, 480) : m_frame.size();
    }
    format.width = size.width();
    format.height = size.height();
    format.bitCount = 32;
    format.formatSize = 40;
    return true;
}
