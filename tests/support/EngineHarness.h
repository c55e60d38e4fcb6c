#pragma once

#include "platform/engine/MidiOutApi.h"
#include "platform/queue/TimedMidiEngine.h"
#include "platform/queue/VirtualClock.h"
#include "platform/sound/CaptureOutput.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <cstdint>
#include <vector>

// The program's engine callback for tests: every value with whether it ran on the GUI thread.
struct CallbackLog {
    static std::vector<std::int32_t> &values()
    {
        static std::vector<std::int32_t> v;
        return v;
    }
    static bool &ranElsewhere()
    {
        static bool elsewhere = false;
        return elsewhere;
    }
    static void clear()
    {
        values().clear();
        ranElsewhere() = false;
    }
    static void callback(std::int32_t value)
    {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            ranElsewhere() = true;
        values().push_back(value);
    }
    // Runs the GUI thread's events until `count` values have come (at most 10 s).
    static bool waitFor(std::size_t count)
    {
        QDeadlineTimer deadline(10000);
        while (values().size() < count && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return values().size() >= count;
    }
};

// An engine on a virtual clock with capture outputs, installed behind the mMidiOut* calls.
struct EngineHarness {
    // `start`: the clock's time when the harness is made, us.
    explicit EngineHarness(int ports = 0, bool withMapper = true, ClockMicros start = 0)
        : clock(start), devices(clock, ports, withMapper)
    {
        installMidiEngine(&engine);
        CallbackLog::clear();
    }
    ~EngineHarness()
    {
        engine.finalize();
        installMidiEngine(nullptr);
        setEmulatorVocalistChannel(-1);
        QCoreApplication::processEvents();
        CallbackLog::clear();
    }

    // Starts the engine (callback timing as given) and opens the mapper.
    bool initAndOpen(bool callbackTiming = true, bool emulator = false)
    {
        return mMidiOutInit(-1, emulator ? -1 : 0, 0, callbackTiming ? -1 : 0, 1,
                            CallbackLog::callback) != 0 &&
               mMidiOutOpen(-1) != 0;
    }

    static OutputEvent event(std::int32_t time, std::uint8_t status, std::uint8_t data1,
                             std::uint8_t data2, std::int32_t tag = 0, std::uint32_t sysExP = 0)
    {
        OutputEvent e;
        e.time = time;
        e.tag = tag;
        e.status = status;
        e.data1 = data1;
        e.data2 = data2;
        e.sysExP = sysExP;
        return e;
    }
    static std::int32_t queue(std::int32_t time, std::uint8_t status, std::uint8_t data1,
                              std::uint8_t data2, std::int32_t tag = 0)
    {
        OutputEvent e = event(time, status, data1, data2, tag);
        return mMidiOutQueue(&e);
    }
    static std::int32_t send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
    {
        OutputEvent e = event(0, status, data1, data2);
        return mMidiOutSend(&e);
    }

    CaptureOutput &capture() { return devices.output(-1); }
    // The bytes of every message sent so far.
    std::vector<std::vector<std::uint8_t>> sent()
    {
        std::vector<std::vector<std::uint8_t>> out;
        for (const auto &m : capture().messages())
            out.push_back(m.bytes);
        return out;
    }

    VirtualClock clock;
    CaptureDevices devices;
    TimedMidiEngine engine{clock, devices};
};

using MidiBytes = std::vector<std::uint8_t>;
