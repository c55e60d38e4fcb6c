/*
 * Lists ALSA sequencer ports that accept subscribed writes, and sends raw MIDI bytes to one chosen
 * port through a port of its own. open() creates the client, a readable port, the connection to
 * the target and a MIDI byte encoder; send() turns each message into one sequencer event and
 * outputs it directly; close() frees both and can be called any number of times.
 */
#include "platform/sound/AlsaSeqOutput.h"

#include "platform/queue/MidiCodes.h"

#include <alsa/asoundlib.h>
#include <unistd.h>

namespace {
// A port qualifies only when it has both capabilities, being writable and accepting write
// subscriptions.
constexpr unsigned WritableBySubscription = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;

bool sequencerPresent(const std::string &devicePath)
{
    // Only existence is tested, so a missing device yields an empty list without opening the
    // sequencer.
    return access(devicePath.c_str(), F_OK) == 0;
}
} // namespace

std::vector<AlsaSeqPort> listAlsaSeqPorts(const std::string &devicePath)
{
    std::vector<AlsaSeqPort> ports;
    if (!sequencerPresent(devicePath))
        return ports;
    snd_seq_t *seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, SND_SEQ_NONBLOCK) < 0)
        return ports;
    const int self = snd_seq_client_id(seq);

    snd_seq_client_info_t *client;
    snd_seq_port_info_t *port;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    // -1 makes the first query return the lowest client.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        if (id == SND_SEQ_CLIENT_SYSTEM || id == self)
            continue;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0) {
            const unsigned caps = snd_seq_port_info_get_capability(port);
            // Ports marked NO_EXPORT are left out even when writable.
            if ((caps & WritableBySubscription) != WritableBySubscription ||
                (caps & SND_SEQ_PORT_CAP_NO_EXPORT))
                continue;
            ports.push_back(AlsaSeqPort{id, snd_seq_port_info_get_port(port),
                                        std::string(snd_seq_client_info_get_name(client)) + ":" +
                                            snd_seq_port_info_get_name(port)});
        }
    }
    snd_seq_close(seq);
    return ports;
}

AlsaSeqOutput::~AlsaSeqOutput()
{
    close();
}

bool AlsaSeqOutput::open()
{
    // Calling close() first releases any earlier client, so open() may be called again.
    close();
    if (snd_seq_open(&m_seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) {
        m_seq = nullptr;
        return false;
    }
    snd_seq_set_client_name(m_seq, "Zelvio");
    m_ownPort = snd_seq_create_simple_port(
        m_seq, "Zelvio output", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    // Any failed step undoes all earlier ones through close(); the encoder's 16-byte buffer is for
    // short messages, since SysEx takes the other path in send().
    if (m_ownPort < 0 || snd_seq_connect_to(m_seq, m_ownPort, m_target.client, m_target.port) < 0 ||
        snd_midi_event_new(16, &m_encoder) < 0) {
        close();
        return false;
    }
    return true;
}

void AlsaSeqOutput::send(const std::uint8_t *bytes, std::size_t size, ClockMicros)
{
    if (!m_seq || size == 0)
        return;
    snd_seq_event_t ev;
    snd_seq_ev_clear(&ev);
    // A SysEx message goes out as one variable-length event that points at the caller's bytes.
    if (bytes[0] == Midi::SysEx) {
        snd_seq_ev_set_sysex(&ev, unsigned(size), const_cast<std::uint8_t *>(bytes));
    } else {
        // Resetting drops any state from the previous message, so each call is encoded from its
        // own bytes alone.
        snd_midi_event_reset_encode(m_encoder);
        // A result of 0 or less, or an event type of NONE, means the bytes did not make a complete
        // event, and nothing is sent.
        if (snd_midi_event_encode(m_encoder, bytes, long(size), &ev) <= 0 ||
            ev.type == SND_SEQ_EVENT_NONE)
            return;
    }
    snd_seq_ev_set_source(&ev, m_ownPort);
    // Delivered to all subscribers of our port, which is the connection to the target made in
    // open().
    snd_seq_ev_set_subs(&ev);
    snd_seq_ev_set_direct(&ev);
    // Sent at once, with no queue and no output buffer.
    snd_seq_event_output_direct(m_seq, &ev);
}

bool AlsaSeqOutput::close()
{
    if (m_encoder) {
        snd_midi_event_free(m_encoder);
        m_encoder = nullptr;
    }
    if (m_seq) {
        snd_seq_close(m_seq); // also removes the port and its connection
        m_seq = nullptr;
    }
    // -1 marks no port, as after construction.
    m_ownPort = -1;
    return true;
}
