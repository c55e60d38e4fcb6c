#include "platform/media/QtMediaBackend.h"

#include "platform/guarded/ThreadStart.h"
#include "platform/media/GuardedFileSource.h"
#include "platform/media/MediaPlayerWorker.h"
#include "platform/media/PipelineHooks.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QMetaObject>
#include <QScreen>
#include <QVideoWidget>

#include <gst/gst.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <mutex>

namespace {

constexpr int FullVolume = 1000;
// How long the backend's end waits for the player's thread to end.
constexpr auto PlayerEndWait = std::chrono::seconds(2);

// The linear gain of a volume: a MIDI song's channel volume sounds at 40·log10(v / 127) dB,
// the curve the master level scales it on, so a media song gets the same: its share of full,
// squared.
float gainOf(int volume)
{
    const float share = float(std::clamp(volume, 0, FullVolume)) / float(FullVolume);
    return share * share;
}

} // namespace

// What the window and the player's thread share: the newest commands, and the road of the
// player's reports to the window, closed when the backend goes.
struct QtMediaBackend::Shared {
    std::shared_ptr<MediaCommandMarks> marks = std::make_shared<MediaCommandMarks>();
    std::mutex mutex;
    QObject *receiver = nullptr; // null once the backend has gone
    std::function<void(const MediaReport &)> onReport;
    QEventLoop *loop = nullptr;   // the player thread's, while it runs
    std::promise<void> ended;     // the player's thread is over

    void report(const MediaReport &report)
    {
        const std::lock_guard lock(mutex);
        if (!receiver)
            return;
        QMetaObject::invokeMethod(
            receiver, [handle = onReport, report] { handle(report); }, Qt::QueuedConnection);
    }
};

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
        PipelineHooks::install();
        // The framework's device lists are made at their first use, asking the sound server for
        // its devices: made here, a server that does not answer holds this start, not the window
        // that counts the capture devices later.
        QMediaDevices::videoInputs();
    });
}

QtMediaBackend::QtMediaBackend() : m_shared(std::make_shared<Shared>())
{
    m_shared->receiver = &m_context;
    m_shared->onReport = [this](const MediaReport &report) { onReport(report); };
}

QtMediaBackend::~QtMediaBackend()
{
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->receiver = nullptr;
        if (m_shared->loop)
            QMetaObject::invokeMethod(
                m_shared->loop, [loop = m_shared->loop] { loop->quit(); }, Qt::QueuedConnection);
    }
    if (!m_thread.joinable())
        return;
    if (m_shared->ended.get_future().wait_for(PlayerEndWait) == std::future_status::ready) {
        m_thread.join();
        return;
    }
    // Held by its framework: it ends on its own once that answers, and the film window it may
    // still paint into stays until then.
    m_thread.detach();
    if (m_video) {
        m_video->hide();
        (void)m_video.release();
    }
}

bool QtMediaBackend::startPlayer()
{
    if (m_worker)
        return true;
    std::promise<MediaPlayerWorker *> made;
    std::future<MediaPlayerWorker *> worker = made.get_future();
    const std::shared_ptr<Shared> shared = m_shared;
    const bool started = startThread(m_thread, [shared, &made] {
        QEventLoop loop;
        MediaPlayerWorker player([shared](const MediaReport &r) { shared->report(r); },
                                 shared->marks);
        {
            const std::lock_guard lock(shared->mutex);
            shared->loop = &loop;
        }
        made.set_value(&player);
        loop.exec();
        {
            const std::lock_guard lock(shared->mutex);
            shared->loop = nullptr;
        }
        shared->ended.set_value();
    });
    m_refused = !started;
    if (!started)
        return false;
    // The thread makes no call of the framework's before this: only its loop and an empty player.
    m_worker = worker.get();
    post([volume = m_volume](MediaPlayerWorker &player) { player.setVolume(gainOf(volume)); });
    return true;
}

void QtMediaBackend::post(std::function<void(MediaPlayerWorker &)> command)
{
    if (!m_worker)
        return;
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, command = std::move(command)] { command(*worker); },
        Qt::QueuedConnection);
}

