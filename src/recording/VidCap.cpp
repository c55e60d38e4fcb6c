/*
 * Wraps one capture backend behind a driver-list and property interface. The constructor records
 * the names and versions of the drivers the backend reports. Create connects one of them and
 * builds a preview window from the stored caption and geometry. It then reads the driver's
 * capabilities, status and format, and writes the preview and capture setup back. Property setters
 * keep their values while disconnected and apply them at once when a driver is connected; the next
 * Create reapplies them either way. Capture, file, dialog and callback calls mostly pass straight
 * to the backend, some only when connected.
 */
#include "recording/VidCap.h"

#include <QApplication>
#include <QWidget>

#include <cmath>

VidCap::VidCap(std::unique_ptr<CaptureBackend> backend, const QString &captureFile)
    : m_backend(std::move(backend)), m_captureFile(captureFile)
{
    // Slots the backend cannot describe are skipped, so found drivers are stored one after
    // another: if only slots 0 and 3 answer, they become indexes 0 and 1.
    for (int i = 0; i < CaptureBackend::MaxDrivers; ++i) {
        QString name, version;
        if (!m_backend->driverDescription(i, name, version))
            continue;
        // Keeps the text up to the first NUL; with no NUL, indexOf gives -1 and left(-1) returns
        // the whole string.
        m_names[m_driverCount] = name.left(name.indexOf(QChar(0)));
        m_versions[m_driverCount] = version.left(version.indexOf(QChar(0)));
        ++m_driverCount;
    }
}

VidCap::~VidCap()
{
    // With no driver there is no capture and no window to tear down.
    if (!connected())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A running capture is stopped before the driver is released.
    if (CapturingNow())
        m_backend->captureStop();
    disconnect();
    QApplication::restoreOverrideCursor();
}

QString VidCap::DriverName(long n) const
{
    // A negative index means the connected driver; with none connected, -1 stays out of range and
    // the result is an empty string.
    if (n < 0)
        n = m_driverIndex;
    return n >= 0 && n < m_driverCount ? m_names[n] : QString();
}

QString VidCap::DriverVersion(long n) const
{
    if (n < 0)
        n = m_driverIndex;
    return n >= 0 && n < m_driverCount ? m_versions[n] : QString();
}

void VidCap::destroyWindow()
{
    // The backend lets go of the preview window before it is deleted. If the window's parent
    // already deleted it, the QPointer reads null and the delete does nothing.
    m_backend->setPreviewWindow(nullptr);
    delete m_window.data();
    m_window = nullptr;
}

void VidCap::disconnect()
{
    // Cleared first so connected() is false from here on.
    m_driverIndex = -1;
    m_backend->driverDisconnect();
    destroyWindow();
}

void VidCap::Create(long n)
{
    if (n == -1) {
        disconnect();
        return;
    }
    if (n < 0 || n >= m_driverCount)
        return;
    // Connecting another driver first releases the current one and its window.
    if (connected()) {
        m_backend->driverDisconnect();
        destroyWindow();
    }
    m_driverIndex = n;
    // The window exists before driverConnect because the backend is given it as the preview
    // target.
    m_window = new QWidget(m_parent);
    m_window->setWindowTitle(m_caption);
    m_window->setGeometry(m_left, m_top, m_width, m_height);
    m_window->show();
    m_backend->setPreviewWindow(m_window);
    // On failure the new window goes and the object stays disconnected.
    if (!m_backend->driverConnect(n)) {
        destroyWindow();
        m_driverIndex = -1;
        return;
    }
    // Cleared first so a previous driver's abilities never carry over when driverGetCaps fails.
    m_hasDlgVideoSource = m_hasDlgVideoFormat = m_hasDlgVideoDisplay = m_hasOverlay = false;
    if (m_backend->driverGetCaps(m_caps)) {
        m_hasDlgVideoSource = m_caps.hasDlgVideoSource;
        m_hasDlgVideoFormat = m_caps.hasDlgVideoFormat;
        m_hasDlgVideoDisplay = m_caps.hasDlgVideoDisplay;
        if (m_caps.hasOverlay) {
            m_hasOverlay = true;
            m_backend->overlay(m_overlay);
        }
    }
    if (m_backend->getStatus(m_status))
        m_hasAudioHardware = m_status.audioHardware;
    m_backend->getVideoFormat(m_videoFormat);
    // The rate is in frames per second and the backend takes milliseconds: 15 gives 1000 / 15 = 66
    // ms, the default 1 gives 1000 ms.
    if (m_previewRate > 0)
        m_backend->previewRate(int(1000 / m_previewRate));
    m_backend->preview(m_preview);
    m_backend->previewScale(m_scale);
    VCResizeCaptureWindow();
    // Reads the backend's setup first, so VCSetSetup overwrites only the fields it sets.
    m_backend->captureGetSetup(m_setup);
    VCSetSetup();
}

