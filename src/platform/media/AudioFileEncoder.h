#pragma once

#include "platform/media/GstAppPipeline.h"

#include <QString>

#include <cstdint>
#include <memory>

// Which file a sound recording is written as, taken from the audio-encoder settings: the
// program named (path and extension aside, any letter case) picks a GStreamer encoder; no
// program is ever run.
struct AudioEncoderChoice {
    enum class Kind { Wav, Mp3, Ogg };
    Kind kind = Kind::Wav;
    int bitrateKbps = 0;    // "-b N"; 0 = the encoder's default
    int vorbisQuality = -1; // "-q N", 0..10; -1 = the encoder's default
    bool known = true;      // false: a program we do not know; WAV is used

    // "" or "wav" -> WAV; "lame" or "mp3" -> MP3; "oggenc", "ogg" or "vorbis" -> Ogg Vorbis.
    static AudioEncoderChoice from(const QString &program, const QString &parameters);
    // "WAV", "MP3" or "OGG".
    QString extension() const;
    // The program's name without folder and extension, as the notice names it.
    static QString programName(const QString &program);
};

// Encodes interleaved PCM into a WAV, MP3 or Ogg Vorbis file through
// appsrc ! audioconvert ! audioresample ! caps ! encoder ! filesink.
class AudioFileEncoder {
public:
    struct Settings {
        QString path;
        AudioEncoderChoice choice;
        int rate = 22050;
        int bits = 16; // 8 (unsigned) or 16 (signed)
        int channels = 2;
    };

    AudioFileEncoder() = default;
    ~AudioFileEncoder();

    // Builds and starts the pipeline; false with error() when it cannot.
    bool open(const Settings &settings);
    // PCM of the format, `frames` samples per channel; never waits for the encoder. False
    // once the pipeline has failed (see error() and diskFull()).
    bool add(const char *pcm, int frames);
    // True when the pipeline has failed since it was opened (a sink's write error).
    bool failed();
    // Ends the stream and waits for the complete file.
    bool finish();
    // Drops the pipeline at once (the file is left incomplete).
    void stop();

    QString error() const { return m_error; }
    // The failure was the file's disk running full.
    bool diskFull() const { return m_diskFull; }
    bool isOpen() const { return m_pipeline != nullptr; }

    // The gst-launch text of the pipeline for `settings`.
    static QString pipelineDescription(const Settings &settings);

private:
    void noteFailure();

    Settings m_settings;
    std::unique_ptr<GstAppPipeline> m_pipeline;
    std::int64_t m_frames = 0;
    QString m_error;
    bool m_failed = false;
    bool m_diskFull = false;
};
