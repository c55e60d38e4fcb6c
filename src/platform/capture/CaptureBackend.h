#pragma once

#include "platform/capture/CaptureRecords.h"
#include "platform/capture/WaveFormat.h"

#include <QString>

#include <cstdint>

class QWidget;

// A capture service: the drivers it can list and one capture window's messages, one method
// each. Results follow the messages: true on success, sizes as numbers (0 on failure).
class CaptureBackend {
public:
    virtual ~CaptureBackend() = default;

    static constexpr int MaxDrivers = 9;
    // Name and version of driver `index` (0..8); false when it cannot be listed.
    virtual bool driverDescription(int index, QString &name, QString &version) = 0;
    // The window the preview paints into (null: none).
    virtual void setPreviewWindow(QWidget *window) = 0;

    virtual bool setCallbackOnError(CaptureErrorCallback callback) = 0;
    virtual bool setCallbackOnStatus(CaptureStatusCallback callback) = 0;
    virtual bool setCallbackOnYield(CaptureYieldCallback callback) = 0;
    virtual bool setCallbackOnFrame(CaptureFrameCallback callback) = 0;
    virtual bool setCallbackOnVideoStream(CaptureVideoStreamCallback callback) = 0;
    virtual bool setCallbackOnCapControl(CaptureControlCallback callback) = 0;
    virtual bool driverConnect(int index) = 0;
    virtual bool driverDisconnect() = 0;
    virtual bool driverGetCaps(DriverCaps &caps) = 0;
    virtual bool fileSetCaptureFile(const QString &name) = 0;
    virtual bool fileAlloc(std::int64_t bytes) = 0;
    // Copies the capture file to `name`; false with the system's reason when it could not.
    virtual bool fileSaveAs(const QString &name, QString &reason) = 0;
    virtual bool fileSetInfoChunk(const InfoChunk &chunk) = 0;
    virtual bool fileSaveDIB(const QString &name) = 0;
    virtual bool setAudioFormat(const WaveFormat &format) = 0;
    // Returns the size of the format (18), 0 on failure.
    virtual int getAudioFormat(WaveFormat &format) = 0;
    virtual bool dlgVideoFormat() = 0;
    virtual bool dlgVideoSource() = 0;
    virtual bool dlgVideoDisplay() = 0;
    // Returns the format's size, 0 on failure.
    virtual int getVideoFormat(VideoFormat &format) = 0;
    virtual int getVideoFormatSize() = 0;
    virtual bool dlgVideoCompression() = 0;
    virtual bool preview(bool on) = 0;
    virtual bool overlay(bool on) = 0;
    virtual bool previewRate(int intervalMs) = 0;
    virtual bool previewScale(bool on) = 0;
    virtual bool getStatus(CaptureStatus &status) = 0;
    virtual bool grabFrame() = 0;
    virtual bool captureSequence() = 0;
    virtual bool captureSequenceNoFile() = 0;
    virtual bool captureSetSetup(const CaptureSetup &setup) = 0;
    virtual bool captureGetSetup(CaptureSetup &setup) = 0;
    virtual bool captureStop() = 0;
    virtual bool captureAbort() = 0;
};
