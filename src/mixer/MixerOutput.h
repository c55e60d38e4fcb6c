#pragma once

#include <QtGlobal>

class MidiOutput;

// Sends the mixer's Control Change messages at once through the player's output object
// (MidiOutput1): Message, Data1, Data2, MessageTag where asked, then Action 7. Every data
// byte is held within 0..127, whatever a configured controller range produced.
class MixerOutput {
public:
    enum class Tag { Keep, Zero };

    // The output object (not owned). Without one the player's MidiOutput1 is used, and
    // while there is neither, nothing is sent.
    void setDevice(MidiOutput *output) { m_output = output; }
    MidiOutput *device() const;

    void controlChange(int channel, int controller, int value, Tag tag = Tag::Keep) const;
    // Program Change on a channel (data 2 = 0); a program outside 0..127 sends nothing.
    void programChange(int channel, int program, Tag tag = Tag::Keep) const;
    // One short message as given; a data value outside 0..127 leaves the message out, since
    // no MIDI data byte can carry it.
    void shortMessage(int status, int data1, int data2, Tag tag = Tag::Keep) const;
    // The tempo offset in percent (PlayBackRate): to the engine at once and at the next start.
    void setPlayBackRate(int percent) const;

private:
    void send(quint8 status, quint8 data1, quint8 data2, Tag tag) const;

    MidiOutput *m_output = nullptr;
};
