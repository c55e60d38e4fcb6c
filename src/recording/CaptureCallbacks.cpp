/*
 * Turns the capture's error, status and frame callbacks into calls on the recorder host. The
 * shared RecordingState is used to drop events after an error or outside an active capture.
 * Routine status texts and live frames are rate-limited against the clock, and resetThrottles lets
 * the next one of each through at once.
 */
#include "recording/CaptureCallbacks.h"

#include "core/ZelLocalize.h"
#include "platform/capture/CaptureRun.h"
#include "recording/RecordingState.h"

#include <algorithm>

namespace {

// Routine status texts are kept just under a second apart. The ended, clear and summary statuses
// are never throttled.
constexpr ClockMicros StatusInterval = 980'000;

// The capture's own errors come as their message numbers and a detail (the file, the reason)
// that follows the message's text, which ends in a colon for it; without a detail the colon
// goes. A driver's error comes as its whole text.
QString errorText(int id, const QString &detail)
{
    // Only these four ids are the capture's own messages. Any other id is treated as a driver
    // error, and its text is shown unchanged.
    switch (id) {
    case CaptureRun::CameraLost:
    case CaptureRun::FileNotWritten:
    case CaptureRun::SoundFailed:
    case CaptureRun::NoThread:
        break;
    default:
        return detail;
    }
    QString text = GetMessageText(id);
    if (!detail.isEmpty())
        return text + detail;
    // For example, a message ending in " : " that comes with no detail loses both the colon and
    // the blanks.
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text = text.chopped(1).trimmed();
    return text;
}

} // namespace

CaptureCallbacks::CaptureCallbacks(CaptureCallbackHost &host, RecordingState &state,
                                   const Clock &clock)
    : m_host(host), m_state(state), m_clock(clock)
{
}

void CaptureCallbacks::resetThrottles()
{
    m_lastStatus.reset();
    m_lastFrame.reset();
}

void CaptureCallbacks::CaptureErrorCallback(int id, const QString &text)
{
    // Id 0 is ignored. After the first error, later ones are dropped, so the capture is aborted
    // and ended only once.
    if (m_state.CaptureError || id == 0)
        return;
    m_host.ShowStatusError(errorText(id, text));
    // This flag is set before abortCapture and RecordingEnded. Errors raised during the abort are
    // then dropped, and RecordingEnded goes ahead on CaptureError even when CaptureActive is
    // already false.
    m_state.CaptureError = true;
    m_host.abortCapture();
    m_host.RecordingEnded();
}

void CaptureCallbacks::CaptureStatusCallback(int id, const QString &text)
{
    if (m_state.CaptureError || !m_state.CaptureActive)
        return;
    switch (id) {
    case CaptureStatusId::Ended:
        m_host.RecordingEnded();
        return;
    case CaptureStatusId::Clear:
        m_host.clearStatus();
        return;
    case CaptureStatusId::SummaryWithSound:
    case CaptureStatusId::Summary:
        m_host.ShowStatusInfo(text);
        m_host.showFinishing();
        return;
    default:
        break;
    }
    const ClockMicros now = m_clock.now();
    // A text that arrives exactly 980 ms after the last one is still dropped; only a longer gap
    // lets it pass.
    if (m_lastStatus && now - *m_lastStatus <= StatusInterval)
        return;
    m_host.ShowStatusInfo(text);
    m_lastStatus = now;
}

int CaptureCallbacks::CaptureFrameCallback(const QImage &frame, int formatSize, long previewRate)
{
    if (!m_state.CaptureBackground)
        return 0;
    // For example, previewRate 3 gives 333,333 µs between frames. A rate of zero or below is
    // treated as 1 frame per second.
    const ClockMicros interval = 1'000'000 / std::max(1L, previewRate);
    const ClockMicros now = m_clock.now();
    if (m_lastFrame && now - *m_lastFrame < interval)
        return 0;
    // Only a frame that is drawn restarts the interval; skipped frames do not.
    m_lastFrame = now;
    m_host.drawLiveFrame(frame, formatSize);
    return 1;
}
