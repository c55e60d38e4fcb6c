#pragma once

#include "platform/capture/CaptureBackend.h"
#include "platform/capture/CaptureRun.h"
#include "platform/capture/FrameSource.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>

class QLabel;

// The part of a capture backend that does not depend on where the pictures come from: the
// capture file and its runs, photos, the sound format, the preview and the callbacks, which
// run on the thread that made the backend (the GUI thread), in order. A callback still
// queued when a later capture starts is dropped. Subclasses list and connect the cameras
// and hand out their newest frame.
class FrameCaptureBackend : public CaptureBackend, protected FrameSource {
public:
    // The sound source of a capture with sound, for its setup; null when there is none.
    using SoundSourceFactory =
        std::function<std::unique_ptr<AudioRecordSource>(const CaptureSetup &setup)>;
    // Asks for a JPEG quality (1..100) starting from the current one; nothing on cancel.
    using QualityChooser = std::function<std::optional<int>(int current)>;

    FrameCaptureBackend(Clock &clock, SoundSourceFactory sound);
    ~FrameCaptureBackend() override;

    void setQualityChooser(QualityChooser chooser) { m_qualityChooser = std::move(chooser); }
    // The status texts of the captures started from now on.
    void setTexts(const CaptureTexts &texts) { m_texts = texts; }
    int jpegQuality() const { return m_quality; }

    void setPreviewWindow(QWidget *window) override;
    bool setCallbackOnError(CaptureErrorCallback callback) override;
    bool setCallbackOnStatus(CaptureStatusCallback callback) override;
    bool setCallbackOnYield(CaptureYieldCallback callback) override;
    bool setCallbackOnFrame(CaptureFrameCallback callback) override;
    bool setCallbackOnVideoStream(CaptureVideoStreamCallback callback) override;
    bool setCallbackOnCapControl(CaptureControlCallback callback) override;
    bool fileSetCaptureFile(const QString &name) override;
    bool fileAlloc(std::int64_t bytes) override;
    bool fileSaveAs(const QString &name, QString &reason) override;
    bool fileSetInfoChunk(const InfoChunk &chunk) override;
    bool fileSaveDIB(const QString &name) override;
    bool setAudioFormat(const WaveFormat &format) override;
    int getAudioFormat(WaveFormat &format) override;
    int getVideoFormat(VideoFormat &format) override;
    int getVideoFormatSize() override;
    bool dlgVideoCompression() override;
    bool preview(bool on) override;
    bool previewRate(int intervalMs) override;
    bool previewScale(bool on) override;
    bool getStatus(CaptureStatus &status) override;
    bool grabFrame() override;
    bool captureSequence() override;
    bool captureSequenceNoFile() override;
    bool captureSetSetup(const CaptureSetup &setup) override;
    bool captureGetSetup(CaptureSetup &setup) override;
    bool captureStop() override;
    bool captureAbort() override;

protected:
    // The connected camera's picture format; false while none is connected.
    virtual bool currentVideoFormat(VideoFormat &format) const = 0;
    bool hasSoundSource() const { return bool(m_soundFactory); }
    // Ends a running capture and the preview; subclasses call it when they disconnect.
    void endCapture();
    // Reports as the capture does: the callback runs later on the GUI thread.
    void reportError(int id, const QString &text);
    void reportStatus(int id, const QString &text);

private:
    bool startCapture(bool toFile);
    // The run ends before its sound source: a source's last blocks go into the run.
    void releaseRun();
    void post(std::function<void()> call);
    void paintPreview();

    Clock &m_clock;
    SoundSourceFactory m_soundFactory;
    QualityChooser m_qualityChooser;
    int m_quality = 85;
    CaptureTexts m_texts;

    CaptureErrorCallback m_onError;
    CaptureStatusCallback m_onStatus;
    CaptureYieldCallback m_onYield;
    CaptureFrameCallback m_onFrame;
    CaptureVideoStreamCallback m_onVideoStream;
    CaptureControlCallback m_onCapControl;

    QString m_captureFile;
    QByteArray m_copyright, m_artist; // for the next capture file
    WaveFormat m_soundFormat;
    CaptureSetup m_setup;

    std::unique_ptr<AudioRecordSource> m_sound;
    std::unique_ptr<CaptureRun> m_run;
    std::shared_ptr<std::atomic<int>> m_generation = std::make_shared<std::atomic<int>>(0);
    QObject m_receiver; // in the GUI thread: the posted callbacks run there

    QPointer<QWidget> m_window;
    QPointer<QLabel> m_previewLabel;
    QTimer m_previewTimer;
    bool m_previewOn = false;
    bool m_previewScale = true;
};
