#include "mixer/MixerOutput.h"

#include "playback/MidiOutput.h"

#include <algorithm>

namespace {

quint8 dataByte(int value)
{
    return quint8(std::clamp(value, 0, 127));
}

} // namespace

void MixerOutput::setPlayBackRate(int percent) const
{
    if (m_output)
        m_output->setPlayBackRate(qint16(percent));
}

void MixerOutput::controlChange(int channel, int controller, int value, Tag tag) const
{
    if (!m_output)
        return;
    m_output->setMessage(quint8(0xB0 + (channel & 0x0F)));
    m_output->setData1(dataByte(controller));
    m_output->setData2(dataByte(value));
    if (tag == Tag::Zero)
        m_output->setMessageTag(0);
    m_output->setAction(MidiOutput::ActionSend);
}
