/*
 * Builds MIDI short messages for the mixer and writes them, field by field, into an output object.
 * That object is either the one given or the player's. Control changes clamp their data bytes,
 * while other messages with an out-of-range data byte are dropped.
 */
#include "mixer/MixerOutput.h"

#include "mixer/MixerContext.h"
#include "platform/queue/MidiCodes.h"
#include "playback/MidiOutput.h"

#include <algorithm>

namespace {

quint8 dataByte(int value)
{
    // Out-of-range values are pinned rather than dropped: 200 sends 127 and -5 sends 0.
    return quint8(std::clamp(value, 0, 127));
}

} // namespace

MidiOutput *MixerOutput::device() const
{
    return m_output ? m_output : playerMidiOutput();
}

void MixerOutput::setPlayBackRate(int percent) const
{
    if (MidiOutput *output = device())
        output->setPlayBackRate(qint16(percent));
}

void MixerOutput::controlChange(int channel, int controller, int value, Tag tag) const
{
    send(quint8(Midi::ControlChange + (channel & Midi::ChannelMask)), dataByte(controller),
         dataByte(value), tag);
}

void MixerOutput::programChange(int channel, int program, Tag tag) const
{
    shortMessage(Midi::ProgramChange + (channel & Midi::ChannelMask), program, 0, tag);
}

void MixerOutput::shortMessage(int status, int data1, int data2, Tag tag) const
{
    const auto fits = [](int v) { return v >= 0 && v <= 127; };
    if (fits(data1) && fits(data2))
        send(quint8(status), quint8(data1), quint8(data2), tag);
}

void MixerOutput::send(quint8 status, quint8 data1, quint8 data2, Tag tag) const
{
    MidiOutput *output = device();
    if (!output)
        return;
    output->setMessage(status);
    output->setData1(data1);
    output->setData2(data2);
    if (tag == Tag::Zero)
        output->setMessageTag(0);
    // The action is written last so the message goes out with the fields just set; with Tag::Keep
    // the tag stays as it was last written.
    output->setAction(MidiOutput::ActionSend);
}
