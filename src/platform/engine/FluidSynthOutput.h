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
    };

    FluidSynthOutput(Clock &clock, Options options);
    ~FluidSynthOutput() override;

    bool open() override;
    void send(const std::uint8_t *bytes, std::size_t size, ClockMicros due) override;
    bool close() override;
    bool silent() const override { return m_silent; }
    void setHorizon(ClockMicros t) override;
    bool setAudioTap(SynthAudioTap *tap) override;

    int sampleRate() const { return m_options.sampleRate; }
    int periodSize() const { return m_options.periodSize; }
    // What silent mode rendered so far (left channel), with keepRendered.
    std::vector<float> renderedLeft() const;

private:
    static int audioCallback(void *data, int len, int nfx, float *fx[], int nout, float *out[]);
    void renderForDriver(int frames, float *left, float *right);
    void silentLoop();
    void passToTap(const float *left, const float *right, int frames);

    Clock &m_clock;
    Options m_options;
    std::unique_ptr<SynthRenderer> m_renderer;
    fluid_audio_driver_t *m_driver = nullptr;
    bool m_silent = false;
    std::atomic<SynthAudioTap *> m_tap{nullptr};
    std::atomic<int> m_tapUsers{0};

    // Audio driver thread.
    std::int64_t m_framesDone = 0;
    bool m_anchored = false;

    // Silent mode thread.
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_quit = false;
    std::atomic<ClockMicros> m_horizon{NoDeadline};
    mutable std::mutex m_keptMutex;
    std::vector<float> m_kept;
};