void QtMediaBackend::open(const QUrl &source, bool withVideo, Answer answer)
{
    const quint64 generation = ++m_generation;
    const quint64 command = ++m_command;
    m_shared->marks->generation = generation;
    m_answer = std::move(answer);
    m_state = MediaReport{};
    m_state.generation = generation;
    m_state.command = command;
    m_withVideo = withVideo;
    if (!startPlayer()) {
        deliver(false, QString());
        return;
    }
    if (withVideo && !m_video) {
        m_video = std::make_unique<QVideoWidget>();
        m_video->setWindowFlag(Qt::WindowStaysOnTopHint);
        m_video->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    // A local file is read where a server that stops answering cannot hold the player.
    const QUrl read =
        source.isLocalFile() ? GuardedFileSource::urlOf(source.toLocalFile()) : source;
    QObject *film = withVideo ? m_video.get() : nullptr;
    post([generation, command, read, film](MediaPlayerWorker &player) {
        player.open(generation, command, read, film);
    });
}

void QtMediaBackend::onReport(const MediaReport &report)
{
    if (report.generation != m_generation)
        return;
    if (report.answer != MediaReport::Answer::None)
        deliver(report.answer == MediaReport::Answer::Loaded, report.error);
    // The length is the framework's to correct, whatever the player has still to take.
    m_state.length = report.length;
    // A report made before the player took the window's newest command tells of a state that
    // command has changed.
    if (report.command == m_command)
        m_state = report;
}

void QtMediaBackend::deliver(bool loaded, const QString &error)
{
    if (!m_answer)
        return;
    auto done = std::move(m_answer);
    m_answer = {};
    const quint64 generation = m_generation;
    // Never from inside open(): the caller is still setting up.
    QMetaObject::invokeMethod(
        &m_context,
        [this, done, loaded, error, generation] {
            if (generation == m_generation)
                done(loaded, error);
        },
        Qt::QueuedConnection);
}

void QtMediaBackend::play()
{
    const quint64 command = ++m_command;
    m_state.playing = true;
    m_state.ended = false;
    post([generation = m_generation, command](MediaPlayerWorker &player) {
        player.play(generation, command);
    });
}

void QtMediaBackend::pause()
{
    const quint64 command = ++m_command;
    m_state.playing = false;
    post([generation = m_generation, command](MediaPlayerWorker &player) {
        player.pause(generation, command);
    });
}

void QtMediaBackend::setPosition(qint64 ms)
{
    const quint64 command = ++m_command;
    m_shared->marks->seek = command;
    m_state.position = ms;
    m_state.ended = false;
    post([generation = m_generation, command, ms](MediaPlayerWorker &player) {
        player.setPosition(generation, command, ms);
    });
}

qint64 QtMediaBackend::position() const
{
    return m_state.position;
}

qint64 QtMediaBackend::length() const
{
    return m_state.length;
}

bool QtMediaBackend::isPlaying() const
{
    return m_state.playing;
}

bool QtMediaBackend::ended() const
{
    return m_state.ended;
}

bool QtMediaBackend::failed() const
{
    return m_state.failed;
}

bool QtMediaBackend::soundLost() const
{
    return m_state.soundLost;
}

int QtMediaBackend::volume() const
{
    return m_volume;
}

void QtMediaBackend::setVolume(int volume)
{
    m_volume = std::clamp(volume, 0, FullVolume);
    post([gain = gainOf(m_volume)](MediaPlayerWorker &player) { player.setVolume(gain); });
}

void QtMediaBackend::renewSoundOutput()
{
    const quint64 command = ++m_command;
    m_shared->marks->renewal = command;
    post([generation = m_generation, command](MediaPlayerWorker &player) {
        player.renewSoundOutput(generation, command);
    });
}

bool QtMediaBackend::hasVideo() const
{
    return m_video && m_withVideo && m_state.hasVideo;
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
    const quint64 generation = ++m_generation;
    const quint64 command = ++m_command;
    m_shared->marks->generation = generation;
    m_answer = {};
    m_state = MediaReport{};
    m_state.generation = generation;
    m_state.command = command;
    m_withVideo = false;
    m_volume = FullVolume;
    post([generation, command](MediaPlayerWorker &player) {
        player.close(generation, command);
        player.setVolume(gainOf(FullVolume));
    });
    if (m_video)
        m_video->hide();
}
