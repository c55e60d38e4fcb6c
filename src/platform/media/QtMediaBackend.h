#pragma once

#include "platform/media/MediaBackend.h"
#include "platform/media/MediaReport.h"

#include <QObject>

#include <memory>
#include <thread>

class MediaPlayerWorker;
class QVideoWidget;

// The media backend on Qt Multimedia (GStreamer). The player itself runs on a thread of its own
// (MediaPlayerWorker): the window's calls hand it their command and return at once, and what
// they read is the player's last report, brought up to date by the commands given since, so that
// no call of the window's waits on the framework, whatever holds its pipeline. The film window,
// a top-level video widget, is the window's.
class QtMediaBackend : public MediaBackend {
public:
    QtMediaBackend();
    // Waits a moment for the player's thread to end; a thread held by its framework is left to
    // end on its own, with what it still uses.
    ~QtMediaBackend() override;

    // Starts the media framework (its first start scans the plug-ins: seconds on a fresh
    // cache). Any thread may call it, once or more; the first backend made after it starts at
    // once.
    static void startFramework();

    bool unavailable() const override { return m_refused; }
    void open(const QUrl &source, bool withVideo, Answer answer) override;
    void play() override;
    void pause() override;
    void setPosition(qint64 ms) override;
    qint64 position() const override;
    qint64 length() const override;
    bool isPlaying() const override;
    bool ended() const override;
    bool failed() const override;
    bool soundLost() const override;
    int volume() const override;
    void setVolume(int volume) override;
    void renewSoundOutput() override;
    bool hasVideo() const override;
    void showVideoWindow(const QString &title, std::optional<QPoint> at, bool maximised) override;
    bool videoWindowVisible() const override;
    quintptr videoWindowId() const override;
    int screenWidth() const override;
    void close() override;

private:
    struct Shared;
    // The player's thread, started at the first open; false when the system refuses it.
    bool startPlayer();
    // Hands `command` to the player on its thread.
    void post(std::function<void(MediaPlayerWorker &)> command);
    void onReport(const MediaReport &report);
    // Hands the pending answer over once.
    void deliver(bool loaded, const QString &error);

    // First: the framework has started before the player is made.
    struct Framework {
        Framework() { startFramework(); }
    } m_framework;
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
    MediaPlayerWorker *m_worker = nullptr; // lives on m_thread while it runs
    std::unique_ptr<QVideoWidget> m_video;
    Answer m_answer;
    quint64 m_generation = 0;
    quint64 m_command = 0;
    bool m_withVideo = false;
    bool m_refused = false;
    int m_volume = 1000;
    MediaReport m_state; // the player's last report, with the commands given since
    // Receives the player's reports on the window's thread; destroyed first, which drops those
    // still on their way.
    QObject m_context;
};
