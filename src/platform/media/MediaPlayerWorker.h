#pragma once

#include "platform/media/MediaReport.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>

class QAudioOutput;
class QMediaPlayer;

// The newest commands the window has given, written by the window as it gives them and read
// here: a command older than the newest of its kind is taken without being carried out, so a
// player held up by its framework plays the window's last wish, not each one in turn.
struct MediaCommandMarks {
    std::atomic<quint64> generation{0}; // the newest open or close
    std::atomic<quint64> seek{0};
    std::atomic<quint64> renewal{0};
};

// The media player on its own thread: every call into the media framework is made here, so a
// pipeline held by a stalled read or a sound server that accepts and never answers holds this
// thread, never the window's. It carries out the window's commands in order and reports what it
// plays after each, and as it plays.
//
// A sound output that fails mid-song (its sound server went away) does not end the song: it
// plays on without sound on the time it would have played, and once the server answers again
// it opens the media anew there and is heard.
class MediaPlayerWorker : public QObject {
public:
    using Report = std::function<void(const MediaReport &)>;
    // How often a song without sound asks whether its server answers again.
    static constexpr int ServerLookMs = 1000;
    static constexpr int LostTickMs = 250;
    // An end that comes within this much playing time of where the media was played from, with
    // more than as much left, is the framework's stop at a length it did not know yet: the media
    // plays again, once.
    static constexpr qint64 EarlyEndMs = 1000;
    // A read of the media waiting this long is held up by its server.
    static constexpr std::chrono::milliseconds ReadHeldMs{250};

    MediaPlayerWorker(Report report, std::shared_ptr<const MediaCommandMarks> marks);
    ~MediaPlayerWorker() override;

    void open(quint64 generation, quint64 command, const QUrl &source, QObject *videoOutput);
    void play(quint64 generation, quint64 command);
    void pause(quint64 generation, quint64 command);
    void setPosition(quint64 generation, quint64 command, qint64 ms);
    void setVolume(float gain);
    void renewSoundOutput(quint64 generation, quint64 command);
    void close(quint64 generation, quint64 command);

private:
    // Where a song without sound stands: it plays on from `at` on the time since `since`.
    struct Lost {
        qint64 at = 0;
        QElapsedTimer since;
        bool playing = false;
        qint64 position() const { return at + (playing ? since.elapsed() : 0); }
    };
    // The media opened anew, to go on at `at` once it has loaded.
    struct Resume {
        qint64 at = 0;
        bool play = false;
    };

    void makePlayer();
    // True when a command of `generation` is still for the open media.
    bool current(quint64 generation) const;
    void onStatus(int status);
    void onError(const QString &text);
    void answerOpen(MediaReport::Answer answer, const QString &error = QString());
    void loseSound();
    void lostTick();
    void lookForServer();
    void reopen(qint64 at, bool play);
    void resumeLoaded();
    bool endedEarly() const;
    void replay();
    qint64 position() const;
    bool playing() const;
    void report(MediaReport::Answer answer = MediaReport::Answer::None,
                const QString &error = QString());

    Report m_report;
    std::shared_ptr<const MediaCommandMarks> m_marks;
    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QAudioOutput> m_audio;
    QUrl m_source;
    qint64 m_length = 0; // ms, the framework's newest word on it
    quint64 m_generation = 0;
    quint64 m_command = 0;
    bool m_answered = true;
    bool m_wantsPlay = false; // the window's last word: play, or pause
    bool m_ended = false;
    bool m_failed = false;
    qint64 m_playedFrom = 0; // ms: where play() or the last seek left the media
    QElapsedTimer m_playing; // since then
    bool m_replayed = false; // this song ended early once already
    std::optional<Lost> m_lost;
    std::optional<Resume> m_resume;
    std::optional<qint64> m_seekOnceSeekable; // ms: where the media opened anew goes on
    QTimer m_lostTimer;
    int m_lostTicks = 0;
    std::shared_ptr<std::atomic<bool>> m_serverAnswers; // the last look's answer
    std::future<void> m_serverLook;
};
