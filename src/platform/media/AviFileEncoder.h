#pragma once

#include "platform/media/GstAppPipeline.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>

// Writes an AVI file with one MJPEG video stream and optionally one PCM sound stream.
// Timestamps come from the frame index and the sample count, so the file depends only on
// what was fed. finish() completes the file (index included); without it nothing valid is
// promised.
class AviFileEncoder {
public:
    struct Sound {
        int rate = 22050;
        int bits = 16; // 8 (unsigned) or 16 (signed)
        int channels = 2;
        int bytesPerFrame() const { return channels * bits / 8; }
    };
    struct Settings {
        QString path;
        int width = 160;
        int height = 120;
        std::uint32_t microSecPerFrame = 66667;
        int quality = 85; // JPEG, 1..100
        bool withSound = false;
        Sound sound;
        int queuedFrames = 75;     // frames the video input holds before push blocks
        QString copyright, artist; // written as information chunks when not empty
    };

    AviFileEncoder() = default;
    ~AviFileEncoder();

    // Builds and starts the pipeline; false with error() when it cannot.
    bool open(const Settings &settings);
    // Any image; it is converted to the video size and 32-bit pixels.
    bool addFrame(const QImage &frame);
    // PCM of the sound format, `frames` samples per channel.
    bool addSound(const char *pcm, int frames);
    // A write or encoding error reported since the last call, empty when none.
    QString takeError();
    // Ends both streams and waits for the complete file.
    bool finish();

    QString error() const { return m_error; }
    std::int64_t framesWritten() const { return m_frames; }
    std::int64_t soundFramesWritten() const { return m_soundFrames; }

private:
    Settings m_settings;
    std::unique_ptr<GstAppPipeline> m_pipeline;
    std::int64_t m_frames = 0;
    std::int64_t m_soundFrames = 0;
    QString m_error;
};
