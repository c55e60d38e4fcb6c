#pragma once

#include "platform/engine/EngineOutput.h"
#include "platform/engine/SynthRenderer.h"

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
    };

    FluidSynthOutput(Clock &clock, Options options);
    ~FluidSynthOutput() override;

    bool open() override;
    void send(const std::uint8_t *bytes, std::size_t size, ClockMicros due) override;
    bool close() override;
    bool silent() const override { return m_silent.load(); }
    void setHorizon(ClockMicros t) override;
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
    static int audioCallback(void *data, int len, int nfx, float *fx[], int nout, float *out[]);
    void renderForDriver(int frames, float *left, float *right);
    void silentLoop();
    // Driver mode: closes the audio stream when idle and opens it again on demand.
    void streamLoop();
    // One step of rendering without sound, up to now and no further than the engine has
    // handed over its messages: false when a block was rendered, else true with `wake` set to
    // when the next one is due.
    bool renderQuietly(std::unique_lock<std::mutex> &lock, ClockMicros now, ClockMicros &wake);
    bool startThread(void (FluidSynthOutput::*loop)());
    fluid_audio_driver_t *openDriver();
    bool idle(ClockMicros now) const;
    int wantedAudioPriority() const;
    void noteActivity();
    // Hands a rendered block on to the recorder's tap and notes when it was last heard.
    void rendered(const float *left, const float *right, int frames);
    void passToTap(const float *left, const float *right, int frames);

    Clock &m_clock;
    Options m_options;
    std::unique_ptr<SynthRenderer> m_renderer;
    fluid_audio_driver_t *m_driver = nullptr; // the stream thread's while it runs
    std::string m_driverName;                 // the audio driver that opened
    int m_driverPriority = 0;                 // the priority m_driver was opened at
    std::atomic<bool> m_realTime{false};
    std::atomic<bool> m_silent{false};
    std::atomic<ClockMicros> m_lastActivity{0};
    std::atomic<ClockMicros> m_lastSound{0}; // clock time of the last rendered frame above silence
    std::atomic<bool> m_pausedIdle{false};
    std::atomic<SynthAudioTap *> m_tap{nullptr};
    std::atomic<int> m_tapUsers{0};

    // Audio driver thread, or the thread rendering without sound.
    std::int64_t m_framesDone = 0;
    bool m_anchored = false;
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
