/*
 * Opens a song file or a CD track through the media backend and answers the caller later, with an
 * empty text on success or a localized message on failure. It also wraps position, length, pause,
 * seek and volume for the player. Every open and close bumps an attempt counter, so a backend
 * callback from an earlier open is dropped. A local file is opened with video first and, if that
 * is refused, once more for sound alone. Volumes scale the mixer's master level and balance by the
 * backend's base volume.
 */
#include "playback/media/MediaDevice.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/settings/DisplaySettings.h"
#include "platform/guarded/GuardedLook.h"
#include "platform/guarded/ReadTimeLimit.h"
#include "platform/guarded/SongFileStatus.h"
#include "platform/media/MediaBackend.h"

#include <QFile>
#include <QUrl>

#include <algorithm>
#include <limits>

MediaDevice::MediaDevice(MediaBackend &backend, const DisplaySettings &settings)
    : m_backend(backend), m_settings(settings)
{
}

bool MediaDevice::isCdStub(const QString &path)
{
    return path.endsWith(QStringLiteral(".cda"), Qt::CaseInsensitive);
}

int MediaDevice::trackOfStub(const QString &path)
{
    const QString name = FileNameOfPath(path);
    // The two characters starting six from the end of the name are the track: "Track03.cda" gives
    // "03", so 3. A non-digit ends the number, and a name shorter than six characters starts at 0.
    const QString digits = name.mid(std::max<qsizetype>(0, name.size() - 6), 2);
    int track = 0;
    for (QChar c : digits) {
        if (!c.isDigit())
            break;
        track = track * 10 + c.digitValue();
    }
    return track;
}

QUrl MediaDevice::cdTrackUrl(int track)
{
    // GStreamer's CD source reads "cdda://<drive>#<track>"; the drive's path keeps the
    // track number out of the URL's host, where it would read as an address.
    return QUrl(QStringLiteral("cdda://%1#%2").arg(QLatin1String(DefaultCdDrive)).arg(track));
}

QString MediaDevice::MPEGOpen(const QString &path, OpenAnswer answer)
{
    // Asked with the guard of a song's read: a server that stopped answering holds the window no
    // longer than the read time limit.
    const SongFileStatus status = SongFileStatus::of(path);
    // A missing file gives the not-found text; any other state that does not exist gives the
    // cannot-play text, which may report an unanswered read.
    if (status.kind == SongFileStatus::Kind::Missing)
        return GetMessageText(MsgFileNotFound);
    if (!status.exists())
        return cannotPlayText(path);
    // Closing first bumps the attempt and drops the previous answer, so the earlier open's
    // callback is ignored.
    MPEGClose();
    m_path = path;
    m_answer = std::move(answer);
    m_open = true;
    // The framework reads the song's first sound while it opens: the level is set before.
    applyMasterVolume();
    const quint64 attempt = ++m_attempt;
    if (isCdStub(path)) {
        CDTrack = trackOfStub(path);
        m_backend.open(cdTrackUrl(CDTrack), false,
                       [this, attempt](bool loaded, const QString &error) {
                           opened(attempt, loaded, error, false);
                       });
        return QString();
    }
    CDTrack = 0;
    // A film first; a file the video open refuses is tried again for its sound alone.
    m_backend.open(QUrl::fromLocalFile(path), true,
                   [this, attempt](bool loaded, const QString &error) {
                       opened(attempt, loaded, error, true);
                   });
    return QString();
}

void MediaDevice::opened(quint64 attempt, bool loaded, const QString &error, bool retry)
{
    // A stale attempt, or an answer already given, ends here.
    if (attempt != m_attempt || !m_answer)
        return;
    // When the backend reports itself unavailable, no sound-only retry is made.
    if (!loaded && m_backend.unavailable()) {
        OpenAnswer answer = std::move(m_answer);
        m_answer = {};
        answer(GetMessageText(MessageNumber::NoMediaPlayer));
        return;
    }
    // The retry keeps the same attempt and passes retry false, so a second refusal reaches the
    // answer.
    if (!loaded && retry) {
        m_backend.open(QUrl::fromLocalFile(m_path), false,
                       [this, attempt](bool loaded, const QString &error) {
                           opened(attempt, loaded, error, false);
                       });
        return;
    }
    // The answer is moved out and cleared before it is called, so an open started from inside the
    // answer keeps its own.
    OpenAnswer answer = std::move(m_answer);
    m_answer = {};
    if (!loaded) {
        // The framework's own words are English and technical: they follow as a detail.
        const QString refused = cannotPlayText(m_path);
        // The framework's detail is left off when it is empty, or when the file's read went
        // unanswered and the text already says so.
        answer(error.isEmpty() || GuardedLook::unanswered(QFile::encodeName(m_path))
                   ? refused
                   : refused + QStringLiteral(" (") + error + QLatin1Char(')'));
        return;
    }
    showFilm();
    m_backend.play();
    answer(QString());
}

QString MediaDevice::cannotPlayText(const QString &path)
{
    if (!GuardedLook::unanswered(QFile::encodeName(path)))
        return GetMessageText(MessageNumber::MediaNotPlayable);
    // The limit in ms is rounded up to whole seconds: 2500 gives 3.
    const int seconds = (guardedReadTimeLimit() + 999) / 1000;
    return GetMessageText(MessageNumber::MediaDidNotAnswer).arg(seconds);
}

