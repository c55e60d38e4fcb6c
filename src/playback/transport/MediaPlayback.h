#pragma once

#include <QtGlobal>

// What the transport and the position slider ask of the media player that plays MP3, WAV and
// video songs. Implemented by the media player; the stand-in below plays nothing.
class MediaPlayback {
public:
    virtual ~MediaPlayback() = default;
    // Keeps the position and pauses.
    virtual void MPEGPause() = 0;
    // Plays on from the position kept by the last pause (or seek while paused).
    virtual void MPEGPlayFrom() = 0;
    // Moves to `positionMs` and plays on.
    virtual void MPEGSeek(qint32 positionMs) = 0;
};

class NoMediaPlayback : public MediaPlayback {
public:
    void MPEGPause() override {}
    void MPEGPlayFrom() override {}
    void MPEGSeek(qint32) override {}
};
