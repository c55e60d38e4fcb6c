#pragma once

#include "platform/queue/TimedMidiEngine.h"
#include "platform/queue/VirtualClock.h"
#include "platform/sound/CaptureOutput.h"
#include "platform/sound/SystemOutputDevices.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The program's own device list (the built-in synthesizer as the mapper, the sequencer's ports
// after it) over a stand-in for the ALSA sequencer, which build machines lack: it lists the
// ports a test gives and keeps what reached each port it opened. A port may be listed and
// still refuse the connection, as a keyboard switched off after the list was read does.
class StandInSequencer {
public:
    struct Port {
        std::string name;
        bool answers = true;
    };

    explicit StandInSequencer(VirtualClock &clock) : m_clock(clock) {}

    // What the device list is made of: the stand-in's ports, a synthesizer without sound that
    // keeps what it renders.
    SystemOutputDevices::Options options()
    {
        SystemOutputDevices::Options options;
        options.audioDrivers = {};
        options.keepRendered = true;
        options.listPorts = [this] {
            ++listings;
            std::vector<AlsaSeqPort> listed;
            for (std::size_t i = 0; i < ports.size(); ++i)
                listed.push_back(AlsaSeqPort{int(i) + 128, 0, ports[i].name});
            return listed;
        };
        options.openPort = [this](const AlsaSeqPort &port) {
            CaptureOutput &capture = captureOf(port.name);
            capture.failOpen(!answersAt(port.name));
            return capture.handle();
        };
        return options;
    }

    // What reached the port of that name; empty when it was never opened.
    std::vector<CaptureOutput::Message> received(const std::string &name) const
    {
        const auto it = m_captures.find(name);
        return it == m_captures.end() ? std::vector<CaptureOutput::Message>{}
                                      : it->second->messages();
    }
    bool isOpen(const std::string &name) const
    {
        const auto it = m_captures.find(name);
        return it != m_captures.end() && it->second->isOpen();
    }

    std::vector<Port> ports;
    int listings = 0;

private:
    CaptureOutput &captureOf(const std::string &name)
    {
        auto &capture = m_captures[name];
        if (!capture)
            capture = std::make_unique<CaptureOutput>(m_clock);
        return *capture;
    }
    bool answersAt(const std::string &name) const
    {
        for (const Port &port : ports)
            if (port.name == name)
                return port.answers;
        return false;
    }

    VirtualClock &m_clock;
    std::map<std::string, std::unique_ptr<CaptureOutput>> m_captures;
};

// An engine on that device list, on a test's virtual clock.
struct StandInSequencerEngine {
    explicit StandInSequencerEngine(VirtualClock &clock) : sequencer(clock), clock(clock) {}

    StandInSequencer sequencer;
    VirtualClock &clock;
    SystemOutputDevices devices{sequencer.options()};
    TimedMidiEngine engine{clock, devices};
};
