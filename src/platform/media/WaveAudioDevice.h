#pragma once

#include "platform/capture/AudioRecordSource.h"
#include "platform/media/AudioFileEncoder.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>

// The "waveaudio" sound recorder driven by command strings:
//   open new type waveaudio alias A      close A          seek A to start
//   set A alignment n bitspersample n samplespersec n channels n bytespersec n
//   set A time format bytes|ms           status A length  record A
//   stop A                               save A <path, the rest of the line>
// Each command returns 0 or an error number; the error numbers are also the message numbers
// of their texts. `record` feeds the sound source into a work file through the encoder;
// `save` copies the work file to its place; `close` removes it, while a recording still open
// when the device ends stays in its work file.
class WaveAudioDevice {
public:
    enum Error {
        AliasInUse = 2580,
        NotOpen = 2581,
        UnknownCommand = 2582,
        FormatRefused = 2583,
        NoSource = 2584,
        EncoderFailed = 2585,
        NotSaved = 2586,
        WavLimitReached = 2587,
        NotRecorded = 2588,
        // The work file's disk ran full; what it holds is kept for `save` where it can be.
        DiskFull = 2720,
        // No sound at all reached the recorder between `record` and `stop`: no file is kept.
        NothingRecorded = 2768,
    };
    // The source to record from (the sound input, else the synthesizer); null when none.
    using SourceFactory = std::function<std::unique_ptr<AudioRecordSource>()>;

    // Work files are made in `workFolder`.
    WaveAudioDevice(SourceFactory sources, QString workFolder);
    ~WaveAudioDevice();
    WaveAudioDevice(const WaveAudioDevice &) = delete;
    WaveAudioDevice &operator=(const WaveAudioDevice &) = delete;

    // Runs one command; `answer` gets the result of `status`.
    int sendString(const QString &command, QString *answer = nullptr);
    // The encoder of the next recording.
    void setEncoder(const AudioEncoderChoice &choice) { m_choice = choice; }
    // Hands on what a source without a thread of its own holds; called on the recorder's pace.
    void pump();
    bool recording() const;
    // Where the work files are made.
    QString workFolder() const { return m_workFolder; }
    // The system's reason why the last `save` that failed could not write its file.
    QString failureReason() const { return m_failureReason; }
    // A WAV work file that a killed program left still claims the 2 GB its encoder writes at
    // the start: it gets the sizes of the samples it holds and stays where it is. Work files
    // that another copy of the program still records into are left alone.
    void finishKilledRecordings();
    // Every command as it arrives, for tests.
    std::function<void(const QString &)> log;
    // A WAV file stops growing before this many data bytes (below 4 GiB by default).
    std::int64_t wavDataLimit = 0xFFFFFFFFLL - 4096;

private:
    struct Alias;
    int open(const QString &alias);
    int close(const QString &alias);
    int set(Alias &a, const QStringList &words);
    int record(Alias &a);
    int stop(Alias &a);
    int save(Alias &a, const QString &path);
    void takeBlock(Alias &a, const QByteArray &pcm, int frames);
    void noteEncoderFailure(Alias &a);
    bool keepCutRecording(Alias &a);

    SourceFactory m_sources;
    QString m_workFolder;
    AudioEncoderChoice m_choice;
    std::map<QString, std::unique_ptr<Alias>> m_aliases;
    QString m_failureReason;
};
