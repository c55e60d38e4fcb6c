#pragma once

#include <QString>
#include <QStringList>

class MidiOutput;

// The rows of the options dialog's output device list: row r names device r - 1 (row 0 is
// device -1, the built-in synthesizer).
class MidiDeviceRow {
public:
    // "Alpha (Int Synth - Driver Vers.1.0)": the name, the kind of device and the driver
    // version (major in the high byte, minor in the low byte).
    static QString text(const QString &productName, int deviceType, int driverVersion);
    static QString technologyName(int deviceType);
    // Every device the output object can describe, from -1 up; the object is left on the last.
    static QStringList list(MidiOutput &output);
    // The row of the stored device, or row 0 when there is no such row.
    static int rowOf(int midiDevice, int rowCount);
};
