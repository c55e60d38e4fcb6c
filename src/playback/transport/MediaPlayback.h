#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// The media player of MP3, WAV and video songs, as the player uses it. Implemented by the
// media device; the stand-in below plays nothing.
class MediaPlayback {
public:
    // The open's late answer: an empty text when the song plays, else the error text.
    using OpenAnswer = std::function<void(const QString &error)>;

    virtual ~MediaPlayback() = default;
    // Opens and starts the song at `path`. A non-empty result is an error found at once;
    // otherwise `answer` comes later. A close before it drops the answer.
    virtual QString MPEGOpen(const QString &path, OpenAnswer answer) = 0;
    virtual void MPEGClose() = 0;
    // The media framework is still starting: the open waits for it, its answer after.
    virtual bool MPEGStarting() const { return false; }
    // ms from the song start; -1 once it has ended or its film window was closed.
    virtual qint32 MPEGGetPosition() = 0;
    virtual qint32 MPEGGetLength() = 0;
    // The mixer's master level 0..127 and balance in percent (-1: none).
    virtual void MPEGSetVolume(int level, int balance) = 0;
    // Keeps the position and pauses.
    virtual void MPEGPause() = 0;
    // Plays on from the position kept by the last pause (or seek while paused).
    virtual void MPEGPlayFrom() = 0;
    // Moves to `positionMs`; playing on when it played.
    virtual void MPEGSeek(qint32 positionMs) = 0;
    // The song plays: neither paused nor at its end.
    virtual bool MPEGIsPlaying() const { return false; }
    // The song failed after it opened: its position is -1 for that.
    virtual bool MPEGFailed() const { return false; }
    // Plays on through a new sound output, from where the song is.
    virtual void MPEGRenewOutput() {}
    // The song's sound went with its sound server: it plays on unheard until the server is back.
    virtual bool MPEGSoundLost() const { return false; }
};

class NoMediaPlayback : public MediaPlayback {
public:
    QString MPEGOpen(const QString &, OpenAnswer) override;
    void MPEGClose() override {}
    qint32 MPEGGetPosition() override { return -1; }
    qint32 MPEGGetLength() override { return 0; }
    void MPEGSetVolume(int, int) override {}
    void MPEGPause() override {}
    void MPEGPlayFrom() override {}
    void MPEGSeek(qint32) override {}
};
