#pragma once

#include "playback/transport/MediaPlayback.h"

#include <QString>
#include <QUrl>
#include <QtGlobal>

class MediaBackend;
class DisplaySettings;

// The one media device of the player: opens a media song (a file, or an audio CD track given
// by its stub file TrackNN.cda), starts, pauses, resumes and seeks it, reports its position
// and length, sets its volume from the mixer's master level and closes it. A film gets its
// own window, placed as the settings say.
class MediaDevice : public MediaPlayback {
public:
    static constexpr int MsgFileNotFound = 1179;
    static constexpr int MsgFilmWindowTitle = 1180;
    static constexpr int FullVolume = 1000;

    MediaDevice(MediaBackend &backend, const DisplaySettings &settings);

    QString MPEGOpen(const QString &path, OpenAnswer answer) override;
    void MPEGClose() override;
    bool MPEGStarting() const override;
    qint32 MPEGGetPosition() override;
    qint32 MPEGGetLength() override;
    void MPEGSetVolume(int level, int balance) override;
    void MPEGPause() override;
    void MPEGPlayFrom() override;
    void MPEGSeek(qint32 positionMs) override;
    bool MPEGIsPlaying() const override;
    bool MPEGFailed() const override;
    void MPEGRenewOutput() override;
    bool MPEGSoundLost() const override;

    // What the status bar says of a song at `path` that cannot be played: that its file did not
    // answer, while a read of it given up has not returned, else that it cannot be played.
    static QString cannotPlayText(const QString &path);
    // What the status bar says of the song at `path` whose look was given up at `file` (the song
    // itself, or its lyric file beside it; empty: no look was made).
    static QString didNotAnswerText(const QString &path, const QString &file);

    // The track number of a CD stub file: the two characters before ".cda", as a number.
    static int trackOfStub(const QString &path);
    static bool isCdStub(const QString &path);
    // The media address of track `track` of the default CD drive.
    static QUrl cdTrackUrl(int track);
    static constexpr const char *DefaultCdDrive = "/dev/cdrom";

    // Track of the open CD track (0 for a file), and the film window (0 without one).
    int CDTrack = 0;
    quintptr VideoWindow = 0;
    // The 100 % points of the volume scale, read at each open.
    int BaseVolume = FullVolume;
    int BaseLeftVolume = FullVolume;
    int BaseRightVolume = FullVolume;
    // ms; where MPEGPlayFrom goes on.
    qint32 ResumePosition = 0;
    // What the last MPEGSetVolume computed (the balance cannot be heard: the larger side plays).
    int Volume = FullVolume;
    int LeftVolume = FullVolume;
    int RightVolume = FullVolume;

private:
    void opened(quint64 attempt, bool loaded, const QString &error, bool retry);
    // Reads the base volumes of the closed device and sets the mixer's master level on it.
    void applyMasterVolume();
    void showFilm();

    MediaBackend &m_backend;
    const DisplaySettings &m_settings;
    QString m_path;
    OpenAnswer m_answer;
    quint64 m_attempt = 0; // a close or a new open makes older answers stale
    bool m_open = false;
};
