/*
 * Lists the output devices: -1 is the built-in synthesizer, 0..n-1 are the ALSA sequencer ports
 * found by the last portCount. describe fills a device's capabilities and create builds its
 * output, both checking the number against that same stored list.
 */
#include "platform/engine/SystemOutputDevices.h"

#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/engine/FluidSynthOutput.h"
#include "platform/engine/SoundFontSearch.h"

namespace {
std::string soundFontFromSettings()
{
    // An empty string when the setting is absent.
    return IniFile(AppFolder::settingsFile()).readString("LOAD", "SoundFont", "").toStdString();
}
} // namespace

SystemOutputDevices::SystemOutputDevices() : SystemOutputDevices(Options{}) {}

SystemOutputDevices::SystemOutputDevices(Options options) : m_options(std::move(options))
{
    // Empty folders or a missing setting reader fall back to the defaults.
    if (m_options.soundFontFolders.empty())
        m_options.soundFontFolders = SoundFontSearch::defaultFolders();
    if (!m_options.soundFontSetting)
        m_options.soundFontSetting = soundFontFromSettings;
}

int SystemOutputDevices::portCount()
{
    // Refreshes m_ports; describe and create use whatever the latest call found.
    m_ports = listAlsaSeqPorts(m_options.sequencerDevice);
    return int(m_ports.size());
}

bool SystemOutputDevices::describe(int device, OutputDeviceCaps &caps)
{
    // With 3 ports, -1 through 2 pass; anything else leaves `caps` untouched.
    if (device < -1 || device >= int(m_ports.size()))
        return false;
    caps = OutputDeviceCaps{};
    caps.channelMask = 0xFFFF;
    if (device == -1) {
        setProductName(caps, FluidSynthOutput::ProductName);
        caps.technology = OutputDeviceCaps::Synth;
        // Major version in the high byte: 2.3 packs as 0x0203.
        caps.driverVersion =
            std::uint32_t(FLUIDSYNTH_VERSION_MAJOR << 8 | FLUIDSYNTH_VERSION_MINOR);
        caps.voices = 256;
        caps.notes = 256;
        return true;
    }
    setProductName(caps, m_ports[std::size_t(device)].name);
    caps.technology = OutputDeviceCaps::MidiPort;
    return true;
}

std::unique_ptr<EngineOutput> SystemOutputDevices::create(int device, Clock &clock)
{
    if (device == -1) {
        // The sample rate, period size and idle pause keep their option defaults.
        FluidSynthOutput::Options synth;
        synth.soundFont =
            SoundFontSearch::choose(m_options.soundFontSetting(), m_options.soundFontFolders);
        synth.audioDrivers = m_options.audioDrivers;
        synth.keepRendered = m_options.keepRendered;
        return std::make_unique<FluidSynthOutput>(clock, synth);
    }
    // A number outside the stored port list yields no output.
    if (device < 0 || device >= int(m_ports.size()))
        return nullptr;
    return std::make_unique<AlsaSeqOutput>(m_ports[std::size_t(device)]);
}
