#pragma once

#include <fluidsynth.h>

#include <functional>
#include <memory>
#include <string>

// A sound server's stream the synthesizer renders into: from a thread of its own it asks for
// blocks of frames, as the server wants them.
class AudioStream {
public:
    // Fills `frames` frames of both channels.
    using Render = std::function<void(int frames, float *left, float *right)>;

    virtual ~AudioStream() = default; // stops asking; no call runs after it returns
};

// Opens a stream through the named audio driver with the synthesizer's audio settings (rate,
// period size and count, priority); nullptr when it cannot.
using AudioStreamOpener = std::function<std::unique_ptr<AudioStream>(
    const std::string &driver, fluid_settings_t *settings, AudioStream::Render render)>;

// The synthesizer library's own audio drivers.
std::unique_ptr<AudioStream> openLibraryAudioStream(const std::string &driver,
                                                    fluid_settings_t *settings,
                                                    AudioStream::Render render);
