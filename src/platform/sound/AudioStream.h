#pragma once

#include "platform/queue/Clock.h"

#include <functional>
#include <memory>
#include <string>

// How the synthesizer's sound is streamed: the audio driver and the synthesizer's audio
// settings.
struct AudioStreamFormat {
    std::string driver;
    int sampleRate = 44100;
    int periodSize = 256;     // frames
    int periods = 2;          // what the stream asks the server to hold, in periods
    int realTimePriority = 0; // of the thread that asks for blocks; 0 for none
};

// A sound server's stream the synthesizer renders into: from a thread of its own it asks for
// blocks of frames, as the server wants them.
class AudioStream {
public:
    // Fills `frames` frames of both channels. They are heard `latencyUs` after the call, as far
    // as the stream can tell (-1 when it cannot).
    using Render =
        std::function<void(int frames, float *left, float *right, ClockMicros latencyUs)>;

    virtual ~AudioStream() = default; // stops asking; no call runs after it returns

    // True once the stream can play no more: its sound server went away.
    virtual bool failed() const { return false; }
};

// Opens a stream; nullptr when it cannot. It may block for as long as the server takes to
// answer, and may be run on a thread of its own and given up on.
using AudioStreamOpener =
    std::function<std::unique_ptr<AudioStream>(const AudioStreamFormat &, AudioStream::Render)>;

// The program's streams: its own PulseAudio stream for "pulseaudio", the synthesizer
// library's own audio drivers for the others ("alsa").
std::unique_ptr<AudioStream> openSystemAudioStream(const AudioStreamFormat &format,
                                                   AudioStream::Render render);
