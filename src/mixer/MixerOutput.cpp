#include "mixer/MixerOutput.h"

#include "mixer/MixerContext.h"
#include "platform/engine/MidiCodes.h"
#include "playback/MidiOutput.h"

#include <algorithm>

namespace {

quint8 dataByte(int value)
{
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
    MidiOutput *output = device();
    if (!output)
        return;
    output->setMessage(quint8(Midi::ControlChange + (channel & Midi::ChannelMask)));
    output->setData1(dataByte(controller));
    output->setData2(dataByte(value));
    if (tag == Tag::Zero)
        output->setMessageTag(0);
    output->setAction(MidiOutput::ActionSend);
}
