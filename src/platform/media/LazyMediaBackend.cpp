#include "platform/media/LazyMediaBackend.h"

LazyMediaBackend::LazyMediaBackend(Factory make) : m_make(std::move(make)) {}

LazyMediaBackend::~LazyMediaBackend() = default;

MediaBackend &LazyMediaBackend::backend() const
{
    if (!m_backend)
        m_backend = m_make();
    return *m_backend;
}

void LazyMediaBackend::open(const QUrl &source, bool withVideo, Answer answer)
{
    backend().open(source, withVideo, std::move(answer));
}

void LazyMediaBackend::play()
{
    backend().play();
}

void LazyMediaBackend::pause()
{
    backend().pause();
}

void LazyMediaBackend::setPosition(qint64 ms)
{
    backend().setPosition(ms);
}

qint64 LazyMediaBackend::position() const
{
    return backend().position();
}

qint64 LazyMediaBackend::length() const
{
    return backend().length();
}

bool LazyMediaBackend::isPlaying() const
{
    return backend().isPlaying();
}

bool LazyMediaBackend::ended() const
{
    return backend().ended();
}

int LazyMediaBackend::volume() const
{
    return backend().volume();
}

void LazyMediaBackend::setVolume(int volume)
{
    backend().setVolume(volume);
}

bool LazyMediaBackend::hasVideo() const
{
    return backend().hasVideo();
}

void LazyMediaBackend::showVideoWindow(const QString &title, std::optional<QPoint> at,
                                       bool maximised)
{
    backend().showVideoWindow(title, at, maximised);
}

bool LazyMediaBackend::videoWindowVisible() const
{
    return backend().videoWindowVisible();
}

quintptr LazyMediaBackend::videoWindowId() const
{
    return backend().videoWindowId();
}

int LazyMediaBackend::screenWidth() const
{
    return backend().screenWidth();
}

void LazyMediaBackend::close()
{
    // Nothing was opened on a backend not yet made.
    if (m_backend)
        m_backend->close();
}
