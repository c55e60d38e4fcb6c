// The channel strips of frmIndic: controller sliders, on/mute, solo, and the melody, chorus
// and vocalist-emulator switches that act through them.

#include "core/EngineControl.h"
#include "core/Settings.h"
#include "mixer/ChannelMixer.h"
#include "mixer/ChannelStrip.h"
#include "mixer/ConsolePalette.h"
#include "mixer/MixerContext.h"
#include "mixer/frmIndic.h"
#include "platform/engine/MidiCodes.h"
#include "platform/engine/MidiOutApi.h"
#include "platform/ui/Beeper.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSlider>

#include <cmath>

using namespace ConsolePalette;

int frmIndic::channelSliderValue(int ch, int entry) const
{
    return picMidi(ch)->slider(entry)->value();
}

void frmIndic::sendController(int ch, int entry, int value, MixerOutput::Tag tag)
{
    m_output.controlChange(ch, m_channels.masterControllers().numbers.value(entry),
                           m_channels.scaledValue(entry, value), tag);
}

void frmIndic::sliControllerChange(QSlider *slider, int ch, int entry)
{
    const int value = slider->value();
    slider->setToolTip(m_table.ControllerNames[entry] + "=" + QString::number(value));
    if (!m_channels.channelOn(ch) || m_mixerLoading)
        return;
    m_table.ControllerValues[entry][std::size_t(ch)] = value;
    sendController(ch, entry, value, MixerOutput::Tag::Keep);
}

// Sends every controller of the channel that holds a value, in entry order.
void frmIndic::sendStoredControllers(int ch)
{
    for (int entry = 0; entry < m_table.count(); ++entry) {
        const int value = m_table.ControllerValues[entry][std::size_t(ch)];
        if (value >= 0)
            sendController(ch, entry, value, MixerOutput::Tag::Zero);
    }
}

void frmIndic::setChannelOn(int ch, bool on)
{
    m_channels.setChannelOn(ch, on);
    paintPanel(picMidi(ch)->picBut(), on ? Green : Red);
}

void frmIndic::moveFocusToPanic()
{
    if (!focusMayMove())
        return;
    m_cmdPanic->setFocus();
}

void frmIndic::cmdOn_Click(int ch)
{
    if (focusMayMove())
        picMidi(ch)->picBut()->setFocus();
    const bool vocalistHeld =
        ch == m_player.VocalistChannel && !m_player.ChorusOn && songHasVocalist();
    const bool melodyHeld = ch == m_channels.melodyChannel() && m_channels.melodySwitchedOff();
    if (vocalistHeld || melodyHeld || ch == m_channels.soloChannel()) {
        Beeper::instance().beep();
        return;
    }
    const bool muting = m_channels.channelOn(ch);
    if (muting) {
        setChannelOn(ch, false);
        m_output.controlChange(ch, Midi::Volume, 0, MixerOutput::Tag::Zero);
    } else {
        setChannelOn(ch, true);
        sendStoredControllers(ch);
    }
    // Cleared when the strip goes on, so that the channel the mixer shows on is heard.
    m_channels.setChannelMuted(ch, muting);
    if (!m_player.ExternalMCI)
        moveFocusToPanic();
}

void frmIndic::cmdSolo_Click(int ch)
{
    if (keyboardMuteMode())
        endKeyboardMuteMode();
    const bool starting = m_channels.soloChannel() < 0;
    const int solo = starting ? ch : -1;
    paintPanel(m_picChorus, Green);
    m_picMelody->setEnabled(!starting);
    m_picChorus->setEnabled(!starting);
    m_channels.setMelodySwitchedOff(false);
    m_player.ChorusOn = true;
    m_channels.setSoloChannel(solo);

    const int soloLevel = m_mixer.SoloLevel;
    bool mutesChanged = false;
    ChannelMixer::ChannelFlags muted = m_channels.mutedChannels();
    for (int c = 0; c < Channels; ++c) {
        const auto i = std::size_t(c);
        if (solo >= 0 && c != solo) {
            const int stored = m_table.ControllerValues[0][i];
            if (stored >= 0) {
                // Rounded half to even, as the solo level has always been applied.
                const int atSolo = int(std::nearbyint(stored * soloLevel / 127.0));
                const int sent = int(
                    std::nearbyint(m_channels.masterControllers().scale.value(0) * atSolo / 127.0));
                m_output.controlChange(c, Midi::Volume, sent, MixerOutput::Tag::Zero);
            }
            setChannelOn(c, false);
            picMidi(c)->setEnabled(false);
        } else if (m_channels.channelUsed(c)) {
            setChannelOn(c, true);
            picMidi(c)->setEnabled(true);
            sendStoredControllers(c);
            // A channel shown on is heard: it is no longer held muted.
            mutesChanged |= muted[i] != 0;
            muted[i] = 0;
        }
    }
    if (mutesChanged)
        m_channels.setMutedChannels(muted);
    moveFocusToPanic();
}

void frmIndic::cmdMelody_Click()
{
    const int melody = m_channels.melodyChannel();
    const bool sounded = m_channels.channelUsed(melody);
    if (m_channels.melodySwitchedOff()) {
        // The switch goes off first, or the on/mute button would refuse the melody channel.
        m_channels.setMelodySwitchedOff(false);
        if (sounded) {
            m_channels.setChannelOn(melody, false);
            cmdOn_Click(melody);
        }
    } else {
        if (sounded) {
            m_channels.setChannelOn(melody, true);
            cmdOn_Click(melody);
        }
        m_channels.setMelodySwitchedOff(true);
    }
    moveFocusToPanic();
}

void frmIndic::cmdChorus_Click()
{
    const int vocalist = m_player.VocalistChannel;
    const bool vocalistSounding =
        playerState().Playing && songHasVocalist() && m_channels.channelUsed(vocalist);
    if (m_player.ChorusOn) {
        if (vocalistSounding) {
            m_channels.setChannelOn(vocalist, true);
            cmdOn_Click(vocalist);
        }
        m_player.ChorusOn = false;
        paintPanel(m_picChorus, Red);
    } else {
        m_player.ChorusOn = true;
        paintPanel(m_picChorus, Green);
        if (vocalistSounding) {
            m_channels.setChannelOn(vocalist, false);
            cmdOn_Click(vocalist);
        }
    }
    moveFocusToPanic();
    if (m_player.ChorusEmulator && m_player.ChorusOn && songHasVocalist())
        sendVocalistInstrument();
}

void frmIndic::chkVocal_Click()
{
    m_player.ChorusEmulator = m_chkVocal->isChecked();
    paintText(m_chkVocal, m_player.ChorusEmulator ? DarkGreen : Red);
    moveFocusToPanic();
    if (m_player.ChorusOn && m_player.ChorusEmulator)
        sendVocalistInstrument();
    reinitialiseEngine();
}

void frmIndic::reinitialiseEngine()
{
    if (!m_engine)
        return;
    auto flag = [](bool on) { return on ? -1 : 0; };
    m_engine->mMidiOutInit(0, flag(m_player.ChorusEmulator), flag(m_player.RealTime),
                           flag(m_player.CallBack), m_player.TimerAccuracy);
}

void frmIndic::sendVocalistInstrument()
{
    sendInstrument(m_player.ChorusMSB, m_player.ChorusLSB, m_player.ChorusProgram,
                   m_player.VocalistChannel, 0);
}

void frmIndic::cmdPanic_Click()
{
    midiPanic();
}
