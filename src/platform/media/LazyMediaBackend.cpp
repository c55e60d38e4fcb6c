/*
 * Defers making the real backend until the framework's start has run on a thread of its own made
 * by startFramework. That thread runs m_start and then queues started() on the window's thread
 * through m_context; started() marks the framework started, runs the callbacks stored by
 * whenStarted and hands on the single open kept in m_waiting. Until the backend exists, each query
 * answers as a closed backend and each command is dropped, except the volume, which is kept and
 * given to the backend when made() builds it.
 */
#include "platform/media/LazyMediaBackend.h"

#include "platform/guarded/ThreadStart.h"

#include <QMetaObject>

#include <utility>

LazyMediaBackend::LazyMediaBackend(Start start, Factory make)
    : m_start(std::move(start)), m_make(std::move(make))
{
}

LazyMediaBackend::~LazyMediaBackend()
{
    // The thread may still be running m_start; it is joined here, before any member is destroyed,
    // and a started() it queued is then dropped together with m_context.
    if (m_starter.joinable())
        m_starter.join();
}

bool LazyMediaBackend::starting() const
{
    // True while a start thread exists and started() has not yet run on the window's thread.
    return m_starter.joinable() && !m_started;
}

void LazyMediaBackend::whenStarted(std::function<void()> then)
{
    if (m_started) {
        then();
        return;
    }
    // Callbacks are stored in order and all run by started(); the start is requested each time,
    // which does nothing when one is already under way.
    m_afterStart.push_back(std::move(then));
    startFramework();
}

void LazyMediaBackend::startFramework()
{
    // A joinable m_starter means a start is under way or has run, so a second thread is never
    // made.
    if (m_starter.joinable())
        return;
    // startThread's false result means the system refused a thread; unavailable() reports it.
    m_refused = !startThread(m_starter, [this] {
        if (m_start)
            m_start();
        // m_context lives until the thread has been joined; the event is dropped with it.
        QMetaObject::invokeMethod(
            &m_context, [this] { started(); }, Qt::QueuedConnection);
    });
    if (!m_refused || !m_waiting)
        return;
    // The open waiting for the start fails, never from inside open(): its caller is still
    // setting up. The next open tries the start again.
    Answer answer = std::move(m_waiting->answer);
    m_waiting.reset();
    QMetaObject::invokeMethod(
        &m_context, [answer] { answer(false, QString()); }, Qt::QueuedConnection);
}

void LazyMediaBackend::started()
{
    m_started = true;
    // The exchange empties the list before the callbacks run, so a callback that calls whenStarted
    // again runs at once, m_started being true already, instead of joining the list being walked.
    for (const std::function<void()> &then : std::exchange(m_afterStart, {}))
        then();
    if (!m_waiting)
        return;
    Open open = std::move(*m_waiting);
    m_waiting.reset();
    // The kept open reaches the newly made backend with its own answer.
    made().open(open.source, open.withVideo, std::move(open.answer));
}

MediaBackend &LazyMediaBackend::made()
{
    if (!m_backend) {
        // The backend is built at its first need and gets the volume set before it existed:
        // setVolume(500) during the start makes the new backend begin at 500.
        m_backend = m_make();
        m_backend->setVolume(m_volume);
    }
    return *m_backend;
}

void LazyMediaBackend::open(const QUrl &source, bool withVideo, Answer answer)
{
    if (m_started) {
        made().open(source, withVideo, std::move(answer));
        return;
    }
    // A new open drops the answer of the one before.
    m_waiting = Open{source, withVideo, std::move(answer)};
    startFramework();
}

void LazyMediaBackend::play()
{
    if (m_backend)
        m_backend->play();
}

void LazyMediaBackend::pause()
{
    if (m_backend)
        m_backend->pause();
}

void LazyMediaBackend::setPosition(qint64 ms)
{
    if (m_backend)
        m_backend->setPosition(ms);
}

qint64 LazyMediaBackend::position() const
{
    // Without a backend the queries give a closed media's values: position and length 0, and false
    // for the flags below.
    return m_backend ? m_backend->position() : 0;
}

qint64 LazyMediaBackend::length() const
{
    return m_backend ? m_backend->length() : 0;
}

bool LazyMediaBackend::isPlaying() const
{
    return m_backend && m_backend->isPlaying();
}

bool LazyMediaBackend::ended() const
{
    return m_backend && m_backend->ended();
}

bool LazyMediaBackend::failed() const
{
    return m_backend && m_backend->failed();
}

bool LazyMediaBackend::soundLost() const
{
    return m_backend && m_backend->soundLost();
}

int LazyMediaBackend::volume() const
{
    // Until the backend exists the kept value is reported, so a volume set during the start reads
    // back as set.
    return m_backend ? m_backend->volume() : m_volume;
}

void LazyMediaBackend::setVolume(int volume)
{
    if (m_backend)
        m_backend->setVolume(volume);
    else
        m_volume = volume;
}

void LazyMediaBackend::renewSoundOutput()
{
    if (m_backend)
        m_backend->renewSoundOutput();
}

bool LazyMediaBackend::hasVideo() const
{
    return m_backend && m_backend->hasVideo();
}

void LazyMediaBackend::showVideoWindow(const QString &title, std::optional<QPoint> at,
                                       bool maximised)
{
    if (m_backend)
        m_backend->showVideoWindow(title, at, maximised);
}

bool LazyMediaBackend::videoWindowVisible() const
{
    return m_backend && m_backend->videoWindowVisible();
}

quintptr LazyMediaBackend::videoWindowId() const
{
    return m_backend ? m_backend->videoWindowId() : 0;
}

int LazyMediaBackend::screenWidth() const
{
    return m_backend ? m_backend->screenWidth() : 0;
}

void LazyMediaBackend::close()
{
    if (m_backend) {
        m_backend->close();
        return;
    }
    // Nothing waits any more, and the volume is full again as after any close.
    m_waiting.reset();
    m_volume = FullVolume;
}
