#pragma once

#include "platform/engine/AudioStream.h"
#include "platform/engine/EngineOutput.h"
#include "platform/engine/SoundClock.h"
#include "platform/engine/SynthRenderer.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The built-in General MIDI synthesizer. Audio goes to the first audio driver that opens;
// when none does, a thread renders on the engine's clock without sound, so the song keeps
// its timing (silent mode). Either way messages sound at the frame of their due time.
// When nothing has sounded for a while and nothing is scheduled, the audio stream is closed
// (silent mode stops rendering); the next message or plan of the engine opens it again. When
// it cannot (the sound server has gone), the synthesizer renders on the clock without sound,
// says it is silent, and tries the stream again every few seconds while something plays.
// A stream that starts asks for its first blocks unevenly, a second or more apart on some
// servers, and a running stream can stall: until it asks steadily, the sound clock holds the
// song's time, so every note is heard whole and on time once the sound flows.
class FluidSynthOutput : public EngineOutput {
public:
    static constexpr const char *ProductName = "Built-in synthesizer";

    struct Options {
        std::string soundFont;
        std::vector<std::string> audioDrivers{"pulseaudio", "alsa"};
        int sampleRate = 44100;
        // Frames per audio period: short, for a small delay from due time to sound.
        int periodSize = 256;
        // Silent mode keeps what it renders (tests and benchmarks).
        bool keepRendered = false;
        // Microseconds without a message, a plan or a sounding voice before the stream pauses;
        // 0 keeps it running. Output silent for as long counts as no voice sounding.
        ClockMicros pauseWhenIdleUs = 2'000'000;
        // Opens the streams; the library's own audio drivers when empty.
        AudioStreamOpener openStream;
    };

    // `sound` is the engine's sound clock: the output holds it while its stream starts or
    // stalls, and renders the messages on it.
    FluidSynthOutput(SoundClock &sound, Options options);
    ~FluidSynthOutput() override;

    bool open() override;
    void send(const std::uint8_t *bytes, std::size_t size, ClockMicros due) override;
    bool close() override;
    bool silent() const override { return m_silent.load(); }
    void setHorizon(ClockMicros t) override;
    void wantSound() override;
    bool setAudioTap(SynthAudioTap *tap) override;
    // A running stream is opened again at the new priority.
    void setRealTime(bool on) override;

    int sampleRate() const { return m_options.sampleRate; }
    int periodSize() const { return m_options.periodSize; }
    // What silent mode rendered so far (left channel), with keepRendered.
    std::vector<float> renderedLeft() const;
    // True while the stream (or silent mode's rendering) is paused for want of anything to play.
    bool pausedWhenIdle() const { return m_pausedIdle.load(); }
    // The real-time priority the audio stream's thread asks for; 0 for none.
    int audioPriority() const;

private:
    // On the stream's thread: places the block on the sound clock and renders it.
    void renderForStream(int frames, float *left, float *right);
    void silentLoop();
    // Driver mode: closes the audio stream when idle and opens it again on demand.
    void streamLoop();
    // One step of rendering without sound, up to now and no further than the engine has
    // handed over its messages: false when a block was rendered, else true with `wake` set to
    // when the next one is due.
    bool renderQuietly(std::unique_lock<std::mutex> &lock, ClockMicros now, ClockMicros &wake);
    bool startThread(void (FluidSynthOutput::*loop)());
    std::unique_ptr<AudioStream> openStream();
    void closeStream();
    bool idle(ClockMicros now) const;
    int wantedAudioPriority() const;
    void noteActivity();
    // Hands a rendered block on to the recorder's tap and notes when it was last heard.
    void rendered(const float *left, const float *right, int frames);
    void passToTap(const float *left, const float *right, int frames);

    SoundClock &m_sound;
    Clock &m_clock; // the engine's clock, which the sound clock follows
    Options m_options;
    std::unique_ptr<SynthRenderer> m_renderer;
    std::unique_ptr<AudioStream> m_stream; // the stream thread's while it runs
    std::string m_driverName;              // the audio driver that opened
    int m_driverPriority = 0;              // the priority m_stream was opened at
    std::atomic<bool> m_realTime{false};
    std::atomic<bool> m_silent{false};
    std::atomic<ClockMicros> m_lastActivity{0};
    std::atomic<ClockMicros> m_lastSound{0}; // clock time of the last block above silence
    std::atomic<bool> m_pausedIdle{false};
    std::atomic<SynthAudioTap *> m_tap{nullptr};
    std::atomic<int> m_tapUsers{0};

    // The stream's thread, or the thread rendering without sound.
    std::int64_t m_framesDone = 0;
    // Where the stream's blocks stand on the sound clock (the stream's thread).
    struct Flow {
        // Clock times of the stream's last calls, the newest last.
        std::array<ClockMicros, 4> calls{NoDeadline, NoDeadline, NoDeadline, NoDeadline};
        // The stream starts: its blocks are lead-in, and the song's sound waits until it asks
        // steadily.
        bool holding = true;

        // Notes a call at `now`; true when the last calls came steadily: none later than
        // `tolerance` after the one before, and together not faster than half real time (a
        // stream that fills its server's buffer asks in a burst).
        bool calledSteadily(ClockMicros now, ClockMicros period, ClockMicros tolerance);
    } m_flow;
    std::vector<float> m_quietLeft, m_quietRight;

    // Silent mode's render thread, or driver mode's stream thread.
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_quit = false;
    std::atomic<ClockMicros> m_horizon{NoDeadline};
    mutable std::mutex m_keptMutex;
    std::vector<float> m_kept;
};
