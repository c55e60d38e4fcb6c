#pragma once

#include "platform/queue/EngineOutput.h"
#include "platform/queue/SoundClock.h"
#include "platform/sound/AudioStream.h"
#include "platform/sound/OpenHandOver.h"
#include "platform/sound/StreamFlow.h"
#include "platform/sound/StreamSlot.h"
#include "platform/sound/SynthRenderer.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The built-in General MIDI synthesizer. Its sound goes to an audio stream, which a thread of
// the output opens in the background with the first audio driver that opens, so that a sound
// server slow to answer holds up nothing else. Without a stream (none opens, or the one playing
// died) the synthesizer renders on the sound clock without sound, says it is silent, and tries
// again every few seconds while something plays; the song is heard again from where it stands
// once a stream plays. When nothing has sounded for a while and nothing is scheduled, the stream
// is closed; the next message or plan of the engine opens it again. A stream that starts asks
// for its first blocks unevenly, a second or more apart on some servers, and a running stream
// can stall: until it asks steadily, the sound clock holds the song's time, so every note is
// heard whole and on time once the sound flows. Messages sound at the frame of their due time.
class FluidSynthOutput : public EngineOutput {
public:
    static constexpr const char *ProductName = "Built-in synthesizer";

    struct Options {
        std::string soundFont;
        // Tried in this order at each open; none: the synthesizer is silent for good.
        std::vector<std::string> audioDrivers{"pulseaudio", "alsa"};
        int sampleRate = 44100;
        // Frames per audio period: short, for a small delay from due time to sound.
        int periodSize = 256;
        // Silent mode keeps what it renders (tests and benchmarks).
        bool keepRendered = false;
        // Microseconds without a message, a plan or a sounding voice before the stream pauses;
        // 0 keeps it running. Output silent for as long counts as no voice sounding.
        ClockMicros pauseWhenIdleUs = 2'000'000;
        // Opens the streams; the program's own (openSystemAudioStream) when empty.
        AudioStreamOpener openStream;
    };

    // `sound` is the engine's sound clock: the output holds it while its stream starts or
    // stalls, sets its pace from the stream's frames, and renders the messages on it.
    FluidSynthOutput(SoundClock &sound, Options options);
    ~FluidSynthOutput() override;

    bool open() override;
    void send(const std::uint8_t *bytes, std::size_t size, ClockMicros due) override;
    void sendAtOnce(const std::uint8_t *bytes, std::size_t size, ClockMicros now) override;
    bool close() override;
    bool silent() const override { return m_silent.load(); }
    void setHorizon(ClockMicros t) override;
    void wantSound() override;
    bool setAudioTap(SynthAudioTap *tap) override;
    // A running stream is opened again at the new priority.
    void setRealTime(bool on) override;
    ClockMicros lead() const override { return m_lead.load(); }
    void dropAfter(ClockMicros soundTime) override;
    void setSoundChanged(std::function<void()> notice) override;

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
    void renderForStream(int frames, float *left, float *right, ClockMicros latency);
    // No audio driver to try: renders on the sound clock without sound.
    void silentLoop();
    // Keeps a stream while something plays: opens it, tries again while none opens, drops
    // it when it dies or the synthesizer has gone quiet, and renders without sound meanwhile.
    void streamLoop();
    // One look of the stream loop at its stream: when to look again.
    ClockMicros tendStream(ClockMicros now, bool wanted);
    void beginOpen(std::size_t driver, ClockMicros now);
    void dropStream(ClockMicros now);
    bool streamDead(ClockMicros now) const;
    // Renders without sound up to the sound time now, unless a stream renders: when to look
    // again.
    ClockMicros renderQuietly(std::unique_lock<std::mutex> &lock, ClockMicros now);
    // One step of rendering without sound, up to `now` and no further than the engine has
    // handed over its messages: false when a block was rendered, else true with `wake` set to
    // when the next one is due.
    bool renderQuietStep(std::unique_lock<std::mutex> &lock, ClockMicros now, ClockMicros &wake);
    bool startThread(void (FluidSynthOutput::*loop)());
    bool idle(ClockMicros now) const;
    int wantedAudioPriority() const;
    void noteActivity();
    void setSilent(bool silent);
    // Hands a rendered block on to the recorder's tap and notes when it was last heard.
    void rendered(const float *left, const float *right, int frames);
    void passToTap(const float *left, const float *right, int frames);

    SoundClock &m_sound;
    Clock &m_clock; // the engine's clock, which the sound clock follows
    Options m_options;
    std::unique_ptr<SynthRenderer> m_renderer;
    std::atomic<bool> m_realTime{false};
    std::atomic<bool> m_silent{false};
    std::atomic<ClockMicros> m_lastActivity{0};
    std::atomic<ClockMicros> m_lastSound{0}; // clock time of the last block above silence
    std::atomic<bool> m_pausedIdle{false};
    std::atomic<SynthAudioTap *> m_tap{nullptr};
    std::atomic<int> m_tapUsers{0};
    std::atomic<ClockMicros> m_lead{0};
    std::function<void()> m_soundChanged;

    // The stream and its open, kept by the output's thread.
    OpenHandOver m_opens;
    StreamSlot m_slot;
    std::size_t m_driver = 0;            // the driver of the open under way, or of the stream
    ClockMicros m_openedAt = NoDeadline; // when the open under way began
    ClockMicros m_retryAt = 0;           // when to try again after every driver failed
    int m_openedPriority = 0;            // the priority the stream was opened at
    bool m_quiet = false;                // rendering without sound

    // The renderer's frames: one thread renders at a time, the stream's or the output's.
    std::mutex m_renderMutex;
    std::int64_t m_framesDone = 0;
    bool m_streamRenders = false;           // a stream asked for blocks since it was opened
    std::atomic<ClockMicros> m_lastCall{0}; // clock time of the stream's last block
    StreamFlow m_flow;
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
