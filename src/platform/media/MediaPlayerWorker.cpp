#include "platform/media/MediaPlayerWorker.h"

#include "platform/guarded/BlockingCallPool.h"
#include "platform/media/GuardedFileSource.h"
#include "platform/media/PipelineHooks.h"
#include "platform/media/SoundUnderrunHold.h"
#include "platform/sound/SoundServerCheck.h"

#include <QAudioOutput>
#include <QMediaPlayer>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

// What a look at the sound server may take: a server that accepts and never answers counts as
// not answering after it.
constexpr std::chrono::milliseconds ServerLookLimit{800};

} // namespace

MediaPlayerWorker::MediaPlayerWorker(Report report, std::shared_ptr<const MediaCommandMarks> marks)
    : m_report(std::move(report)), m_marks(std::move(marks))
{
    m_lostTimer.setInterval(LostTickMs);
    connect(&m_lostTimer, &QTimer::timeout, this, [this] { lostTick(); });
}

MediaPlayerWorker::~MediaPlayerWorker()
{
    if (m_player) {
        m_player->stop();
        m_player->setVideoOutput(nullptr);
    }
}

void MediaPlayerWorker::makePlayer()
{
    if (m_player)
        return;
    m_player = std::make_unique<QMediaPlayer>();
    m_audio = std::make_unique<QAudioOutput>();
    m_player->setAudioOutput(m_audio.get());
    QMediaPlayer *player = m_player.get();
    connect(player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) { onStatus(status); });
    connect(player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString &text) { onError(text); });
    connect(player, &QMediaPlayer::positionChanged, this, [this] { report(); });
    connect(player, &QMediaPlayer::durationChanged, this, [this](qint64 length) {
        // Kept while the media is opened anew (0 meanwhile); corrected as the framework reads on.
        if (length > 0)
            m_length = length;
        report();
    });
    connect(player, &QMediaPlayer::playbackStateChanged, this, [this] { report(); });
    connect(player, &QMediaPlayer::hasVideoChanged, this, [this] { report(); });
    connect(player, &QMediaPlayer::seekableChanged, this, [this](bool seekable) {
        if (seekable && m_seekOnceSeekable)
            m_player->setPosition(*std::exchange(m_seekOnceSeekable, std::nullopt));
    });
}

bool MediaPlayerWorker::current(quint64 generation) const
{
    return generation == m_generation && generation == m_marks->generation.load();
}

void MediaPlayerWorker::open(quint64 generation, quint64 command, const QUrl &source,
                             QObject *videoOutput)
{
    m_command = command;
    if (generation != m_marks->generation.load())
        return; // a newer open or a close follows
    m_generation = generation;
    m_answered = false;
    m_wantsPlay = false;
    m_ended = false;
    m_failed = false;
    m_replayed = false;
    m_playing.invalidate();
    m_length = 0;
    m_seekOnceSeekable.reset();
    m_lost.reset();
    m_resume.reset();
    m_lostTimer.stop();
    m_source = source;
    makePlayer();
    SoundUnderrunHold::playerPaused();
    m_player->stop();
    // The same source again (the sound-only retry) would be taken as no change.
    m_player->setSource(QUrl());
    m_player->setVideoOutput(videoOutput);
    m_player->setSource(source);
    if (m_player->mediaStatus() == QMediaPlayer::LoadedMedia)
        answerOpen(MediaReport::Answer::Loaded);
}

void MediaPlayerWorker::play(quint64 generation, quint64 command)
{
    m_command = command;
    if (!current(generation) || !m_player) {
        report();
        return;
    }
    m_wantsPlay = true;
    if (m_lost) {
        m_lost->at = m_lost->position();
        m_lost->since.start();
        m_lost->playing = true;
    } else if (m_resume) {
        m_resume->play = true;
    } else {
        m_ended = false;
        m_playedFrom = m_player->position();
        m_playing.start();
        m_player->play();
    }
    report();
}

