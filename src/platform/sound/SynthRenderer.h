#pragma once

#include "platform/queue/Clock.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include <fluidsynth.h>

// The FluidSynth synthesizer with its incoming messages. Messages wait with their due
// clock time; render() applies each at the frame of its due time, so timing does not depend
// on when a render block happens to run. Frame f sounds at anchor + f / rate.
// FluidSynth hands each message to every voice of its channel through a queue of fixed size
// that it empties once per block of its own; a flood of controller changes over many ringing
// voices overflows it, and what overflows is lost, note offs included. So of several changes
// of one level (a controller, the pitch bend) that reach the synthesizer between two of its
// blocks, only the last, the one heard, is handed on.
class SynthRenderer {
public:
    explicit SynthRenderer(int sampleRate);
    ~SynthRenderer();
    SynthRenderer(const SynthRenderer &) = delete;
    SynthRenderer &operator=(const SynthRenderer &) = delete;

    bool valid() const { return m_synth != nullptr; }
    bool loadSoundFont(const std::string &path);
    fluid_settings_t *settings() const { return m_settings; }
    int sampleRate() const { return m_rate; }

    // Any thread. A message waits behind those due no later than it.
    void push(const std::uint8_t *bytes, std::size_t size, ClockMicros due);
    // A message for the first frame not yet rendered: it passes those sent ahead of their time.
    void pushAtOnce(const std::uint8_t *bytes, std::size_t size);
    // Forgets the waiting messages due after `t` (those for at once stay).
    void dropAfter(ClockMicros t);

    // Render thread only.
    void setAnchor(ClockMicros frameZero) { m_anchor = frameZero; }
    ClockMicros anchor() const { return m_anchor; }
    // The frame that sounds at clock time t (rounded down).
    std::int64_t frameAt(ClockMicros t) const;
    ClockMicros timeOfFrame(std::int64_t frame) const;
    // Voices still sounding (a released note rings until its envelope ends).
    int activeVoices() const { return m_synth ? fluid_synth_get_active_voice_count(m_synth) : 0; }
    // Renders frames firstFrame .. firstFrame + count - 1 into two channel buffers.
    void render(float *left, float *right, int count, std::int64_t firstFrame);

private:
    struct Message {
        ClockMicros due;
        bool atOnce;
        std::vector<std::uint8_t> bytes;
    };
    void insert(Message m);
    // The frame of the message, at the earliest `earliest`.
    std::int64_t frameOf(const Message &m, std::int64_t earliest) const;
    void apply(const Message &m);
    // The synthesizer block that first hears a message applied at `frame`.
    std::int64_t blockHearing(std::int64_t frame) const;
    // True when `m`, applied at `frame`, only sets a level that a later pending message sets
    // again before the synthesizer renders its next block: nothing would ever hear it. Called
    // with m_mutex held.
    bool supersededInBlock(const Message &m, std::int64_t frame) const;

    int m_rate;
    int m_blockFrames = 64; // the synthesizer applies messages at the start of its blocks
    fluid_settings_t *m_settings = nullptr;
    fluid_synth_t *m_synth = nullptr;
    ClockMicros m_anchor = 0;
    std::mutex m_mutex;
    std::deque<Message> m_pending;
};
