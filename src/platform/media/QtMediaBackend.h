#pragma once

#include "platform/media/MediaBackend.h"

#include <QAudioOutput>
#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QObject>

#include <memory>

class QVideoWidget;

// The media backend on Qt Multimedia (GStreamer): a QMediaPlayer with its sound output and,
// for films, a top-level video widget as the film window.
class QtMediaBackend : public MediaBackend {
public:
    QtMediaBackend();
    ~QtMediaBackend() override;

    // Starts the media framework (its first start scans the plug-ins: seconds on a fresh
    // cache) and has its sound outputs play every block they get. Any thread may call it, once
    // or more; the first backend made after it starts at once.
    static void startFramework();

    void open(const QUrl &source, bool withVideo, Answer answer) override;
    void play() override;
    void pause() override;
    void setPosition(qint64 ms) override;
    qint64 position() const override;
    qint64 length() const override;
    bool isPlaying() const override;
    bool ended() const override;
    bool failed() const override;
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
    void onStatus(QMediaPlayer::MediaStatus status);
    void onError(const QString &text);
    // Hands the pending answer over once, from the event loop.
    void deliver(bool loaded, const QString &error);
    // True when the media ended before half of what was left from where it was played had had
    // time to sound, once per song.
    bool endedEarly() const;
    // Plays the media again from where it was played.
    void replay();

    // First: the framework has started before the player makes its sound output.
    struct Framework {
        Framework() { startFramework(); }
    } m_framework;
    QObject m_context; // receiver of the player's signals, dropped with the backend
    QMediaPlayer m_player;
    QAudioOutput m_audio;
    std::unique_ptr<QVideoWidget> m_video;
    Answer m_answer;
    quint64 m_generation = 0;
    bool m_ended = false;
    bool m_failed = false;
    qint64 m_playedFrom = 0; // ms: where play() or the last seek left the media
    QElapsedTimer m_playing; // since then
    bool m_replayed = false; // this song ended early once already
};
