#pragma once

#include "platform/queue/Clock.h"

#include <QImage>
#include <QString>

#include <optional>

struct RecordingState;

// What the capture callbacks act on: the recorder.
class CaptureCallbackHost {
public:
    virtual ~CaptureCallbackHost() = default;
    virtual void ShowStatusError(const QString &text) = 0;
    virtual void ShowStatusInfo(const QString &text) = 0;
    virtual void clearStatus() = 0;
    // The capture file is being finished: the main window disabled, the wait cursor.
    virtual void showFinishing() = 0;
    virtual void abortCapture() = 0;
    virtual void RecordingEnded() = 0;
    // Puts a captured frame behind the lyrics.
    virtual void drawLiveFrame(const QImage &frame, int formatSize) = 0;
};

// The procedures the capture calls back while it runs: errors end the capture once, status
// texts and live frames are throttled on the monotonic clock (the first of each always
// passes).
class CaptureCallbacks {
public:
    CaptureCallbacks(CaptureCallbackHost &host, RecordingState &state, const Clock &clock);

    // The capture's events run on the GUI thread's own loop: nothing to hand over here.
    int CaptureYieldCallback() { return 1; }
    void CaptureErrorCallback(int id, const QString &text);
    void CaptureStatusCallback(int id, const QString &text);
    // 1 when the frame was drawn, 0 when it came sooner than `previewRate` allows or the live
    // background is off.
    int CaptureFrameCallback(const QImage &frame, int formatSize, long previewRate);

    // A new capture: the next status and frame pass at once.
    void resetThrottles();

private:
    CaptureCallbackHost &m_host;
    RecordingState &m_state;
    const Clock &m_clock;
    std::optional<ClockMicros> m_lastStatus;
    std::optional<ClockMicros> m_lastFrame;
};