QString MediaDevice::didNotAnswerText(const QString &path, const QString &file)
{
    if (file.isEmpty())
        return cannotPlayText(path); // no look was made (no thread for it)
    const int seconds = (guardedReadTimeLimit() + 999) / 1000;
    // For the song's own file the plain did-not-answer text is used; another file is named by its
    // file name.
    if (file == path)
        return GetMessageText(MessageNumber::MediaDidNotAnswer).arg(seconds);
    return GetMessageText(MessageNumber::MediaOtherFileDidNotAnswer)
        .arg(FileNameOfPath(file))
        .arg(seconds);
}

void MediaDevice::applyMasterVolume()
{
    const int reported = m_backend.volume();
    // A reported backend volume of 0 or less falls back to FullVolume as the base.
    BaseVolume = reported > 0 ? reported : FullVolume;
    BaseLeftVolume = BaseVolume;
    BaseRightVolume = BaseVolume;
    // The mixer's volume and pan masters; full volume without a mixer.
    if (const ChannelMixerServices *channels = neighbours().channels)
        MPEGSetVolume(channels->masterLevel(), channels->masterControllers().scale.value(1));
    else
        MPEGSetVolume(127, -1);
}

void MediaDevice::showFilm()
{
    if (!m_backend.hasVideo()) {
        VideoWindow = 0;
        return;
    }
    const QString title = QLatin1Char('"') + FileNameOfPath(m_path) +
                          GetMessageText(MsgFilmWindowTitle) + QLatin1Char('"');
    std::optional<QPoint> at;
    // With the lyrics on the second screen the film goes there too.
    if (m_settings.VideoAlternate)
        at = QPoint(m_backend.screenWidth() + 1, 0);
    m_backend.showVideoWindow(title, at, m_settings.VideoFullScreen);
    VideoWindow = m_backend.videoWindowId();
}

void MediaDevice::MPEGClose()
{
    // Both happen even with nothing open, so a callback still in flight finds itself stale.
    ++m_attempt;
    m_answer = {};
    if (!m_open)
        return;
    m_open = false;
    m_backend.close();
}

bool MediaDevice::MPEGStarting() const
{
    return m_open && m_backend.starting();
}

qint32 MediaDevice::MPEGGetPosition()
{
    // A film whose window is no longer visible reads as -1, like an ended song.
    if (VideoWindow != 0 && !m_backend.videoWindowVisible())
        return -1;
    if (!m_open)
        return 0;
    if (m_backend.ended())
        return -1;
    const qint64 position = m_backend.position();
    if (position < 0 || position > std::numeric_limits<qint32>::max())
        return 0;
    return qint32(position);
}

qint32 MediaDevice::MPEGGetLength()
{
    if (!m_open)
        return 0;
    return qint32(std::clamp<qint64>(m_backend.length(), 0, std::numeric_limits<qint32>::max()));
}

// A balance of -1 means no pan: Volume = level × BaseVolume / 127. Otherwise a positive balance
// cuts the left side and a negative one the right. For example, balance 20, level 127 and base 100
// give left 80, right 100 and Volume 100.
void MediaDevice::MPEGSetVolume(int level, int balance)
{
    if (balance == -1) {
        Volume = (level * BaseVolume) / 127;
        LeftVolume = RightVolume = Volume;
    } else {
        const int l = balance < 1 ? 100 : 100 - balance;
        const int r = balance >= 0 ? 100 : 100 - std::abs(balance);
        LeftVolume = ((BaseLeftVolume * l) / 100 * level) / 127;
        RightVolume = ((BaseRightVolume * r) / 100 * level) / 127;
        Volume = std::max(LeftVolume, RightVolume);
    }
    // While closed only the fields change; MPEGOpen sets m_open before applyMasterVolume so the
    // song opening gets the level.
    if (m_open)
        m_backend.setVolume(Volume);
}

bool MediaDevice::MPEGIsPlaying() const
{
    return m_open && m_backend.isPlaying();
}

bool MediaDevice::MPEGFailed() const
{
    return m_open && m_backend.failed();
}

bool MediaDevice::MPEGSoundLost() const
{
    return m_open && m_backend.soundLost();
}

void MediaDevice::MPEGRenewOutput()
{
    if (m_open)
        m_backend.renewSoundOutput();
}

void MediaDevice::MPEGPause()
{
    if (!m_open)
        return;
    // A -1 position, from an ended song or a hidden film, is stored as 0.
    ResumePosition = std::max(0, MPEGGetPosition());
    m_backend.pause();
}

void MediaDevice::MPEGPlayFrom()
{
    if (!m_open)
        return;
    m_backend.setPosition(ResumePosition);
    m_backend.play();
}

void MediaDevice::MPEGSeek(qint32 positionMs)
{
    if (!m_open)
        return;
    // While playing, a seek goes on playing from the new place; while paused it also becomes the
    // resume position for MPEGPlayFrom.
    if (MPEGIsPlaying()) {
        m_backend.setPosition(positionMs);
        m_backend.play();
        return;
    }
    m_backend.setPosition(positionMs);
    ResumePosition = positionMs;
}
