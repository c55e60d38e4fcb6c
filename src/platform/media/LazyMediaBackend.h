#pragma once

#include "platform/media/MediaBackend.h"

#include <functional>
#include <memory>

// A media backend made at its first use. Qt Multimedia's first player starts the media
// framework, whose plug-in scan takes seconds on a fresh cache: a program that plays no media
// song, or has not yet, never waits for it.
class LazyMediaBackend : public MediaBackend {
public:
    using Factory = std::function<std::unique_ptr<MediaBackend>()>;

    explicit LazyMediaBackend(Factory make);
    ~LazyMediaBackend() override;

    void open(const QUrl &source, bool withVideo, Answer answer) override;
    void play() override;
    void pause() override;
    void setPosition(qint64 ms) override;
    qint64 position() const override;
    qint64 length() const override;
    bool isPlaying() const override;
    bool ended() const override;
    int volume() const override;
    void setVolume(int volume) override;
    bool hasVideo() const override;
    void showVideoWindow(const QString &title, std::optional<QPoint> at, bool maximised) override;
    bool videoWindowVisible() const override;
    quintptr videoWindowId() const override;
    int screenWidth() const override;
    void close() override;

private:
    MediaBackend &backend() const;

    Factory m_make;
    mutable std::unique_ptr<MediaBackend> m_backend;
};
