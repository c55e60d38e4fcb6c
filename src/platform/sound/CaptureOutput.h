#pragma once

#include "platform/queue/EngineOutput.h"

#include <memory>
#include <mutex>
#include <vector>

// An output that keeps every message with the clock time it went out (tests and benchmarks;
// never in the program's device list).
class CaptureOutput : public EngineOutput {
public:
    struct Message {
        ClockMicros sentAt = 0; // clock time of the send
        ClockMicros due = 0;    // the time the engine gave
        std::vector<std::uint8_t> bytes;

        std::int64_t sentMs() const { return sentAt / 1000; }
    };

    explicit CaptureOutput(Clock &clock) : m_clock(clock) {}

    bool open() override;
    void send(const std::uint8_t *bytes, std::size_t size, ClockMicros due) override;
    bool close() override;

    // Makes the next open or close fail.
    void failOpen(bool fail) { m_failOpen = fail; }
    void failClose(bool fail) { m_failClose = fail; }

    bool isOpen() const;
    std::vector<Message> messages() const;
    void clear();

    // A thin owner of this capture for an engine, so the capture outlives the engine's handle
    // and a test can read it after a close.
    std::unique_ptr<EngineOutput> handle();

private:
    Clock &m_clock;
    mutable std::mutex m_mutex;
    std::vector<Message> m_messages;
    bool m_open = false;
    bool m_failOpen = false;
    bool m_failClose = false;
};

// A device list of capture outputs: the mapper (unless `withMapper` is false) and `ports`
// ports. The outputs live as long as the list.
class CaptureDevices : public OutputDevices {
public:
    explicit CaptureDevices(Clock &clock, int ports = 0, bool withMapper = true);

    int portCount() override { return m_ports; }
    bool describe(int device, OutputDeviceCaps &caps) override;
    std::unique_ptr<EngineOutput> create(int device, SoundClock &sound) override;

    // The capture of `device` (-1 = the mapper).
    CaptureOutput &output(int device = -1);

private:
    int m_ports;
    bool m_withMapper;
    std::vector<std::unique_ptr<CaptureOutput>> m_outputs; // index device + 1
};
