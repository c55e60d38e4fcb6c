/*
 * Lists and opens the program's outputs: device -1 is the built-in FluidSynth output, devices
 * 0..n-1 the sequencer ports as last listed. The constructor replaces each unset option with a
 * default, and later calls use only the options. portCount() lists the ports again each time and
 * caches them; ports() lists them only if nothing has yet. describe() and create() index that
 * cache.
 */
#include "platform/sound/SystemOutputDevices.h"

#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/sound/FluidSynthOutput.h"
#include "platform/sound/SoundFontSearch.h"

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
    if (m_options.soundFontFolders.empty())
        m_options.soundFontFolders = SoundFontSearch::defaultFolders();
    if (!m_options.soundFontSetting)
        m_options.soundFontSetting = soundFontFromSettings;
    if (!m_options.listPorts)
        m_options.listPorts = [device = m_options.sequencerDevice] {
            return listAlsaSeqPorts(device);
        };
    if (!m_options.openPort)
        m_options.openPort = [](const AlsaSeqPort &port) {
            return std::make_unique<AlsaSeqOutput>(port);
        };
}

int SystemOutputDevices::portCount()
{
    // Replaces the cached list, so device numbers given later refer to this listing.
    m_ports = m_options.listPorts();
    m_listed = true;
    return int(m_ports.size());
}

const std::vector<AlsaSeqPort> &SystemOutputDevices::ports()
{
    // The player opens the port of the settings at start, before any device list was shown.
    if (!m_listed)
        portCount();
    return m_ports;
}

bool SystemOutputDevices::describe(int device, OutputDeviceCaps &caps)
{
    // Valid devices are -1 and 0 to count - 1.
    if (device < -1 || (device >= 0 && device >= int(ports().size())))
        return false;
    caps = OutputDeviceCaps{};
    // All 16 MIDI channels.
    caps.channelMask = 0xFFFF;
    if (device == -1) {
        setProductName(caps, FluidSynthOutput::ProductName);
        caps.technology = OutputDeviceCaps::Synth;
        // Major version in the high byte, minor in the low. Example: version 2.3 gives 0x0203.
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

std::unique_ptr<EngineOutput> SystemOutputDevices::create(int device, SoundClock &sound)
{
    if (device == -1) {
        FluidSynthOutput::Options synth;
        // The setting is read on each create, so a changed setting takes effect at the next open.
        synth.soundFont =
            SoundFontSearch::choose(m_options.soundFontSetting(), m_options.soundFontFolders);
        synth.audioDrivers = m_options.audioDrivers;
        synth.keepRendered = m_options.keepRendered;
        synth.openStream = m_options.openStream;
        return std::make_unique<FluidSynthOutput>(sound, synth);
    }
    if (device < 0 || device >= int(ports().size()))
        return nullptr;
    return m_options.openPort(m_ports[std::size_t(device)]);
}
