/*
 * Wraps the engine's output functions in one settable object. setDeviceID reads the device
 * description; setAction clears the error pair, then runs the command, and each failed engine call
 * leaves a fixed number in Error and a text in LastError through fail. Start asks the caller's
 * hooks for its values at the moment it runs, while Queue and Send take the message from the
 * properties set before.
 */
#include "playback/MidiOutput.h"

#include "core/AppTitle.h"
#include "platform/engine/MidiOutApi.h"
#include "platform/queue/MidiCodes.h"
#include "platform/ui/MessageBoxes.h"

#include <algorithm>
#include <cstring>

MidiOutput::MidiOutput() = default;

quint8 MidiOutput::DeviceCount() const
{
    OutputDeviceCaps caps;
    // Device -1 is the mapper, counted only when the engine can describe it; the ports follow from
    // 0.
    int count = mMidiOutDeviceCaps(-1, &caps) ? 1 : 0;
    const int ports = mMidiOutDeviceCount();
    for (int device = 0; device < ports; ++device)
        count += mMidiOutDeviceCaps(device, &caps) ? 1 : 0;
    // Capped at 255 to fit the quint8 result.
    return quint8(std::min(count, 255));
}

qint32 MidiOutput::MidiSongPosition() const
{
    return mMidiOutStatus() == 2 ? mMidiOutPosition() : -1;
}

qint16 MidiOutput::State() const
{
    return qint16(mMidiOutStatus());
}

void MidiOutput::setPlayBackRate(qint16 percent)
{
    m_playBackRate = percent;
    mMidiOutTempo(percent);
}

void MidiOutput::setDeviceID(qint16 device)
{
    m_deviceId = device;
    m_caps = OutputDeviceCaps{};
    // On failure every description field is cleared, so no value of the previous device stays
    // behind.
    if (mMidiOutDeviceCaps(device, &m_caps)) {
        m_productName = QString::fromUtf8(
            m_caps.productName, int(strnlen(m_caps.productName, sizeof m_caps.productName)));
        // Only the low 16 bits of the driver version fit DriverVersion.
        m_driverVersion = qint16(m_caps.driverVersion & 0xFFFF);
        m_deviceType = m_caps.technology;
    } else {
        m_caps = OutputDeviceCaps{};
        m_productName.clear();
        m_driverVersion = 0;
        m_deviceType = 0;
    }
}

bool MidiOutput::Silent() const
{
    return mMidiOutSilent() != 0;
}

void MidiOutput::fail(qint32 error, const char *text)
{
    m_error = error;
    m_lastError = QString::fromLatin1(text);
}

void MidiOutput::setAction(quint8 code)
{
    // Cleared first, so Error and LastError describe only the command just run.
    m_lastError.clear();
    m_error = 0;
    switch (code) {
    case ActionOpen:
        open();
        break;
    case ActionClose:
        if (failed(mMidiOutClose()))
            fail(4, "Not Closed");
        break;
    case ActionReset:
        if (failed(mMidiOutReset(m_songMessageCount)))
            fail(6, "On RESET");
        break;
    case ActionStart: {
        // The hook runs before the start values are read and before the engine is told to start.
        if (m_beforeStart)
            m_beforeStart();
        // Without a source the song starts at 0, not paused and not transposed.
        const StartArgs args = m_startArgs ? m_startArgs() : StartArgs{};
        if (failed(
                mMidiOutStart(args.startMs, args.paused ? -1 : 0, args.transpose, m_playBackRate)))
            fail(1, "Not Started");
        break;
    }
    case ActionStop:
        if (failed(mMidiOutStop()))
            fail(5, "On STOP");
        break;
    case ActionQueue: {
        OutputEvent e;
        e.time = m_time;
        e.tag = m_messageTag;
        e.status = m_message;
        e.data1 = m_data1;
        e.data2 = m_data2;
        e.sysExP = m_sysExP;
        if (failed(mMidiOutQueue(&e)))
            fail(7, "On QUEUE");
        break;
    }
    case ActionSend:
        send();
        break;
    case ActionPause:
        if (failed(mMidiOutPause()))
            fail(9, "Not Paused");
        break;
    default:
        break;
    }
}

void MidiOutput::open()
{
    // A device that is not closed is closed first; if that close fails, no open is tried.
    if (mMidiOutStatus() != 0 && failed(mMidiOutClose())) {
        fail(2, "Not Closed (On Open)");
        return;
    }
    m_handle = mMidiOutOpen(m_deviceId);
    // A handle of 0 means the open failed.
    if (m_handle != 0)
        return;
    fail(3, "Not Opened");
    if (m_openFailureBox)
        MessageBoxes::instance().show("Error on OPEN: " + m_productName,
                                      QString::fromUtf8(AppTitle), MessageBoxes::Exclamation,
                                      MessageBoxes::Ok, true);
}

void MidiOutput::send()
{
    if (m_message == Midi::SysEx) {
        // A longer message does not fit the record: refuse it rather than send a cut one.
        if (m_buffer.isEmpty() || m_buffer.size() > MaxBuffer) {
            fail(8, "On SEND (Sysex)");
            return;
        }
        SysExBuffer record;
        record.length = std::int32_t(m_buffer.size());
        // The record's unused bytes are filled with 20h, then the message is copied over the front
        // of them.
        std::memset(record.data, 0x20, sizeof record.data);
        std::memcpy(record.data, m_buffer.constData(), std::size_t(m_buffer.size()));
        if (failed(mMidiOutSysex(&record)))
            fail(8, "On SEND (Sysex)");
        return;
    }
    OutputEvent e; // time, tag and reference stay 0 for a send
    e.status = m_message;
    e.data1 = m_data1;
    e.data2 = m_data2;
    if (failed(mMidiOutSend(&e)))
        fail(8, "On SEND");
}
