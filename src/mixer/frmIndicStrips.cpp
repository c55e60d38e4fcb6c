// The channel strips of frmIndic: controller sliders, on/mute, solo, and the melody, chorus
// and vocalist-emulator switches. The channel mixer acts; the strips show what it holds.

#include "core/EngineControl.h"
#include "core/Settings.h"
#include "mixer/ChannelMixer.h"
#include "mixer/ChannelStrip.h"
#include "mixer/ConsolePalette.h"
#include "mixer/MixerContext.h"
#include "mixer/frmIndic.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

using namespace ConsolePalette;

// The tooltip reads "name=value", with the name taken from the controller table entry. An entry
// beyond the table's names gives an empty name, for example "=64".
void frmIndic::showValueTip(QSlider *slider, int entry)
{
    slider->setToolTip(m_table.ControllerNames.value(entry) + "=" +
                       QString::number(slider->value()));
}

// While the mixer is loading, the slider only refreshes its tip, so the values being loaded are
// not sent back to the channel mixer.
void frmIndic::sliControllerChange(QSlider *slider, int ch, int entry)
{
    showValueTip(slider, entry);
    if (!m_mixerLoading)
        m_channels.setChannelController(ch, entry, slider->value());
}

void frmIndic::showController(int ch, int entry, int value)
{
    // Only entries 0 to SliderEntries-1 have a slider on the strip, and any other entry is
    // ignored.
    if (entry < 0 || entry >= ControllerTable::SliderEntries)
        return;
    QSlider *slider = picMidi(ch)->slider(entry);
    // The blocker keeps valueChanged from reaching sliControllerChange, which would send the value
    // back to the mixer. The set is skipped when the slider already shows the value.
    if (slider->value() != value) {
        const QSignalBlocker quiet(slider);
        slider->setValue(value);
    }
    showValueTip(slider, entry);
}

void frmIndic::showChannel(int ch)
{
    ChannelStrip *strip = picMidi(ch);
    paintPanel(strip->picBut(), m_channels.channelOn(ch) ? Green : Red);
    // With a solo active, only the solo channel stays enabled. For example, with solo 3, channel 5
    // is greyed even if it is used. Unused channels are always disabled.
    const int solo = m_channels.soloChannel();
    strip->setEnabled(m_channels.channelUsed(ch) && (solo < 0 || solo == ch));
    for (int entry = 0; entry < ControllerTable::SliderEntries; ++entry) {
        const int value = m_channels.controllerValue(entry, ch);
        // A negative value means the mixer holds none for that controller, and the slider keeps
        // its position.
        if (value >= 0)
            showController(ch, entry, value);
    }
}

void frmIndic::showSolo(int solo)
{
    // The melody and chorus switches are disabled while any channel is soloed, and enabled again
    // when solo goes back below 0.
    m_picMelody->setEnabled(solo < 0);
    m_picChorus->setEnabled(solo < 0);
    for (int ch = 0; ch < Channels; ++ch)
        showChannel(ch);
}

void frmIndic::moveFocusToPanic()
{
    // Every focus move in the strips goes through this check.
    if (!focusMayMove())
        return;
    m_cmdPanic->setFocus();
}

void frmIndic::cmdOn_Click(int ch)
{
    // Focus first lands on the strip's own button. It moves on to Panic only when toggleChannel
    // returns true and playback is not external MCI.
    if (focusMayMove())
        picMidi(ch)->picBut()->setFocus();
    if (m_channels.toggleChannel(ch) && !m_player.ExternalMCI)
        moveFocusToPanic();
}

void frmIndic::cmdSolo_Click(int ch)
{
    // A solo click ends keyboard mute mode before toggling, so the two modes never overlap.
    if (keyboardMuteMode())
        endKeyboardMuteMode();
    m_channels.toggleSolo(ch);
    moveFocusToPanic();
}

void frmIndic::cmdMelody_Click()
{
    m_channels.toggleMelody();
    moveFocusToPanic();
}

void frmIndic::cmdChorus_Click()
{
    m_channels.toggleVocalist();
    moveFocusToPanic();
}

void frmIndic::chkVocal_Click()
{
    m_player.ChorusEmulator = m_chkVocal->isChecked();
    paintText(m_chkVocal, m_player.ChorusEmulator ? DarkGreen : Red);
    moveFocusToPanic();
    // The vocalist instrument is resent only when chorus is on and the emulator has just been
    // turned on. The engine is reinitialised in every case.
    if (m_player.ChorusOn && m_player.ChorusEmulator)
        m_channels.sendVocalistInstrument();
    reinitialiseEngine();
}

void frmIndic::reinitialiseEngine()
{
    if (!m_engine)
        return;
    // Each setting is passed as -1 for on and 0 for off.
    auto flag = [](bool on) { return on ? -1 : 0; };
    m_engine->mMidiOutInit(0, flag(m_player.ChorusEmulator), flag(m_player.RealTime),
                           flag(m_player.CallBack), m_player.TimerAccuracy);
}

void frmIndic::cmdPanic_Click()
{
    midiPanic();
}