void VidCap::VCResizeCaptureWindow()
{
    if (!m_window)
        return;
    int width = m_width, height = m_height;
    // AutoSize takes the driver's image size; if status cannot be read, the window keeps its
    // geometry.
    if (m_autoSize) {
        CaptureStatus status;
        if (!m_backend->getStatus(status))
            return;
        width = status.imageWidth;
        height = status.imageHeight;
    }
    m_window->setGeometry(m_left, m_top, width, height);
}

void VidCap::VCSetSetup()
{
    // Disconnected, nothing is written; the stored values take effect at the next Create.
    if (!connected())
        return;
    // Frame period in microseconds, rounded: 15 fps gives 1e6 / 15 = 66666.67, so 66667.
    m_setup.microSecPerFrame = std::uint32_t(std::lround(1e6 / double(FrameRate)));
    m_setup.makeUserHitOKToCapture = MakeUserHitOK;
    m_setup.percentDropForError = std::uint32_t(PercentDropForError);
    m_setup.yield = Yield;
    m_setup.indexSize = std::uint32_t(IndexSize);
    m_setup.chunkGranularity = 0;
    m_setup.usingDOSMemory = false;
    // Five times the frame rate, so 75 at 15 fps.
    m_setup.numVideoRequested = std::uint32_t(5 * FrameRate);
    m_setup.captureAudio = CaptureAudio;
    m_setup.numAudioRequested = 10;
    m_setup.abortLeftMouse = m_abortLeftMouse;
    m_setup.abortRightMouse = m_abortRightMouse;
    m_setup.limitEnabled = LimitEnabled;
    m_setup.timeLimit = std::uint32_t(TimeLimit);
    m_setup.mciControl = false;
    m_setup.stepCaptureAt2x = false;
    // Kilobytes to bytes; 0 stays 0.
    m_setup.audioBufferSize = std::uint32_t(AudioBufferSize * 1024);
    m_setup.disableWriteCache = true;
    m_setup.avStreamMaster = std::uint32_t(AVStreamMaster);
    m_backend->captureSetSetup(m_setup);
}

void VidCap::setCaption(const QString &caption)
{
    m_caption = caption;
    if (m_window)
        m_window->setWindowTitle(caption);
    VCResizeCaptureWindow();
}

void VidCap::setLeft(long v)
{
    m_left = v;
    VCResizeCaptureWindow();
}

void VidCap::setTop(long v)
{
    m_top = v;
    VCResizeCaptureWindow();
}

void VidCap::setWidth(long v)
{
    m_width = v;
    VCResizeCaptureWindow();
}

void VidCap::setHeight(long v)
{
    m_height = v;
    VCResizeCaptureWindow();
}

void VidCap::setScale(bool on)
{
    m_scale = on;
    // Scale and AutoSize exclude each other: setting one clears the other.
    m_autoSize = false;
    m_backend->previewScale(on);
    VCResizeCaptureWindow();
}

void VidCap::setAutoSize(bool on)
{
    m_autoSize = on;
    m_scale = false;
    VCResizeCaptureWindow();
}

void VidCap::setPreview(bool on)
{
    m_preview = on;
    m_backend->preview(on);
}

void VidCap::setPreviewRate(long rate)
{
    m_previewRate = rate;
    // The rate is always stored; Create passes it on at the next connect.
    if (connected() && rate > 0)
        m_backend->previewRate(int(1000 / rate));
}

void VidCap::setAbortLeftMouse(bool on)
{
    m_abortLeftMouse = on;
    VCSetSetup();
}

void VidCap::setAbortRightMouse(bool on)
{
    m_abortRightMouse = on;
    VCSetSetup();
}

