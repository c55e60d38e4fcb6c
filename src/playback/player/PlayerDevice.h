#pragma once

#include <QString>

class CoreServices;
class IniFile;
class MidiOutput;

// The device side of the player window's life: the configured output device is opened when
// the window loads, with a fall-back to the mapper (the built-in synthesizer), and stays open
// until the window unloads. The options dialog reopens it through OpenMidiOutDevice.
class PlayerDevice {
public:
    static constexpr int MsgNoDevice = 690;
    static constexpr int MsgDeviceFailed = 704;
    static constexpr int MsgCheckDevice = 705;
    static constexpr int MsgMapperFailed = 706;
    static constexpr int MapperDevice = -1;

    PlayerDevice(MidiOutput &output, CoreServices &core);

    // The device number in use: [LOAD] MIDIDEVICE, or -1 once that device failed. The
    // settings file is never written here.
    qint16 MidiOutDevice = MapperDevice;

    // Opens MidiOutDevice, closing an open device first; a configured device that fails is
    // reported and the mapper tried. True when a device is open afterwards.
    bool OpenMidiOutDevice();
    // Closes the device when one is open.
    void CloseMidiOutput();

    // The window load's device part: reads the device from the settings file and opens it; a
    // setting that names no device is told in a box and the mapper opened. A device that plays
    // silently puts the silent-synthesizer notice in the status bar. When no device opens at
    // all: message 690, the sound settings, and the program ends.
    bool loadDevice(const IniFile &settingsFile);

private:
    // The device's name for a message: its product name, or its place in the options' list.
    QString deviceName() const;

    MidiOutput &m_output;
    CoreServices &m_core;
};
