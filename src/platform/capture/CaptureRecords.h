#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

// What a connected driver can do.
struct DriverCaps {
    int deviceIndex = 0;
    bool hasOverlay = false;
    bool hasDlgVideoSource = false;
    bool hasDlgVideoFormat = false;
    bool hasDlgVideoDisplay = false;
    bool captureInitialized = false;
    bool driverSuppliesPalettes = false;
};

// The capture's state as the driver reports it.
struct CaptureStatus {
    int imageWidth = 0;
    int imageHeight = 0;
    bool liveWindow = false;
    bool overlayWindow = false;
    bool scale = false;
    bool audioHardware = false;
    bool captureFileExists = false;
    std::uint32_t currentVideoFrame = 0;
    std::uint32_t currentVideoFramesDropped = 0;
    std::uint32_t currentWaveSamples = 0;
    std::uint32_t currentTimeElapsedMS = 0;
    bool capturingNow = false;
    int returnCode = 0;
    int numVideoAllocated = 0;
    int numAudioAllocated = 0;
};

// The capture parameters. Fields that mean nothing to a backend are only kept.
struct CaptureSetup {
    std::uint32_t microSecPerFrame = 66667;
    bool makeUserHitOKToCapture = false;
    std::uint32_t percentDropForError = 10;
    bool yield = false;
    std::uint32_t indexSize = 0;
    std::uint32_t chunkGranularity = 0;
    bool usingDOSMemory = false;
    std::uint32_t numVideoRequested = 0;
    bool captureAudio = false;
    std::uint32_t numAudioRequested = 0;
    std::uint32_t keyAbort = 0;
    bool abortLeftMouse = false;
    bool abortRightMouse = false;
    bool limitEnabled = false;
    std::uint32_t timeLimit = 0;
    bool mciControl = false;
    bool stepCaptureAt2x = false;
    std::uint32_t stepCaptureAverageFrames = 0;
    std::uint32_t audioBufferSize = 0;
    bool disableWriteCache = false;
    std::uint32_t avStreamMaster = 0;

    bool operator==(const CaptureSetup &) const = default;
};

// One information chunk of the capture file: a four-letter id and its bytes.
struct InfoChunk {
    QByteArray id;
    QByteArray data;
};

// The video format of a connected driver: the picture and the size of its format record
// (40 for 32-bit pictures, 40 + 4 x 256 with a palette).
struct VideoFormat {
    int width = 0;
    int height = 0;
    int bitCount = 32;
    int formatSize = 40;
};

// Capture callbacks; an empty function means none.
using CaptureErrorCallback = std::function<void(int id, const QString &text)>;
using CaptureStatusCallback = std::function<void(int id, const QString &text)>;
using CaptureYieldCallback = std::function<void()>;
using CaptureFrameCallback = std::function<void(const QImage &frame)>;
using CaptureVideoStreamCallback =
    std::function<void(const QImage &frame, int formatSize, std::int64_t timeMs)>;
using CaptureControlCallback = std::function<bool(int state)>;