void VidCap::setCaptureFile(const QString &name)
{
    m_captureFile = name;
    m_backend->fileSetCaptureFile(name);
}

bool VidCap::FileAlloc(std::int64_t bytes)
{
    return m_backend->fileAlloc(bytes);
}
bool VidCap::SetAudioFormat(const WaveFormat &format)
{
    return m_backend->setAudioFormat(format);
}
int VidCap::GetAudioFormat(WaveFormat &format)
{
    return m_backend->getAudioFormat(format);
}
bool VidCap::GetStatus(CaptureStatus &status)
{
    return m_backend->getStatus(status);
}

bool VidCap::CapturingNow()
{
    // Refreshes the cached status; a failed read counts as not capturing.
    return m_backend->getStatus(m_status) && m_status.capturingNow;
}

bool VidCap::CaptureSequence(const QString &fileName)
{
    if (!connected())
        return false;
    // An empty name keeps the current capture file.
    if (!fileName.isEmpty())
        m_captureFile = fileName;
    // The backend is always told the file, so the default work file needs no earlier call.
    m_backend->fileSetCaptureFile(m_captureFile);
    VCSetSetup();
    // Without UseCapControl an empty callback is passed, so no control callback runs during this
    // capture.
    m_backend->setCallbackOnCapControl(UseCapControl ? m_capControl : CaptureControlCallback());
    return m_backend->captureSequence();
}

bool VidCap::CaptureSequenceNoFile()
{
    return connected() && m_backend->captureSequenceNoFile();
}

bool VidCap::CaptureStop()
{
    return m_backend->captureStop();
}

bool VidCap::CaptureAbort()
{
    m_backend->captureAbort();
    // Always false, whatever the backend does.
    return false;
}

bool VidCap::GrabFrame()
{
    return connected() && m_backend->grabFrame();
}
bool VidCap::SaveFrame(const QString &fileName)
{
    return m_backend->fileSaveDIB(fileName);
}
bool VidCap::SaveCaptureAs(const QString &fileName, QString *reason)
{
    QString why;
    const bool saved = m_backend->fileSaveAs(fileName, why);
    // Written on success too, with whatever the backend left in `why`.
    if (reason)
        *reason = why;
    return saved;
}

void VidCap::DlgVideoSource()
{
    if (connected() && m_hasDlgVideoSource)
        m_backend->dlgVideoSource();
}

void VidCap::DlgVideoFormat()
{
    if (!connected() || !m_hasDlgVideoFormat)
        return;
    m_backend->dlgVideoFormat();
    // A new format can change the image size, which AutoSize follows.
    VCResizeCaptureWindow();
}

void VidCap::DlgVideoDisplay()
{
    if (connected() && m_hasDlgVideoDisplay)
        m_backend->dlgVideoDisplay();
}

void VidCap::DlgVideoCompression()
{
    if (connected())
        m_backend->dlgVideoCompression();
}

bool VidCap::OnStatus(CaptureStatusCallback cb)
{
    return m_backend->setCallbackOnStatus(std::move(cb));
}
bool VidCap::OnError(CaptureErrorCallback cb)
{
    return m_backend->setCallbackOnError(std::move(cb));
}
bool VidCap::OnYield(CaptureYieldCallback cb)
{
    return m_backend->setCallbackOnYield(std::move(cb));
}
bool VidCap::OnFrame(CaptureFrameCallback cb)
{
    return m_backend->setCallbackOnFrame(std::move(cb));
}

bool VidCap::OnVideoStream(CaptureVideoStreamCallback cb)
{
    return m_backend->setCallbackOnVideoStream(std::move(cb));
}

void VidCap::OnCapControl(CaptureControlCallback callback, bool enable)
{
    // Always stored; when not enabled now, CaptureSequence installs it if UseCapControl is set.
    m_capControl = std::move(callback);
    if (enable)
        m_backend->setCallbackOnCapControl(m_capControl);
}

bool VidCap::SetInfoChunks()
{
    // The texts end with their NUL, which the chunk's length includes.
    const InfoChunk chunks[] = {{"ICOP", QByteArray("Zelvio AV", 10)},
                                {"IART", QByteArray("Guest", 6)}};
    bool allSet = true;
    for (const auto &chunk : chunks)
        allSet = m_backend->fileSetInfoChunk(chunk) && allSet;
    return allSet;
}
