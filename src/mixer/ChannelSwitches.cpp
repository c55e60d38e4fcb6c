// The channel mixer's switches: a strip's on/mute switch, the solo, and the melody and
// vocalist switches that act through it.

#include "core/Settings.h"
#include "mixer/ChannelMixer.h"
#include "mixer/ChannelMixerOutput.h"
#include "mixer/MixerContext.h"
#include "platform/queue/MidiCodes.h"
#include "platform/ui/Beeper.h"

#include <cmath>

namespace {

constexpr int Channels = 16;

} // namespace

bool ChannelMixer::switchRefused(int channel) const
{
    const bool vocalistHeldBack =
        channel == m_player.VocalistChannel && !m_player.ChorusOn && songHasVocalist();
    const bool melodyHeldBack = channel == m_melody && m_melodyOff;
    return vocalistHeldBack || melodyHeldBack || channel == m_solo;
}

bool ChannelMixer::switchChannel(int channel, bool on)
{
    if (channel < 0 || channel >= Channels)
        return false;
    if (switchRefused(channel)) {
        Beeper::instance().beep();
        return false;
    }
    setChannelOn(channel, on);
    if (on)
        sendControllerValues(channel);
    else
        m_output.controlChange(channel, Midi::Volume, 0);
    // A channel the mixer shows on is heard; one it shows off is held muted.
    setChannelMuted(channel, !on);
    return true;
}

// Every controller value the channel holds, in entry order.
void ChannelMixer::sendControllerValues(int channel)
{
    for (int entry = 0; entry < m_values.entries(); ++entry) {
        const int value = m_values.value(entry, channel);
        if (value >= 0)
            sendController(channel, entry, value);
    }
}

// A channel a solo leaves out goes on sounding at the solo level: its volume times the level
// over 127, times the master over 127, each rounded half to even as it has always been.
void ChannelMixer::sendSoloLevel(int channel)
{
    const int volume = m_values.value(0, channel);
    if (volume < 0)
        return;
    const int atSolo = int(std::nearbyint(volume * m_mixer.SoloLevel / 127.0));
    const int sent = int(std::nearbyint(masterLevel() * atSolo / 127.0));
    m_output.controlChange(channel, Midi::Volume, sent);
}

void ChannelMixer::toggleSolo(int channel)
{
    const int solo = m_solo < 0 ? channel : -1;
    setMelodySwitchedOff(false);
    setVocalistHeard(true);
    setSoloChannel(solo);

    ChannelFlags muted = m_muted;
    for (int c = 0; c < Channels; ++c) {
        if (m_solo >= 0 && c != m_solo) {
            sendSoloLevel(c);
            setChannelOn(c, false);
        } else if (channelUsed(c)) {
            setChannelOn(c, true);
            sendControllerValues(c);
            // A channel shown on is heard: it is no longer held muted.
            muted[std::size_t(c)] = 0;
        }
    }
    if (muted != m_muted)
        setMutedChannels(muted);
}

void ChannelMixer::toggleMelody()
{
    const bool sounded = channelUsed(m_melody);
    if (m_melodyOff) {
        // The switch goes on first, or the channel's own switch would refuse it.
        setMelodySwitchedOff(false);
        if (sounded)
            switchChannel(m_melody, true);
    } else {
        if (sounded)
            switchChannel(m_melody, false);
        setMelodySwitchedOff(true);
    }
}

void ChannelMixer::toggleVocalist()
{
    const int vocalist = m_player.VocalistChannel;
    const bool sounding = playerState().Playing && songHasVocalist() && channelUsed(vocalist);
    if (m_player.ChorusOn) {
        if (sounding)
            switchChannel(vocalist, false);
        setVocalistHeard(false);
    } else {
        setVocalistHeard(true);
        if (sounding)
            switchChannel(vocalist, true);
    }
    if (m_player.ChorusEmulator && m_player.ChorusOn && songHasVocalist())
        sendVocalistInstrument();
}

void ChannelMixer::setVocalistHeard(bool heard)
{
    if (m_player.ChorusOn == heard)
        return;
    m_player.ChorusOn = heard;
    emit vocalistChanged(heard);
}

void ChannelMixer::sendVocalistInstrument()
{
    m_output.sendInstrument(m_player.ChorusMSB, m_player.ChorusLSB, m_player.ChorusProgram,
                            m_player.VocalistChannel);
}
