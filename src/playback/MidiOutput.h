#pragma once

#include "platform/queue/OutputRecords.h"

#include <QByteArray>
#include <QString>

#include <functional>

// The program's one MIDI output device object, over the engine's output functions. A caller
// sets the properties of a message or device and then an Action code; failures come back in
// Error and LastError (fixed English texts), never as exceptions. Only a failed open also
// shows a message box, unless the caller reports it in a box of its own.
class MidiOutput {
public:
    enum ActionCode : quint8 {
        ActionOpen = 1,
        ActionClose = 2,
        ActionReset = 3,
        ActionStart = 4,
        ActionStop = 5,
        ActionQueue = 6,
        ActionSend = 7,
        ActionPause = 9,
    };
    // The largest System Exclusive message that fits the send record.
    static constexpr int MaxBuffer = SysExBuffer::Capacity;

    // What the start command passes besides PlayBackRate: the output queue's start time,
    // whether the song starts paused, and the current transposition.
    struct StartArgs {
        qint32 startMs = 0;
        bool paused = false;
        qint16 transpose = 0;
    };

    // Counts the usable devices: the mapper, when it can be described, and every port.
    MidiOutput();

    QString LastError() const { return m_lastError; }
    qint32 Error() const { return m_error; }
    void setError(qint32 error) { m_error = error; }
    void setMessageTag(qint32 tag) { m_messageTag = tag; }
    // The engine position in ms while it plays, else -1.
    qint32 MidiSongPosition() const;
    qint16 DriverVersion() const { return m_driverVersion; }
    qint16 DeviceType() const { return m_deviceType; }
    qint32 Time() const { return m_time; }
    void setTime(qint32 ms) { m_time = ms; }
    // The engine status: 0 closed, 1 open, 2 playing, 4 paused.
    qint16 State() const;
    QString ProductName() const { return m_productName; }
    void setProductName(const QString &name) { m_productName = name; }
    qint16 PlayBackRate() const { return m_playBackRate; }
    // Stores the tempo percent and passes it to the engine at once.
    void setPlayBackRate(qint16 percent);
    quint8 Message() const { return m_message; }
    void setMessage(quint8 status) { m_message = status; }
    qint32 hMidiDevice() const { return m_handle; }
    qint16 DeviceID() const { return m_deviceId; }
    // Selects a device (-1 = the mapper) and reads its description.
    void setDeviceID(qint16 device);
    // The devices the engine can describe now, the mapper (-1) among them. Asked of the
    // engine at each reading: the object exists before the engine is initialised.
    quint8 DeviceCount() const;
    quint8 Data1() const { return m_data1; }
    void setData1(quint8 value) { m_data1 = value; }
    quint8 Data2() const { return m_data2; }
    void setData2(quint8 value) { m_data2 = value; }
    // A System Exclusive message, one byte per character (F0 ... F7), at most MaxBuffer.
    QByteArray Buffer() const { return m_buffer; }
    void setBuffer(const QByteArray &bytes) { m_buffer = bytes; }
    void setSysExP(quint32 reference) { m_sysExP = reference; }
    // Carries out a command; other codes do nothing but clear Error and LastError.
    void setAction(quint8 code);
    // False: a failed open shows no box of its own (the caller names the device in one box).
    void setOpenFailureBox(bool shown) { m_openFailureBox = shown; }

    // The description of the last DeviceID query.
    const OutputDeviceCaps &DeviceCaps() const { return m_caps; }
    // True while the open device plays without sound (no audio device could be opened).
    bool Silent() const;

    // The song's message count, set by the event table builder; sizes the reset queue.
    void setSongMessageCount(qint32 count) { m_songMessageCount = count; }
    // Runs at the beginning of every start (the player sends the chorus instrument there).
    void setBeforeStartHook(std::function<void()> hook) { m_beforeStart = std::move(hook); }
    void setStartArgsSource(std::function<StartArgs()> source) { m_startArgs = std::move(source); }

private:
    void open();
    void send();
    void fail(qint32 error, const char *text);
    // Engine results whose low 16 bits are 0 are failures.
    static bool failed(std::int32_t result) { return (result & 0xFFFF) == 0; }

    QString m_lastError;
    qint32 m_error = 0;
    qint32 m_messageTag = 0;
    qint16 m_driverVersion = 0;
    qint16 m_deviceType = 0;
    qint32 m_time = 0;
    QString m_productName;
    qint16 m_playBackRate = 0;
    quint8 m_message = 0;
    qint32 m_handle = 0;
    qint16 m_deviceId = -1;
    quint8 m_data1 = 0;
    quint8 m_data2 = 0;
    QByteArray m_buffer;
    quint32 m_sysExP = 0;
    OutputDeviceCaps m_caps;
    bool m_openFailureBox = true;

    qint32 m_songMessageCount = 0;
    std::function<void()> m_beforeStart;
    std::function<StartArgs()> m_startArgs;
};
