/*
 * Builds the text of the options dialog's output device list, one row per device from -1 upward,
 * and maps a stored device to its row.
 */
#include "options/MidiDeviceRow.h"

#include "playback/MidiOutput.h"

QString MidiDeviceRow::technologyName(int deviceType)
{
    // Types 1 to 5 have names; any other type reads "Unknown".
    switch (deviceType) {
    case 1:
        return QStringLiteral("Out Port");
    case 2:
        return QStringLiteral("Int Synth");
    case 3:
        return QStringLiteral("Square Synth");
    case 4:
        return QStringLiteral("FM Synth");
    case 5:
        return QStringLiteral("Mapper");
    default:
        return QStringLiteral("Unknown");
    }
}

QString MidiDeviceRow::text(const QString &productName, int deviceType, int driverVersion)
{
    // Only the low 16 bits are used. Example: 261 gives major 1 and minor 5, shown as "Vers.1.5".
    const int version = driverVersion & 0xFFFF;
    return QStringLiteral("%1 (%2 - Driver Vers.%3.%4)")
        .arg(productName, technologyName(deviceType), QString::number(version >> 8),
             QString::number(version & 0xFF));
}

QStringList MidiDeviceRow::list(MidiOutput &output)
{
    QStringList rows;
    // The loop visits DeviceCount devices, starting at -1. Example: a count of 3 gives devices -1,
    // 0 and 1.
    const int last = int(output.DeviceCount()) - 2;
    for (int device = -1; device <= last; ++device) {
        output.setDeviceID(qint16(device));
        rows << text(output.ProductName(), output.DeviceType(), output.DriverVersion());
    }
    return rows;
}

int MidiDeviceRow::rowOf(int midiDevice, int rowCount)
{
    const int row = midiDevice + 1;
    // Example: device 2 with 3 rows gives row 3, which is out of range, so row 0 is returned.
    return row >= 0 && row < rowCount ? row : 0;
}
