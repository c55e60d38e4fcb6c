#pragma once

#include "platform/media/MediaBackend.h"

#include <QStringList>

#include <deque>

// Records the media calls ("open file:///a.mp3 video", "play", "position 30000", ...) and
// gives set answers. Opens wait for answerOpen(); `refusals` refuse that many opens in a row.
// With `loseSoundAtSeek` its sound output stops at each position change, as the framework's
// can on a busy machine, until it is renewed; with `outputStartMs` each new output sounds only
// after that much playing time, as on a sound server slow to start a stream. The media ends
// where it really ends (`endMs`, else at `lengthMs`), whatever length it reports meanwhile.
class FakeMediaBackend : public MediaBackend {
public:
    void open(const QUrl &source, bool withVideo, Answer answer) override
    {
        calls << QStringLiteral("open %1 %2").arg(source.toString(), withVideo ? "video" : "audio");
        openedUrl = source;
        pending = std::move(answer);
        openedWithVideo = withVideo;
        ended_ = false;
        failed_ = false;
        playing = false;
        if (answerAtOnce)
            answerOpen();
    }
    // Answers the pending open: refused while refusals are left.
    void answerOpen()
    {
        if (!pending)
            return;
        Answer answer = std::move(pending);
        pending = {};
        if (!refusals.empty()) {
            const QString error = refusals.front();
            refusals.pop_front();
            answer(false, error);
        } else {
            answer(true, QString());
        }
    }
    void play() override
    {
        calls << QStringLiteral("play");
        playing = true;
    }
    void pause() override
    {
        calls << QStringLiteral("pause");
        playing = false;
    }
    void setPosition(qint64 ms) override
    {
        calls << QStringLiteral("position %1").arg(ms);
        positionMs = ms;
        ended_ = false;
        soundStopped = soundStopped || loseSoundAtSeek;
    }
    qint64 position() const override { return positionMs; }
    bool failed() const override { return failed_; }
    bool soundLost() const override { return serverGone; }
    qint64 length() const override { return lengthMs; }
    bool isPlaying() const override { return playing; }
    bool ended() const override { return ended_; }
    int volume() const override { return reportedVolume; }
    void setVolume(int v) override
    {
        calls << QStringLiteral("volume %1").arg(v);
        volumeSet = v;
    }
    void renewSoundOutput() override
    {
        calls << QStringLiteral("renew output");
        soundStopped = false;
        startingMs = outputStartMs;
    }
    // What the host hears: the media plays through an output that has not stopped.
    bool sounding() const { return playing && !soundStopped && !serverGone && startingMs <= 0; }
    // `ms` of playing time: the position moves on while the media sounds (or plays on without
    // its server), and the media ends at its real end.
    void pass(qint64 ms)
    {
        if (!playing || ended_)
            return;
        if (startingMs > 0) {
            startingMs -= ms;
            return;
        }
        if (soundStopped)
            return;
        positionMs += ms;
        const qint64 end = endMs >= 0 ? endMs : lengthMs;
        if (end > 0 && positionMs >= end) {
            positionMs = end;
            ended_ = true;
            playing = false;
        }
    }
    // The media fails mid-song (a file that stopped answering).
    void fail()
    {
        ended_ = true;
        failed_ = true;
        playing = false;
    }
    bool hasVideo() const override { return video && openedWithVideo; }
    void showVideoWindow(const QString &title, std::optional<QPoint> at, bool maximised) override
    {
        calls << QStringLiteral("film");
        filmTitle = title;
        filmAt = at;
        filmMaximised = maximised;
        filmVisible = true;
    }
    bool videoWindowVisible() const override { return filmVisible; }
    quintptr videoWindowId() const override { return filmVisible ? 77 : 0; }
    int screenWidth() const override { return 1280; }
    void close() override
    {
        calls << QStringLiteral("close");
        pending = {};
        playing = false;
        ended_ = false;
        failed_ = false;
        filmVisible = false;
    }

    QStringList calls;
    Answer pending;
    bool answerAtOnce = false;
    std::deque<QString> refusals;
    QUrl openedUrl;
    bool openedWithVideo = false;
    bool video = false; // the media has a picture
    bool playing = false;
    bool ended_ = false;
    bool failed_ = false;
    bool serverGone = false; // the sound server went: the media plays on unheard
    bool loseSoundAtSeek = false;
    bool soundStopped = false;
    qint64 outputStartMs = 0;
    qint64 startingMs = 0; // left before the newest output sounds
    qint64 positionMs = 0;
    qint64 lengthMs = 180000; // what the framework reports now
    qint64 endMs = -1;        // where the media really ends; -1: at lengthMs
    int reportedVolume = 0;
    int volumeSet = -1;
    QString filmTitle;
    std::optional<QPoint> filmAt;
    bool filmMaximised = false;
    bool filmVisible = false;
};
