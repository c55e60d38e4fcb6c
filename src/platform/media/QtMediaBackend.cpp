#include "platform/media/QtMediaBackend.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVideoWidget>

#include <gst/gst.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int FullVolume = 1000;

// The linear gain of a volume: a MIDI song's channel volume sounds at 40·log10(v / 127) dB,
// the curve the master level scales it on, so a media song gets the same: its share of full,
// squared.
float gainOf(int volume)
{
    const float share = float(std::clamp(volume, 0, FullVolume)) / float(FullVolume);
    return share * share;
}

} // namespace

void QtMediaBackend::startFramework()
{
    // Qt Multimedia's first player starts GStreamer on the thread that makes it, the plug-in
    // scan with it; started here first, that start finds it done. A framework that cannot
    // start says so at the first open.
    gst_init_check(nullptr, nullptr, nullptr);
}

QtMediaBackend::QtMediaBackend()
{
    m_player.setAudioOutput(&m_audio);
    QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, &m_context,
                     [this](QMediaPlayer::MediaStatus status) { onStatus(status); });
    QObject::connect(&m_player, &QMediaPlayer::errorOccurred, &m_context,
                     [this](QMediaPlayer::Error, const QString &text) { onError(text); });
}

QtMediaBackend::~QtMediaBackend()
{
    m_answer = {};
    m_player.stop();
    m_player.setVideoOutput(nullptr);
}

void QtMediaBackend::open(const QUrl &source, bool withVideo, Answer answer)
{
    ++m_generation;
    m_answer = std::move(answer);
    m_ended = false;
    m_player.stop();
    if (withVideo && !m_video) {
        m_video = std::make_unique<QVideoWidget>();
        m_video->setWindowFlag(Qt::WindowStaysOnTopHint);
        m_video->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    // The same source again (the sound-only retry) would be taken as no change.
    m_player.setSource(QUrl());
    m_player.setVideoOutput(withVideo ? m_video.get() : nullptr);
    m_player.setSource(source);
    if (m_player.mediaStatus() == QMediaPlayer::LoadedMedia)
        deliver(true, QString());
}

void QtMediaBackend::onStatus(QMediaPlayer::MediaStatus status)
{
    switch (status) {
    case QMediaPlayer::LoadedMedia:
        deliver(true, QString());
        break;
    case QMediaPlayer::EndOfMedia:
        m_ended = true;
        break;
    case QMediaPlayer::InvalidMedia:
        onError(m_player.errorString());
        break;
    default:
        break;
    }
}

void QtMediaBackend::onError(const QString &text)
{
    if (m_answer) {
        deliver(false, text);
        return;
    }
    if (m_player.source().isEmpty())
        return;
    m_ended = true;
}

void QtMediaBackend::deliver(bool loaded, const QString &error)
{
    if (!m_answer)
        return;
    auto done = std::move(m_answer);
    m_answer = {};
    const quint64 generation = m_generation;
    // Never from inside open(): the caller is still setting up.
    QTimer::singleShot(0, &m_context, [this, done, loaded, error, generation] {
        if (generation == m_generation)
            done(loaded, error);
    });
}

void QtMediaBackend::play()
{
    m_ended = false;
    m_player.play();
}

void QtMediaBackend::pause()
{
    m_player.pause();
}

void QtMediaBackend::setPosition(qint64 ms)
{
    m_ended = false;
    m_player.setPosition(ms);
}

qint64 QtMediaBackend::position() const
{
    return m_player.position();
}

qint64 QtMediaBackend::length() const
{
    return std::max<qint64>(0, m_player.duration());
}

bool QtMediaBackend::isPlaying() const
{
    return m_player.playbackState() == QMediaPlayer::PlayingState;
}

bool QtMediaBackend::ended() const
{
    return m_ended;
}

int QtMediaBackend::volume() const
{
    return int(std::lround(std::sqrt(m_audio.volume()) * float(FullVolume)));
}

void QtMediaBackend::setVolume(int volume)
{
    m_audio.setVolume(gainOf(volume));
}

bool QtMediaBackend::hasVideo() const
{
    return m_video && m_player.videoOutput() == m_video.get() && m_player.hasVideo();
}

void QtMediaBackend::showVideoWindow(const QString &title, std::optional<QPoint> at, bool maximised)
{
    if (!m_video)
        return;
    m_video->setWindowTitle(title);
    if (at)
        m_video->move(*at);
    if (maximised)
        m_video->showMaximized();
    else
        m_video->show();
}

bool QtMediaBackend::videoWindowVisible() const
{
    return m_video && m_video->isVisible();
}

quintptr QtMediaBackend::videoWindowId() const
{
    return m_video ? quintptr(m_video->winId()) : 0;
}

int QtMediaBackend::screenWidth() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

void QtMediaBackend::close()
{
    ++m_generation;
    m_answer = {};
    m_ended = false;
    m_player.stop();
    m_player.setSource(QUrl());
    m_audio.setVolume(gainOf(FullVolume));
    if (m_video)
        m_video->hide();
}
