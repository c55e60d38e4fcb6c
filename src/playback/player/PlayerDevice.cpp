/*
 * Opens, reopens and closes the player's output device through MidiOutput actions, falling back to
 * the mapper device (-1) when the configured one fails. loadDevice reads the device number from
 * the settings file and calls OpenMidiOutDevice; if no device opens, it shows message 690, opens
 * the sound settings and ends the program. Every failure is reported in a box titled with the
 * application's name.
 */
#include "playback/player/PlayerDevice.h"

#include "core/AppTitle.h"
#include "core/MessageNumbers.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/CoreServices.h"
#include "platform/ui/MessageBoxes.h"
#include "playback/MidiOutput.h"

namespace {
void showBox(const QString &text, MessageBoxes::Icon icon)
{
    MessageBoxes::instance().show(text, QString::fromUtf8(AppTitle), icon, MessageBoxes::Ok, true);
}
} // namespace

PlayerDevice::PlayerDevice(MidiOutput &output, CoreServices &core) : m_output(output), m_core(core)
{
    // A failed open is told once, in this player's box that names the device.
    m_output.setOpenFailureBox(false);
}

bool PlayerDevice::OpenMidiOutDevice()
{
    // An open device is closed first, so the options dialog can reopen with a new MidiOutDevice.
    if (m_output.State() > 0)
        m_output.setAction(MidiOutput::ActionClose);
    // At most two passes: device 3 failing reports its name, switches MidiOutDevice to -1 and
    // retries; a failing mapper ends the loop with false.
    for (;;) {
        m_output.setDeviceID(MidiOutDevice);
        m_output.setAction(MidiOutput::ActionOpen);
        if (m_output.Error() == 0)
            return true;
        if (MidiOutDevice == MapperDevice) {
            showBox(GetMessageText(MsgMapperFailed) + "\n" + GetMessageText(MsgCheckDevice),
                    MessageBoxes::Exclamation);
            return false;
        }
        showBox(GetMessageText(MsgDeviceFailed) + "\n" + deviceName() + "\n" +
                    GetMessageText(MsgCheckDevice),
                MessageBoxes::Exclamation);
        // The fallback changes only MidiOutDevice, never the settings file.
        MidiOutDevice = MapperDevice;
    }
}

QString PlayerDevice::deviceName() const
{
    const QString name = m_output.ProductName();
    if (!name.isEmpty())
        return name;
    // A port the sequencer no longer lists has no name to give: its place in the list stands in.
    return GetMessageText(MessageNumber::MidiPortNotConnected).arg(MidiOutDevice + 1);
}

void PlayerDevice::CloseMidiOutput()
{
    if (m_output.State() >= 1)
        m_output.setAction(MidiOutput::ActionClose);
}

bool PlayerDevice::loadDevice(const IniFile &settingsFile)
{
    const int device = Settings::midiDevice(settingsFile);
    if (device == Settings::NoMidiDevice) {
        // Read as the options' device list reads it: the built-in synthesizer.
        showBox(GetMessageText(MessageNumber::MidiDeviceSettingNamesNoDevice)
                    .arg(Settings::midiDeviceText(settingsFile)),
                MessageBoxes::Exclamation);
        MidiOutDevice = MapperDevice;
    } else {
        // The setting is narrowed to qint16, the type of MidiOutDevice.
        MidiOutDevice = qint16(device);
    }
    if (!OpenMidiOutDevice()) {
        showBox(GetMessageText(MsgNoDevice), MessageBoxes::Critical);
        m_core.OpenSoundControlPanel();
        m_core.EndProgram(1);
        return false;
    }
    // A device that opens but plays silently still counts as a successful load.
    if (m_output.Silent())
        m_core.setPanelText(1, GetMessageText(MessageNumber::SilentSynthesizer));
    return true;
}