void MediaPlayerWorker::pause(quint64 generation, quint64 command)
{
    m_command = command;
    if (!current(generation) || !m_player) {
        report();
        return;
    }
    m_wantsPlay = false;
    if (m_lost) {
        m_lost->at = m_lost->position();
        m_lost->playing = false;
    } else if (m_resume) {
        m_resume->play = false;
    } else {
        SoundUnderrunHold::playerPaused();
        m_player->pause();
    }
    report();
}

void MediaPlayerWorker::setPosition(quint64 generation, quint64 command, qint64 ms)
{
    m_command = command;
    // A later seek is on its way: this one would only hold the player up.
    if (!current(generation) || !m_player || command < m_marks->seek.load()) {
        report();
        return;
    }
    if (m_lost) {
        m_lost->at = ms;
        m_lost->since.start();
    } else if (m_resume) {
        m_resume->at = ms;
    } else {
        m_ended = false;
        m_playedFrom = ms;
        m_playing.start();
        m_seekOnceSeekable.reset();
        m_player->setPosition(ms);
    }
    report();
}

void MediaPlayerWorker::setVolume(float gain)
{
    makePlayer();
    m_audio->setVolume(gain);
}

void MediaPlayerWorker::renewSoundOutput(quint64 generation, quint64 command)
{
    m_command = command;
    // A song whose reading its share holds up stands for want of its media, not of its output;
    // an output let go then would leave the held read to answer into nothing, and the media fail.
    if (!current(generation) || !m_player || command < m_marks->renewal.load() || m_lost ||
        m_resume || GuardedFileSource::aReadWaitsLongerThan(ReadHeldMs)) {
        report();
        return;
    }
    // The player lets its output go and makes it anew: a new stream on the sound server.
    m_player->setAudioOutput(nullptr);
    m_player->setAudioOutput(m_audio.get());
    report();
}

void MediaPlayerWorker::close(quint64 generation, quint64 command)
{
    m_command = command;
    m_generation = generation;
    m_answered = true;
    m_wantsPlay = false;
    m_ended = false;
    m_failed = false;
    m_length = 0;
    m_seekOnceSeekable.reset();
    m_lost.reset();
    m_resume.reset();
    m_lostTimer.stop();
    m_source.clear();
    if (m_player) {
        SoundUnderrunHold::playerPaused();
        m_player->stop();
        m_player->setSource(QUrl());
    }
    report();
}

void MediaPlayerWorker::onStatus(int status)
{
    switch (QMediaPlayer::MediaStatus(status)) {
    case QMediaPlayer::LoadedMedia:
        if (m_resume)
            resumeLoaded();
        else if (!m_answered)
            answerOpen(MediaReport::Answer::Loaded);
        break;
    case QMediaPlayer::EndOfMedia:
        if (m_resume || m_lost)
            break; // the old pipeline's end, on its way out
        if (endedEarly()) {
            replay();
            break;
        }
        m_ended = true;
        report();
        break;
    case QMediaPlayer::InvalidMedia:
        onError(m_player->errorString());
        break;
    default:
        break;
    }
}

void MediaPlayerWorker::onError(const QString &text)
{
    if (!m_answered) {
        answerOpen(MediaReport::Answer::Refused, text);
        return;
    }
    // Errors of a pipeline let go for want of its sound output say nothing of the media.
    if (m_source.isEmpty() || m_ended || m_lost)
        return;
    // The song goes on without its sound; the media itself is fine.
    if (PipelineHooks::soundOutputError(text)) {
        loseSound();
        return;
    }
    m_resume.reset();
    m_ended = true;
    m_failed = true;
    report();
}

void MediaPlayerWorker::answerOpen(MediaReport::Answer answer, const QString &error)
{
    m_answered = true;
    report(answer, error);
}

