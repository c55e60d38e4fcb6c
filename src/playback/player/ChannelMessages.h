#pragma once

#include "platform/queue/MidiCodes.h"

#include <QByteArray>
#include <QList>
#include <QString>

class MidiOutput;
struct Settings;

// The player's ready-made MIDI message sequences, sent through its output object
// (MidiOutput1) or straight to the engine: choosing an instrument on a channel, the three
// device resets, the controller reset at song start and the panic; also the instrument names
// the mixer shows, and the read-ahead of the song that will play next.
class ChannelMessages {
public:
    static constexpr int Channels = 16;

    // The reset kinds of MidiReset.
    enum ResetKind { AllResets = 0, GeneralMidiReset = 1, GsReset = 2, XgReset = 3 };

    ChannelMessages(MidiOutput &output, const Settings &settings);

    // The three device resets, F0 first: General MIDI System On, GS reset and XG All
    // Parameters Reset (address 00 00 7F).
    static QList<QByteArray> InitResetSysex();

    // Bank select MSB and LSB, then the program; with noEffects 0 also the two effect sends of
    // the mixer's controller list (entries 2 and 3) at 127 and 110.
    void SendInstrument(int msb, int lsb, int program, int channel, int noEffects);
    // Kind 0 sends all three resets, 1..3 one of them, others none. With DelayTimeReset the
    // engine then holds its output that long, so the device can finish its reset; the
    // program itself never waits.
    void MidiReset(int kind);
    // At song start: the configured device reset, then reset-all-controllers on every channel
    // and the volume and pan of the mixer's masters, straight to the engine. A refused send
    // sets MidiOutput1's Error to 10 and ends the sequence.
    void ResetControllers();
    // All notes off and all sound off on every channel; the mixer's lights go dark and the
    // chord engine forgets its held notes.
    void MidiPanic();

    // "B:msb.lsb.program-" and the instrument's name for a bank other than 0.0, else the name.
    QString InstrumentName(int msb, int lsb, int program) const;
    bool ChannelHasBank(int channel) const;
    // The mixer's label of a channel's instrument; on the drum channel the drum kit.
    QString ChannelInstrumentLabel(int msb, int lsb, int program) const;

    // Hints the file of the song that plays next to the system's cache (regular MIDI files
    // only) and returns its size; the same path again is answered from the cache.
    qint64 LoadSelectedSongFile();

private:
    QString nextSongPath(bool &known);
    bool sendStraight(int status, int data1, int data2);
    void sendShort(int status, int data1, int data2);

    MidiOutput &m_output;
    const Settings &m_settings;
    QString m_readAheadPath;
    qint64 m_readAheadSize = 0;
};
