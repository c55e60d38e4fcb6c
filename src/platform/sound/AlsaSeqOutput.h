#pragma once

#include "platform/queue/EngineOutput.h"

#include <string>
#include <vector>

struct _snd_seq;
struct snd_midi_event;

// A writable port of another ALSA sequencer client (a keyboard, a sound module).
struct AlsaSeqPort {
    int client = 0;
    int port = 0;
    std::string name; // "client name:port name"
};

// The writable ports of other clients, the System client left out. Empty when the sequencer
// device `devicePath` does not exist (no sound hardware).
std::vector<AlsaSeqPort> listAlsaSeqPorts(const std::string &devicePath);

// Sends each message straight to one port at the moment the engine hands it over.
class AlsaSeqOutput : public EngineOutput {
public:
    explicit AlsaSeqOutput(AlsaSeqPort port) : m_target(std::move(port)) {}
    ~AlsaSeqOutput() override;

    bool open() override;
    void send(const std::uint8_t *bytes, std::size_t size, ClockMicros due) override;
    bool close() override;

private:
    AlsaSeqPort m_target;
    _snd_seq *m_seq = nullptr;
    snd_midi_event *m_encoder = nullptr;
    int m_ownPort = -1;
};
