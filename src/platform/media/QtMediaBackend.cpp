#include "platform/media/QtMediaBackend.h"

#include "platform/media/GuardedFileSource.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVideoWidget>

#include <gst/gst.h>

#include <algorithm>
#include <cmath>
#include <mutex>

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

// Sees every element added to a bin: a sound output plays the blocks it gets in turn instead
// of correcting its own clock's skew against the player's clock. After a seek on a busy
// machine the PulseAudio output's clock can read far ahead and stay so for the rest of the
// song; corrected against it, every block looks late and is dropped, and the song plays on in
// silence with its position moving.
gboolean playInTurn(GSignalInvocationHint *, guint count, const GValue *values, gpointer)
{
    if (count < 2)
        return TRUE;
    auto *element = static_cast<GstElement *>(g_value_get_object(&values[1]));
    if (GST_IS_ELEMENT(element) && GST_OBJECT_FLAG_IS_SET(element, GST_ELEMENT_FLAG_SINK) &&
        g_object_class_find_property(G_OBJECT_GET_CLASS(element), "slave-method"))
        gst_util_set_object_arg(G_OBJECT(element), "slave-method", "none");
    return TRUE; // kept for the outputs made later
}

} // namespace

void QtMediaBackend::startFramework()
{
    // Qt Multimedia's first player starts GStreamer on the thread that makes it, the plug-in
    // scan with it; started here first, that start finds it done. A framework that cannot
    // start says so at the first open.
    static std::once_flag once;
    std::call_once(once, [] {
        if (!gst_init_check(nullptr, nullptr, nullptr))
            return;
        GuardedFileSource::registerWithFramework();
        gpointer bins = g_type_class_ref(GST_TYPE_BIN); // its signals exist from here
        g_signal_add_emission_hook(g_signal_lookup("element-added", GST_TYPE_BIN), 0, playInTurn,
                                   nullptr, nullptr);
        g_type_class_unref(bins);
    });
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
    m_failed = false;
    m_replayed = false;
    m_playing.invalidate();
    m_player.stop();
    if (withVideo && !m_video) {
        m_video = std::make_unique<QVideoWidget>();
        m_video->setWindowFlag(Qt::WindowStaysOnTopHint);
        m_video->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    // The same source again (the sound-only retry) would be taken as no change.
    m_player.setSource(QUrl());
    m_player.setVideoOutput(withVideo ? m_video.get() : nullptr);
    // A local file is read where a server that stops answering cannot hold the window.
    m_player.setSource(source.isLocalFile() ? GuardedFileSource::urlOf(source.toLocalFile())
                                            : source);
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
        if (endedEarly()) {
            replay();
            break;
        }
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
    m_failed = true;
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

// The player seeks with the media's length as the place to stop. A seek made before the
// framework knows the length (it reads a few frames for it first, later on a busy machine) stops
// at 0: the media ends as soon as it plays, the framework telling nothing else.
bool QtMediaBackend::endedEarly() const
{
    const qint64 left = m_player.duration() - m_playedFrom;
    return !m_replayed && m_playing.isValid() && left > 0 && m_playing.elapsed() * 2 < left;
}

void QtMediaBackend::replay()
{
    m_replayed = true;
    const qint64 from = m_playedFrom;
    m_player.play(); // from the start, after an end
    if (from > 0)
        m_player.setPosition(from);
    m_playing.start();
}

void QtMediaBackend::play()
{
    m_ended = false;
    m_playedFrom = m_player.position();
    m_playing.start();
    m_player.play();
}

void QtMediaBackend::pause()
{
    m_player.pause();
}

void QtMediaBackend::setPosition(qint64 ms)
{
    m_ended = false;
    m_playedFrom = ms;
    m_playing.start();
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

bool QtMediaBackend::failed() const
{
    return m_failed;
}

int QtMediaBackend::volume() const
{
    return int(std::lround(std::sqrt(m_audio.volume()) * float(FullVolume)));
}

void QtMediaBackend::setVolume(int volume)
{
    m_audio.setVolume(gainOf(volume));
}

void QtMediaBackend::renewSoundOutput()
{
    // The player lets its output go and makes it anew: a new stream on the sound server.
    m_player.setAudioOutput(nullptr);
    m_player.setAudioOutput(&m_audio);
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
    m_failed = false;
    m_player.stop();
    m_player.setSource(QUrl());
    m_audio.setVolume(gainOf(FullVolume));
    if (m_video)
        m_video->hide();
}
