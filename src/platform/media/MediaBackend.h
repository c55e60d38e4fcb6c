#pragma once

#include <QPoint>
#include <QString>
#include <QUrl>
#include <QtGlobal>

#include <functional>
#include <optional>

// One media file (or CD track) played by the system's media framework: each operation is one
// call, never a command text. Opening answers later, on the GUI thread, through `answer`:
// an empty text when the media is loaded, else the framework's error text.
class MediaBackend {
public:
    using Answer = std::function<void(bool loaded, const QString &error)>;

    virtual ~MediaBackend() = default;

    // The media framework is still starting: an open waits for it, so its answer comes later
    // than an open's own time.
    virtual bool starting() const { return false; }
    // The media framework could not start (the system refused it a thread): opens fail until
    // a later open starts it.
    virtual bool unavailable() const { return false; }

    // Opens `source`, with a film window for its picture when `withVideo`, else sound only.
    // A new open or close drops the answer of the one before.
    virtual void open(const QUrl &source, bool withVideo, Answer answer) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void setPosition(qint64 ms) = 0;
    virtual qint64 position() const = 0;
    // 0 when the framework cannot tell.
    virtual qint64 length() const = 0;
    virtual bool isPlaying() const = 0;
    // The media played to its end, or failed after opening.
    virtual bool ended() const = 0;
    // It failed after opening (a file that stopped answering, a stream the framework gave up).
    virtual bool failed() const { return false; }
    // Its sound output went with the sound server: it plays on without sound, and is heard again
    // once the server answers.
    virtual bool soundLost() const { return false; }
    // Volume on the 0..1000 scale of the player's master level (1000: full), heard as the
    // master level is heard on a MIDI song: 40·log10(volume / 1000) dB. Full until set, and
    // again after close(); a volume set before open() holds from the media's first sound.
    virtual int volume() const = 0;
    virtual void setVolume(int volume) = 0;
    // Plays the open media on through a new sound output, from where it is, at its volume.
    virtual void renewSoundOutput() = 0;

    // The film window: the open media has a picture to show.
    virtual bool hasVideo() const = 0;
    // Shows the film window on top without taking the focus, at `at` (pixels) when given,
    // maximised when asked.
    virtual void showVideoWindow(const QString &title, std::optional<QPoint> at,
                                 bool maximised) = 0;
    virtual bool videoWindowVisible() const = 0;
    virtual quintptr videoWindowId() const = 0;
    // Width in pixels of the primary screen.
    virtual int screenWidth() const = 0;

    // Stops and forgets the media; the film window closes and the volume is full again.
    virtual void close() = 0;
};
