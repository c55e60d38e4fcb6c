#pragma once

#include "platform/capture/FrameCaptureBackend.h"

#include <QStringList>

#include <mutex>
#include <set>

// A camera without hardware, for tests and for ZELVIO_CAPTURE=testpattern: eight colour bars
// with the frame number, a new frame every `framesPerSecond` of the clock. What it lists,
// which indexes fail and what it can do are configurable; errors and statuses can be
// injected.
class TestPatternBackend : public FrameCaptureBackend {
public:
    struct Config {
        QStringList drivers{QStringLiteral("Zelvio Test Pattern")};
        std::set<int> unlisted;    // indexes that fail to list
        std::set<int> failConnect; // indexes that fail to connect
        DriverCaps caps;           // flags reported on connection
        int width = 160;
        int height = 120;
        bool palette = false;        // an 8-bit palette format (format size 40 + 4 x 256)
        double framesPerSecond = 30; // of the camera, on the clock
    };
    // The colours of the bars, left to right.
    static const QList<QRgb> &barColours();

    TestPatternBackend(Clock &clock, SoundSourceFactory sound, Config config);
    TestPatternBackend(Clock &clock, SoundSourceFactory sound)
        : TestPatternBackend(clock, std::move(sound), Config{})
    {
    }
    ~TestPatternBackend() override;

    // The camera stops delivering: a running capture ends with an error.
    void loseCamera();
    // An error or status as if the capture service sent it.
    void injectError(int id, const QString &text) { reportError(id, text); }
    void injectStatus(int id, const QString &text) { reportStatus(id, text); }

    bool driverDescription(int index, QString &name, QString &version) override;
    bool driverConnect(int index) override;
    bool driverDisconnect() override;
    bool driverGetCaps(DriverCaps &caps) override;
    bool dlgVideoFormat() override { return m_connected && m_config.caps.hasDlgVideoFormat; }
    bool dlgVideoSource() override { return m_connected && m_config.caps.hasDlgVideoSource; }
    bool dlgVideoDisplay() override { return m_connected && m_config.caps.hasDlgVideoDisplay; }
    bool overlay(bool on) override { return m_connected && m_config.caps.hasOverlay && on; }

protected:
    bool newestFrame(QImage &image, std::uint64_t &serial) override;
    bool currentVideoFormat(VideoFormat &format) const override;

private:
    QImage draw(std::uint64_t number) const;

    Clock &m_clock;
    Config m_config;
    bool m_connected = false;
    std::mutex m_mutex; // frames are taken on the capture thread
    bool m_lost = false;
    ClockMicros m_connectedAt = 0;
    QImage m_frame;
    std::uint64_t m_number = ~0ULL;
};
