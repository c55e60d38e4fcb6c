#pragma once

#include "platform/capture/FrameCaptureBackend.h"

#include <QCameraDevice>
#include <QCameraFormat>
#include <QMediaCaptureSession>
#include <QVideoSink>

#include <memory>
#include <mutex>

class QCamera;

// The cameras Qt Multimedia (GStreamer) can open: at most nine listed, one connected at a
// time into a capture session whose video sink keeps the newest frame as a 32-bit image.
// No overlay, source or display dialog; the format dialog picks one of the camera's formats.
class QtCameraBackend : public FrameCaptureBackend {
public:
    // Asks for one of `formats` (descriptions) with `current` selected; -1 on cancel.
    using FormatChooser = std::function<int(const QStringList &formats, int current)>;

    QtCameraBackend(Clock &clock, SoundSourceFactory sound);
    ~QtCameraBackend() override;

    void setFormatChooser(FormatChooser chooser) { m_formatChooser = std::move(chooser); }

    bool driverDescription(int index, QString &name, QString &version) override;
    bool driverConnect(int index) override;
    bool driverDisconnect() override;
    bool driverGetCaps(DriverCaps &caps) override;
    bool dlgVideoFormat() override;
    bool dlgVideoSource() override { return false; }
    bool dlgVideoDisplay() override { return false; }
    bool overlay(bool) override { return false; }

protected:
    bool newestFrame(QImage &image, std::uint64_t &serial) override;
    bool currentVideoFormat(VideoFormat &format) const override;

private:
    void takeFrame(const QVideoFrame &frame);

    FormatChooser m_formatChooser;
    QCameraDevice m_device;
    std::unique_ptr<QCamera> m_camera;
    QMediaCaptureSession m_session;
    QVideoSink m_sink;
    mutable std::mutex m_mutex; // frames arrive on the media thread
    QImage m_frame;
    std::uint64_t m_serial = 0;
    bool m_lost = false;
};
