#pragma once

#include "platform/queue/EngineOutput.h"
#include "platform/sound/AlsaSeqOutput.h"
#include "platform/sound/AudioStream.h"

#include <functional>
#include <string>
#include <vector>

// The program's devices: the built-in synthesizer as the mapper (-1) and every ALSA
// sequencer port as 0..n-1 (only where /dev/snd/seq exists).
class SystemOutputDevices : public OutputDevices {
public:
    using PortLister = std::function<std::vector<AlsaSeqPort>()>;
    using PortOpener = std::function<std::unique_ptr<EngineOutput>(const AlsaSeqPort &)>;

    struct Options {
        std::vector<std::string> soundFontFolders;
        // The [LOAD] SoundFont setting; by default read from the settings file at each open.
        std::function<std::string()> soundFontSetting;
        std::vector<std::string> audioDrivers{"pulseaudio", "alsa"};
        std::string sequencerDevice = "/dev/snd/seq";
        bool keepRendered = false;
        // The sequencer's writable ports and an output to one of them: ALSA's unless set.
        PortLister listPorts = nullptr;
        PortOpener openPort = nullptr;
        // The built-in synthesizer's audio streams: the synthesizer library's drivers unless set.
        AudioStreamOpener openStream = nullptr;
    };

    SystemOutputDevices();
    explicit SystemOutputDevices(Options options);

    int portCount() override;
    bool describe(int device, OutputDeviceCaps &caps) override;
    std::unique_ptr<EngineOutput> create(int device, SoundClock &sound) override;

private:
    // The ports as last listed; listed now when nothing has listed them yet.
    const std::vector<AlsaSeqPort> &ports();

    Options m_options;
    std::vector<AlsaSeqPort> m_ports;
    bool m_listed = false;
};
