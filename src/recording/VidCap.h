/*
 * Declares the capture object's public surface and its state. The tunables are plain public
 * fields: they are read only when VCSetSetup builds the capture setup. Capture runs on Create, on
 * each CaptureSequence, and on the abort-mouse setters. Geometry, scale and preview setters apply
 * at once through the backend or the window. Private state holds the compact driver list, the
 * connected index, the window, and the last capabilities, status, setup and format read from the
 * backend.
 */
#pragma once

#include "platform/capture/CaptureBackend.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>

// The capture object: lists the drivers of one backend, connects one to a capture window,
// keeps the capture parameters and passes each capture message to the backend.
class VidCap {
public:
    // `captureFile` is the default work file (the service folder's CAPTURE.AVI).
    VidCap(std::unique_ptr<CaptureBackend> backend, const QString &captureFile);
    // Stops a running capture and disconnects, under a wait cursor; does nothing when
    // disconnected.
    ~VidCap();
    VidCap(const VidCap &) = delete;
    VidCap &operator=(const VidCap &) = delete;

    // Connects driver n (0..DriverCount-1); -1 disconnects; anything else does nothing.
    void Create(long n);

    // -1 while no driver is connected.
    long DriverIndex() const { return m_driverIndex; }
    long DriverCount() const { return m_driverCount; }
    QString DriverName(long n) const;
    QString DriverVersion(long n) const;
    // Null while disconnected.
    QWidget *hWnd() const { return m_window; }

    QWidget *Parent() const { return m_parent; }
    // Used as the parent of the window the next Create builds; an existing window keeps its
    // parent.
    void setParent(QWidget *parent) { m_parent = parent; }
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    long Left() const { return m_left; }
    long Top() const { return m_top; }
    long Width() const { return m_width; }
    long Height() const { return m_height; }
    void setLeft(long v);
    void setTop(long v);
    void setWidth(long v);
    void setHeight(long v);
    bool Scale() const { return m_scale; }
    void setScale(bool on);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    bool Preview() const { return m_preview; }
    void setPreview(bool on);
    long PreviewRate() const { return m_previewRate; }
    void setPreviewRate(long rate);
    bool Overlay() const { return m_overlay; }
    // Only stored; Create passes it to the backend when the driver reports an overlay.
    void setOverlay(bool on) { m_overlay = on; }

    bool HasOverlay() const { return m_hasOverlay; }
    bool HasDlgVideoSource() const { return m_hasDlgVideoSource; }
    bool HasDlgVideoFormat() const { return m_hasDlgVideoFormat; }
    bool HasDlgVideoDisplay() const { return m_hasDlgVideoDisplay; }
    bool HasAudioHardware() const { return m_hasAudioHardware; }

    // Stored; they take effect through the next setup.
    long FrameRate = 15;
    // Frames per second: VCSetSetup derives the frame period and the requested video count from
    // it.
    long IndexSize = 27000;
    long PercentDropForError = 100;
    bool MakeUserHitOK = false;
    bool Yield = false;
    bool CaptureAudio = true;
    bool LimitEnabled = false;
    long TimeLimit = 0;
    long AudioBufferSize = 0; // KB, 0 = the backend's choice
    bool UseCapControl = false;
    long AVStreamMaster = 0;

    bool AbortLeftMouse() const { return m_abortLeftMouse; }
    void setAbortLeftMouse(bool on);
    bool AbortRightMouse() const { return m_abortRightMouse; }
    void setAbortRightMouse(bool on);
    QString CaptureFile() const { return m_captureFile; }
    void setCaptureFile(const QString &name);

    bool FileAlloc(std::int64_t bytes);
    bool SetAudioFormat(const WaveFormat &format);
    int GetAudioFormat(WaveFormat &format);
    bool GetStatus(CaptureStatus &status);
    bool CapturingNow();
    bool CaptureSequence(const QString &fileName);
    bool CaptureSequenceNoFile();
    bool CaptureStop();
    // Always returns false.
    bool CaptureAbort();
    bool GrabFrame();
    bool SaveFrame(const QString &fileName);
    // False with the system's reason in `reason` (when given) when no copy was made.
    bool SaveCaptureAs(const QString &fileName, QString *reason = nullptr);
    void DlgVideoSource();
    void DlgVideoFormat();
    void DlgVideoDisplay();
    void DlgVideoCompression();
    bool OnStatus(CaptureStatusCallback callback);
    bool OnError(CaptureErrorCallback callback);
    bool OnYield(CaptureYieldCallback callback);
    bool OnFrame(CaptureFrameCallback callback);
    bool OnVideoStream(CaptureVideoStreamCallback callback);
    void OnCapControl(CaptureControlCallback callback, bool enable);
    // Gives the next capture file its copyright and artist chunks; false when one is refused.
    bool SetInfoChunks();

    // Public so the host can refit the window or resend the setup after changing the plain fields.
    void VCResizeCaptureWindow();
    void VCSetSetup();

    const VideoFormat &videoFormat() const { return m_videoFormat; }

private:
    // Connected exactly while a driver index is held, which Create and disconnect maintain.
    bool connected() const { return m_driverIndex >= 0; }
    void destroyWindow();
    void disconnect();

    std::unique_ptr<CaptureBackend> m_backend;
    // Filled from index 0 up to m_driverCount; later entries stay empty.
    std::array<QString, CaptureBackend::MaxDrivers> m_names;
    std::array<QString, CaptureBackend::MaxDrivers> m_versions;
    long m_driverCount = 0;
    long m_driverIndex = -1;
    // A QPointer, so it reads null once the window is deleted, also when its parent deletes it.
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_parent;
    QString m_caption = QStringLiteral("Zelvio Video Capture");
    long m_left = 0, m_top = 0, m_width = 160, m_height = 120;
    bool m_scale = true;
    bool m_autoSize = false;
    bool m_preview = false;
    // Frames per second; values of 0 or less are stored but never sent.
    long m_previewRate = 1;
    bool m_overlay = false;
    bool m_hasOverlay = false, m_hasDlgVideoSource = false, m_hasDlgVideoFormat = false;
    bool m_hasDlgVideoDisplay = false, m_hasAudioHardware = false;
    bool m_abortLeftMouse = false, m_abortRightMouse = false;
    QString m_captureFile;
    CaptureControlCallback m_capControl;
    DriverCaps m_caps;
    // The last status read, refreshed by Create and CapturingNow.
    CaptureStatus m_status;
    // Kept between calls so fields VCSetSetup does not touch keep the backend's values.
    CaptureSetup m_setup;
    VideoFormat m_videoFormat;
};
