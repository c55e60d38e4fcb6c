#pragma once

#include "platform/capture/AudioRecordSource.h"
#include "platform/sound/SynthAudioTap.h"

#include <functional>
#include <memory>
#include <vector>

// The built-in synthesizer's own output as a recording's sound: the tap's float stereo,
// resampled and converted to the chosen PCM format. pull() takes what the tap holds; the
// recorder calls it on its own pace.
class SynthesizerSource : public AudioRecordSource {
public:
    // Installs or removes a tap on the open device; false when it is not the synthesizer.
    using TapInstaller = std::function<bool(SynthAudioTap *)>;
    explicit SynthesizerSource(TapInstaller install);
    ~SynthesizerSource() override;

    bool start(const WaveFormat &format, BlockCallback onBlock) override;
    void stop() override;
    // Converts what the synthesizer rendered since the last call and hands it on.
    void pull() override;

    // The conversion alone: interleaved stereo at `rate` to `format` (linear resampling).
    class Converter {
    public:
        Converter(int rate, const WaveFormat &format);
        QByteArray convert(const float *stereo, int frames, int &framesOut);

    private:
        WaveFormat m_format;
        double m_step;         // input frames per output frame
        double m_position = 0; // of the next output frame, relative to m_last
        float m_last[2] = {0, 0};
    };

private:
    TapInstaller m_install;
    std::unique_ptr<SynthAudioTap> m_tap;
    std::unique_ptr<Converter> m_converter;
    WaveFormat m_format;
    BlockCallback m_onBlock;
    std::vector<float> m_buffer;
};
