#include "core/Settings.h"

#include "platform/IniFile.h"

namespace {

const QString DeviceSection = QStringLiteral("LOAD");
const QString DeviceKey = QStringLiteral("MIDIDEVICE");

template <class... Parts> void readStep(ReadStep step, const IniFile &ini, Parts &...parts)
{
    (parts.readStep(step, ini), ...);
}

} // namespace

void Settings::readSetupAndEngine(const IniFile &ini)
{
    readStep(ReadStep::SetupAndEngine, ini, display, player);
}

void Settings::readDisplay(const IniFile &ini)
{
    readStep(ReadStep::Display, ini, display, player);
}

void Settings::readPlayerMixerAndCapture(const IniFile &ini)
{
    readStep(ReadStep::PlayerMixerAndCapture, ini, player, mixer, capture);
}

void Settings::readAll(const IniFile &ini)
{
    readSetupAndEngine(ini);
    readDisplay(ini);
    readPlayerMixerAndCapture(ini);
}

SettingsValues Settings::values() const
{
    return {display.values(), player.values(), mixer.values(), capture.values()};
}

void Settings::assign(const SettingsValues &values)
{
    display.assign(values.display);
    player.assign(values.player);
    mixer.assign(values.mixer);
    capture.assign(values.capture);
}

void Settings::notifyChangesSince(const SettingsValues &before)
{
    display.notifyIfChangedSince(before.display);
    player.notifyIfChangedSince(before.player);
    mixer.notifyIfChangedSince(before.mixer);
    capture.notifyIfChangedSince(before.capture);
}

bool Settings::registryUpdateRequested(const IniFile &ini)
{
    return ini.readInt("SETUP", "RegistryUpdate", -1) != 0;
}

int Settings::midiDevice(const IniFile &ini)
{
    return settingskeys::toLong(ini.readInt(DeviceSection, DeviceKey, -1));
}

void Settings::writeMidiDevice(IniFile::Batch &batch, int device)
{
    batch.writeInt(DeviceSection, DeviceKey, device);
}

Settings &Settings::instance()
{
    static Settings settings;
    return settings;
}
