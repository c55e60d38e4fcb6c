/*
 * Wraps a FluidSynth audio driver as an AudioStream: open selects the driver by name in the
 * settings and starts it with a callback that hands each block's first two output buffers to the
 * Render function, and the destructor deletes the driver.
 */
#include "platform/engine/AudioStream.h"

namespace {
class LibraryAudioStream : public AudioStream {
public:
    explicit LibraryAudioStream(AudioStream::Render render) : m_render(std::move(render)) {}
    ~LibraryAudioStream() override
    {
        if (m_driver)
            delete_fluid_audio_driver(m_driver);
    }

    bool open(const std::string &driver, fluid_settings_t *settings)
    {
        fluid_settings_setstr(settings, "audio.driver", driver.c_str());
        m_driver = new_fluid_audio_driver2(settings, callback, this);
        return m_driver != nullptr;
    }

private:
    static int callback(void *data, int len, int, float *[], int nout, float *out[])
    {
        // With fewer than two output buffers nothing is rendered, yet FLUID_OK is still returned.
        if (nout >= 2)
            static_cast<LibraryAudioStream *>(data)->m_render(len, out[0], out[1]);
        return FLUID_OK;
    }

    AudioStream::Render m_render;
    fluid_audio_driver_t *m_driver = nullptr;
};
} // namespace

std::unique_ptr<AudioStream> openLibraryAudioStream(const std::string &driver,
                                                    fluid_settings_t *settings,
                                                    AudioStream::Render render)
{
    auto stream = std::make_unique<LibraryAudioStream>(std::move(render));
    // A failed open destroys the stream while its driver pointer is still null, so nothing is
    // deleted.
    if (!stream->open(driver, settings))
        return nullptr;
    return stream;
}
