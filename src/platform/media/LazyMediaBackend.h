#pragma once

#include "platform/media/MediaBackend.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

// A media backend made at its first use, once its media framework has started. The framework's
// first start (its plug-in scan: seconds on a fresh cache) runs on a thread of its own, so the
// window goes on answering: an open made meanwhile waits and goes to the backend once it is
// made, and until then the backend answers as a closed one does. A program that plays no media
// song never starts the framework.
class LazyMediaBackend : public MediaBackend {
public:
    // Starts the media framework, on the starting thread: it touches no object of the window's.
    using Start = std::function<void()>;
    // Makes the backend on the window's thread once the framework has started.
    using Factory = std::function<std::unique_ptr<MediaBackend>()>;

    LazyMediaBackend(Start start, Factory make);
    // Waits for a start under way: the framework cannot be stopped halfway.
    ~LazyMediaBackend() override;

    // Starts the framework when nothing has yet, and runs `then` on the window's thread once it
    // has started: at once when it has.
    void whenStarted(std::function<void()> then);

    bool starting() const override;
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
    struct Open {
        QUrl source;
        bool withVideo = false;
        Answer answer;
    };
    static constexpr int FullVolume = 1000;

    void startFramework();
    // On the window's thread, once the framework has started.
    void started();
    MediaBackend &made();

    Start m_start;
    Factory m_make;
    std::unique_ptr<MediaBackend> m_backend;
    std::optional<Open> m_waiting; // the open made while the framework starts
    std::vector<std::function<void()>> m_afterStart;
    bool m_started = false;
    bool m_refused = false;    // the system refused the start a thread
    int m_volume = FullVolume; // what the backend gets when it is made
    std::thread m_starter;
    // Receives the start's end on the window's thread. Destroyed first, which drops an end
    // still on its way.
    QObject m_context;
};