void MediaPlayerWorker::loseSound()
{
    Lost lost;
    lost.at = position();
    lost.playing = m_resume ? m_resume->play : m_wantsPlay;
    lost.since.start();
    m_resume.reset();
    m_seekOnceSeekable.reset();
    m_lost = lost;
    // The pipeline gave up with its output: it goes, and the media is opened anew once the server
    // answers.
    m_player->stop();
    m_player->setSource(QUrl());
    m_lostTicks = 0;
    m_lostTimer.start();
    report();
}

void MediaPlayerWorker::lostTick()
{
    if (!m_lost) {
        m_lostTimer.stop();
        return;
    }
    if (m_length > 0 && m_lost->position() >= m_length) {
        // The song came to its end without its sound.
        m_lost.reset();
        m_lostTimer.stop();
        m_ended = true;
        report();
        return;
    }
    report();
    if (m_serverLook.valid() &&
        m_serverLook.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        m_serverLook = {};
        if (m_serverAnswers && m_serverAnswers->load()) {
            reopen(m_lost->position(), m_lost->playing);
            return;
        }
    }
    if (++m_lostTicks * LostTickMs >= ServerLookMs) {
        m_lostTicks = 0;
        lookForServer();
    }
}

void MediaPlayerWorker::lookForServer()
{
    if (m_serverLook.valid())
        return; // the last look has not answered yet
    auto answers = std::make_shared<std::atomic<bool>>(false);
    m_serverAnswers = answers;
    m_serverLook = BlockingCallPool::instance().start(
        [answers] { *answers = SoundServerCheck::answers(ServerLookLimit); });
}

void MediaPlayerWorker::reopen(qint64 at, bool play)
{
    m_lost.reset();
    m_lostTimer.stop();
    m_resume = Resume{at, play};
    m_player->setSource(QUrl());
    m_player->setAudioOutput(nullptr);
    m_player->setAudioOutput(m_audio.get());
    m_player->setSource(m_source);
    if (m_player->mediaStatus() == QMediaPlayer::LoadedMedia)
        resumeLoaded();
    else
        report();
}

void MediaPlayerWorker::resumeLoaded()
{
    const Resume resume = *m_resume;
    m_resume.reset();
    // The player seeks a media it plays or holds paused; a stopped one starts from its start.
    if (resume.play)
        m_player->play();
    else
        m_player->pause();
    if (resume.at > 0 && m_player->isSeekable())
        m_player->setPosition(resume.at);
    else if (resume.at > 0)
        m_seekOnceSeekable = resume.at;
    m_playedFrom = resume.at;
    m_playing.start();
    m_replayed = true; // an end now is the media's own
    report();
}

bool MediaPlayerWorker::endedEarly() const
{
    const qint64 left = m_length - m_playedFrom;
    return !m_replayed && m_playing.isValid() && m_playing.elapsed() < EarlyEndMs &&
           left > EarlyEndMs;
}

void MediaPlayerWorker::replay()
{
    m_replayed = true;
    const qint64 from = m_playedFrom;
    m_player->play(); // from the start, after an end
    if (from > 0)
        m_player->setPosition(from);
    m_playing.start();
    report();
}

qint64 MediaPlayerWorker::position() const
{
    if (m_lost)
        return m_lost->position();
    if (m_resume)
        return m_resume->at;
    if (m_seekOnceSeekable)
        return *m_seekOnceSeekable;
    return m_player ? m_player->position() : 0;
}

bool MediaPlayerWorker::playing() const
{
    if (m_lost)
        return m_lost->playing;
    if (m_resume)
        return m_resume->play;
    return m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
}

void MediaPlayerWorker::report(MediaReport::Answer answer, const QString &error)
{
    MediaReport r;
    r.generation = m_generation;
    r.command = m_command;
    r.answer = answer;
    r.error = error;
    r.position = position();
    r.length = m_length;
    r.playing = playing();
    r.ended = m_ended;
    r.failed = m_failed;
    r.hasVideo = m_player && m_player->hasVideo();
    r.soundLost = m_lost.has_value() || m_resume.has_value();
    m_report(r);
}
