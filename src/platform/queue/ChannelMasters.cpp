/*
 * Filters and rewrites queued channel messages before they go out, and remembers in m_sounding the
 * key each sounding note was sent with. Note-offs therefore reach the key their note-on used, even
 * after the transposition changes. Changes to mutes or solo return note-offs for notes that now
 * fall silent, and the caller sends them.
 */
#include "platform/queue/ChannelMasters.h"
#include "platform/queue/ControllerScale.h"
#include "platform/queue/MidiCodes.h"

#include <algorithm>

ChannelMasters::ChannelMasters()
{
    // m_sounding has no initializer of its own, so every slot starts as NotSounding here.
    for (auto &channel : m_sounding)
        channel.fill(NotSounding);
}

bool ChannelMasters::silenced(int channel) const
{
    // m_solo is -1 when nothing is soloed; with solo 3, every channel but 3 is silenced.
    return m_muted[std::size_t(channel)] || (m_solo >= 0 && m_solo != channel);
}

std::optional<int> ChannelMasters::transposed(int channel, int key) const
{
    // Drum channel keys are never shifted; a result outside 0..127 drops the message, e.g. key 120
    // with +10 gives 130.
    int out = channel == Midi::DrumChannel ? key : key + m_transposition;
    if (out < 0 || out > 127)
        return std::nullopt;
    return out;
}

void ChannelMasters::releaseChannel(int channel, std::vector<ShortMessage> &offs)
{
    for (int key = 0; key < 128; ++key) {
        std::int16_t &sent = m_sounding[std::size_t(channel)][std::size_t(key)];
        if (sent == NotSounding)
            continue;
        // Each release is a note-off at velocity 0 on the key that was sent, and the slot is
        // cleared so the note is not released twice.
        offs.push_back({std::uint8_t(Midi::NoteOff | channel), std::uint8_t(sent), 0});
        sent = NotSounding;
    }
}

std::vector<ShortMessage> ChannelMasters::releaseSilenced()
{
    std::vector<ShortMessage> offs;
    for (int ch = 0; ch < 16; ++ch) {
        if (silenced(ch))
            releaseChannel(ch, offs);
    }
    return offs;
}

std::vector<ShortMessage> ChannelMasters::setMuted(const std::uint8_t mask[16])
{
    for (int ch = 0; ch < 16; ++ch)
        m_muted[std::size_t(ch)] = mask[ch] != 0;
    return releaseSilenced();
}

std::vector<ShortMessage> ChannelMasters::setSolo(int channel)
{
    // Asking for the soloed channel again, or for -1, clears the solo.
    m_solo = (channel == m_solo) ? -1 : channel;
    return releaseSilenced();
}

void ChannelMasters::setLocked(const std::uint8_t mask[16])
{
    for (int ch = 0; ch < 16; ++ch)
        m_locked[std::size_t(ch)] = mask[ch] != 0;
}

void ChannelMasters::setControllerMaster(int controller, int master, int mode)
{
    if (controller >= 0 && controller < 128)
        m_controllerMasters[std::size_t(controller)] = std::pair{master, mode};
}

std::optional<ShortMessage> ChannelMasters::apply(ShortMessage m)
{
    const int ch = m.channel();
    // A note-on with velocity 0 counts as a note-off, as in MIDI.
    const bool noteOff = m.kind() == Midi::NoteOff || (m.kind() == Midi::NoteOn && m.data2 == 0);
    if (noteOff) {
        // The note goes off at the key it went on with, whatever the transposition is now.
        std::int16_t &sent = m_sounding[std::size_t(ch)][m.data1 & Midi::DataMask];
        // Without a record, for instance after releaseChannel already sent the off, the key is
        // worked out from the current transposition.
        std::optional<int> key =
            sent != NotSounding ? std::optional<int>(sent) : transposed(ch, m.data1);
        sent = NotSounding;
        if (!key)
            return std::nullopt;
        m.data1 = std::uint8_t(*key);
        return m;
    }
    switch (m.kind()) {
    case Midi::NoteOn: {
        // A silenced note-on is dropped and leaves no record.
        if (silenced(ch))
            return std::nullopt;
        std::optional<int> key = transposed(ch, m.data1);
        if (!key)
            return std::nullopt;
        if (m_emulator && ch == m_vocalistChannel && m.data2 >= 1 && m.data2 <= 5)
            m.data2 = 100;
        // Stored under the queued key: with +2, key 60 goes out as 62, and its note-off on key 60
        // goes out as 62 even after the transposition returns to 0.
        m_sounding[std::size_t(ch)][m.data1 & Midi::DataMask] = std::int16_t(*key);
        m.data1 = std::uint8_t(*key);
        return m;
    }
    case Midi::PolyPressure: {
        std::optional<int> key = transposed(ch, m.data1);
        if (!key)
            return std::nullopt;
        m.data1 = std::uint8_t(*key);
        return m;
    }
    case Midi::ControlChange: {
        // Locked channels drop bank select and, below, program change, so their sound stays.
        if ((m.data1 == Midi::BankSelectMsb || m.data1 == Midi::BankSelectLsb) &&
            m_locked[std::size_t(ch)])
            return std::nullopt;
        if (const auto &master = m_controllerMasters[m.data1 & Midi::DataMask]) {
            int v = ScaleValue(m.data2, 0, 127, master->first, master->second);
            // The scaled value is clamped into the data byte range 0..127.
            m.data2 = std::uint8_t(std::clamp(v, 0, 127));
        }
        return m;
    }
    case Midi::ProgramChange:
        if (m_locked[std::size_t(ch)])
            return std::nullopt;
        return m;
    default:
        return m;
    }
}

std::vector<ShortMessage> ChannelMasters::releaseAll()
{
    std::vector<ShortMessage> offs;
    for (int ch = 0; ch < 16; ++ch)
        releaseChannel(ch, offs);
    return offs;
}
