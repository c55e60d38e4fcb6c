/*
 * Reads ZELVIO.INI into the four settings groups in three steps, each forwarding its ReadStep to a
 * fixed set of groups so that each group picks the keys it reads at that moment. values() copies
 * every group into one snapshot, and assign() and notifyChangesSince() work through the groups in
 * the same order. The [LOAD] MIDIDEVICE helpers read and write the device number straight through
 * IniFile, and instance() gives the one object that start-up fills.
 */
#include "core/Settings.h"

#include "platform/IniFile.h"

#include <QRegularExpression>

#include <limits>

namespace {

const QString DeviceSection = QStringLiteral("LOAD");
const QString DeviceKey = QStringLiteral("MIDIDEVICE");

// A fold expression calls readStep on each part in argument order, so groups read left to right.
template <class... Parts> void readStep(ReadStep step, const IniFile &ini, Parts &...parts)
{
    (parts.readStep(step, ini), ...);
}

} // namespace

void Settings::readSetupAndEngine(const IniFile &ini)
{
    // Mixer and capture are not asked in this step or the next; only the last step reaches them.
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
    // Any value other than 0 requests the pass, the missing key's -1 included.
    return ini.readInt("SETUP", "RegistryUpdate", -1) != 0;
}

int Settings::midiDevice(const IniFile &ini)
{
    // A missing key gives -1, the mapper, without reading any text.
    if (!ini.hasKey(DeviceSection, DeviceKey))
        return -1;
    // The number rule of every Integer key, which reads a value without digits as 0: here
    // such a value names no device rather than the first port.
    static const QRegularExpression leadingNumber(QStringLiteral("^[ \\t]*[-+]?[0-9]"));
    const QString text = ini.readString(DeviceSection, DeviceKey, QString());
    // Example: "abc" or "" fails the pattern and names no device, where the number rule alone
    // would give 0.
    if (!leadingNumber.match(text).hasMatch())
        return NoMidiDevice;
    const qint64 device = IniFile::parseLeadingInt(text);
    // Example: a value read as 40000 lies beyond 32767 and gives NoMidiDevice, as does -3; " 5"
    // gives 5.
    return device >= -1 && device <= std::numeric_limits<qint16>::max() ? int(device)
                                                                        : NoMidiDevice;
}

QString Settings::midiDeviceText(const IniFile &ini)
{
    return ini.readString(DeviceSection, DeviceKey, QString(), 40);
}

void Settings::writeMidiDevice(IniFile::Batch &batch, int device)
{
    batch.writeInt(DeviceSection, DeviceKey, device);
}

Settings &Settings::instance()
{
    // A function-local static, built with every default on the first call and shared after; C++
    // makes its construction thread-safe.
    static Settings settings;
    return settings;
}
