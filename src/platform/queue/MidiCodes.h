#pragma once

#include <array>
#include <cstdint>

// The numbers of the MIDI protocol and of Standard MIDI Files: status bytes, controller
// numbers and meta event types. Code that reads or writes MIDI names them from here.
namespace Midi {

// Channel messages: the kind is the status byte's high nibble, the channel its low nibble.
constexpr std::uint8_t NoteOff = 0x80;
constexpr std::uint8_t NoteOn = 0x90; // velocity 0 counts as a note off
constexpr std::uint8_t PolyPressure = 0xA0;
constexpr std::uint8_t ControlChange = 0xB0;
constexpr std::uint8_t ProgramChange = 0xC0;
constexpr std::uint8_t ChannelPressure = 0xD0;
constexpr std::uint8_t PitchBend = 0xE0;

// The General MIDI percussion channel (channel 10, counted from 0): its keys are drums, not
// pitches, so transposition and chord recognition leave it alone.
constexpr int DrumChannel = 9;

constexpr std::uint8_t KindMask = 0xF0;
constexpr std::uint8_t ChannelMask = 0x0F;
constexpr std::uint8_t DataMask = 0x7F;  // a data byte carries 7 bits
constexpr std::uint8_t StatusBit = 0x80; // set in a status byte, clear in a data byte

// System messages. In a file, SysExEnd also starts an escape packet and MetaEvent a meta
// event (on the wire 0xFF is System Reset, which a file never holds).
constexpr std::uint8_t SysEx = 0xF0;
constexpr std::uint8_t SysExEnd = 0xF7;
constexpr std::uint8_t MetaEvent = 0xFF;

constexpr int kindOf(int status)
{
    return status & KindMask;
}

constexpr int channelOf(int status)
{
    return status & ChannelMask;
}

constexpr bool isChannelMessage(int status)
{
    return status >= NoteOff && status < SysEx;
}

// Program change and channel pressure carry one data byte; the other channel messages two.
constexpr bool hasOneDataByte(int status)
{
    return kindOf(status) == ProgramChange || kindOf(status) == ChannelPressure;
}

// Controller numbers.
constexpr std::uint8_t BankSelectMsb = 0;
constexpr std::uint8_t Modulation = 1;
constexpr std::uint8_t Breath = 2;
constexpr std::uint8_t Foot = 4;
constexpr std::uint8_t Volume = 7;
constexpr std::uint8_t Balance = 8;
constexpr std::uint8_t Pan = 10;
constexpr std::uint8_t Expression = 11;
constexpr std::uint8_t BankSelectLsb = 32;
constexpr std::uint8_t ReverbSend = 91;
constexpr std::uint8_t TremoloDepth = 92;
constexpr std::uint8_t ChorusSend = 93;
constexpr std::uint8_t CelesteDepth = 94;
constexpr std::uint8_t PhaserDepth = 95;
constexpr std::uint8_t FirstChannelMode = 120; // 120..127 are channel mode messages
constexpr std::uint8_t AllSoundOff = 120;
constexpr std::uint8_t ResetAllControllers = 121;
constexpr std::uint8_t AllNotesOff = 123;

// The mixer's controller list where the settings name no other: its four channel sliders
// drive volume, pan and the chorus and reverb sends, in this order.
constexpr std::array<std::uint8_t, 4> DefaultMixerControllers{Volume, Pan, ChorusSend, ReverbSend};

// Meta event types.
constexpr std::uint8_t MetaText = 0x01;
constexpr std::uint8_t MetaTrackName = 0x03;
constexpr std::uint8_t MetaLyric = 0x05;
constexpr std::uint8_t MetaMarker = 0x06;
constexpr std::uint8_t MetaCuePoint = 0x0B;
constexpr std::uint8_t MetaEndOfTrack = 0x2F;
constexpr std::uint8_t MetaTempo = 0x51;
constexpr std::uint8_t MetaSmpteOffset = 0x54;
constexpr std::uint8_t MetaTimeSignature = 0x58;
constexpr std::uint8_t MetaKeySignature = 0x59;
constexpr std::uint8_t MetaSequencerSpecific = 0x7F;

} // namespace Midi
