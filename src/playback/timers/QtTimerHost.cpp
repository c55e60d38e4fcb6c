/*
 * Supplies HostTimer objects backed by a QTimer. createTimer passes the single-shot setting and
 * the callback in, and each object forwards start, stop and its queries to its own QTimer.
 */
#include "playback/timers/QtTimerHost.h"

#include <QTimer>

namespace {

class QtHostTimer : public HostTimer {
public:
    QtHostTimer(bool singleShot, std::function<void()> onTimeout)
    {
        m_timer.setSingleShot(singleShot);
        // PreciseTimer asks Qt to keep millisecond accuracy instead of the coarser default.
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [callback = std::move(onTimeout)] { callback(); });
    }
    void start(int intervalMs) override { m_timer.start(intervalMs); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    int interval() const override { return m_timer.interval(); }

private:
    QTimer m_timer;
};

} // namespace

std::unique_ptr<HostTimer> QtTimerHost::createTimer(bool singleShot,
                                                    std::function<void()> onTimeout)
{
    return std::make_unique<QtHostTimer>(singleShot, std::move(onTimeout));
}
