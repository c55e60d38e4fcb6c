#pragma once

#include "platform/queue/MidiCodes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// A channel message on its way out.
struct ShortMessage {
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;

    int channel() const { return Midi::channelOf(status); }
    int kind() const { return Midi::kindOf(status); }
    // Program change and channel pressure carry one data byte.
    std::size_t size() const { return Midi::hasOneDataByte(status) ? 2 : 3; }
    bool operator==(const ShortMessage &) const = default;
};

// The controls the program holds over the playing song: transposition, mutes, solo, locks,
// controller masters and the vocalist emulator. They act on queued messages only; messages
// sent at once pass unchanged. Not thread-safe: the engine holds its lock.
class ChannelMasters {
public:
    ChannelMasters();

    void setTransposition(int semitones) { m_transposition = semitones; }
    int transposition() const { return m_transposition; }

    // Mutes exactly the flagged channels; returns note-offs for their sounding notes.
    std::vector<ShortMessage> setMuted(const std::uint8_t mask[16]);
    // -1 ends the solo, as does the soloed channel again; returns the notes to release.
    std::vector<ShortMessage> setSolo(int channel);
    int soloChannel() const { return m_solo; }
    void setLocked(const std::uint8_t mask[16]);
    void setControllerMaster(int controller, int master, int mode);

    // Emulator: note-ons of velocity 1..5 on the vocalist channel go out at velocity 100.
    void setEmulator(bool on) { m_emulator = on; }
    void setVocalistChannel(int channel) { m_vocalistChannel = channel; }

    // The message that goes out for a queued channel message, if any.
    std::optional<ShortMessage> apply(ShortMessage message);
    // Note-offs for every note still sounding; they are forgotten.
    std::vector<ShortMessage> releaseAll();

private:
    static constexpr int NotSounding = -1;

    bool silenced(int channel) const;
    std::optional<int> transposed(int channel, int key) const;
    // Note-offs for the notes still sounding on `channel`, which are forgotten.
    void releaseChannel(int channel, std::vector<ShortMessage> &offs);
    std::vector<ShortMessage> releaseSilenced();

    int m_transposition = 0;
    int m_solo = -1;
    bool m_emulator = false;
    int m_vocalistChannel = -1;
    std::array<bool, 16> m_muted{};
    std::array<bool, 16> m_locked{};
    // Per controller: master value and mode, when the mixer has set one.
    std::array<std::optional<std::pair<int, int>>, 128> m_controllerMasters{};
    // The key each sounding note went out with, by channel and queued key.
    std::array<std::array<std::int16_t, 128>, 16> m_sounding;
};
