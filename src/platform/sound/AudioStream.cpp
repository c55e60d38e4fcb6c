#include "platform/sound/AudioStream.h"

#include "platform/sound/PulseAudioStream.h"

#include <fluidsynth.h>

namespace {
// One of the synthesizer library's audio drivers, with settings of its own: an open given up
// on may end after the output that asked for it.
class LibraryAudioStream : public AudioStream {
public:
    explicit LibraryAudioStream(AudioStream::Render render) : m_render(std::move(render)) {}
    ~LibraryAudioStream() override
    {
        if (m_driver)
            delete_fluid_audio_driver(m_driver);
        if (m_settings)
            delete_fluid_settings(m_settings);
    }

    bool open(const AudioStreamFormat &format)
    {
        m_settings = new_fluid_settings();
        if (!m_settings)
            return false;
        fluid_settings_setstr(m_settings, "audio.driver", format.driver.c_str());
        fluid_settings_setnum(m_settings, "synth.sample-rate", double(format.sampleRate));
        fluid_settings_setint(m_settings, "audio.period-size", format.periodSize);
        fluid_settings_setint(m_settings, "audio.periods", format.periods);
        fluid_settings_setint(m_settings, "audio.realtime-prio", format.realTimePriority);
        m_driver = new_fluid_audio_driver2(m_settings, callback, this);
        return m_driver != nullptr;
    }

private:
    static int callback(void *data, int len, int, float *[], int nout, float *out[])
    {
        // The library's drivers cannot tell how long their server holds a block.
        if (nout >= 2)
            static_cast<LibraryAudioStream *>(data)->m_render(len, out[0], out[1], -1);
        return FLUID_OK;
    }

    AudioStream::Render m_render;
    fluid_settings_t *m_settings = nullptr;
    fluid_audio_driver_t *m_driver = nullptr;
};
} // namespace

std::unique_ptr<AudioStream> openSystemAudioStream(const AudioStreamFormat &format,
                                                   AudioStream::Render render)
{
    if (format.driver == "pulseaudio")
        return PulseAudioStream::open(format, std::move(render));
    auto stream = std::make_unique<LibraryAudioStream>(std::move(render));
    if (!stream->open(format))
        return nullptr;
    return stream;
}
