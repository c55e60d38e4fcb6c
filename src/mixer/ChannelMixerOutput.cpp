/*
 * Implements ChannelMixerOutput by forwarding each call to the engine's table functions, the
 * player's free functions, a MixerOutput object made for each call, or the settings file. No state
 * is kept between calls.
 */
#include "mixer/ChannelMixerOutput.h"

#include "core/SettingsNotice.h"
#include "mixer/ControllerTable.h"
#include "mixer/MixerContext.h"
#include "mixer/MixerOutput.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/engine/MidiOutApi.h"

void EngineMixerOutput::setMuted(const ChannelFlags &muted)
{
    // The raw bytes of the table are passed on; ChannelMixer has already reduced each entry to 0
    // or 1.
    mMidiOutMuted(muted.data());
}

void EngineMixerOutput::setLocked(const ChannelFlags &locked)
{
    mMidiOutLocked(locked.data());
}

void EngineMixerOutput::setSolo(int channel)
{
    mMidiOutSolo(channel);
}

void EngineMixerOutput::silenceNotes()
{
    midiPanic();
}

void EngineMixerOutput::setTranspose(int semitones)
{
    mMidiOutTrans(semitones);
}

void EngineMixerOutput::setTempo(int percent)
{
    // The percentage goes both to the playback rate and to the song's tempo percent.
    MixerOutput().setPlayBackRate(percent);
    setSongTempoPercent(percent);
}

void EngineMixerOutput::programChange(int channel, int program)
{
    MixerOutput().programChange(channel, program, MixerOutput::Tag::Zero);
}

void EngineMixerOutput::controlChange(int channel, int controller, int value)
{
    MixerOutput().controlChange(channel, controller, value, MixerOutput::Tag::Zero);
}

void EngineMixerOutput::sendInstrument(int msb, int lsb, int program, int channel)
{
    ::sendInstrument(msb, lsb, program, channel, 0);
}

void EngineMixerOutput::setControllerMaster(int controller, int value, int mode)
{
    mMidiOutControllers(controller, value, mode);
}

void EngineMixerOutput::setMediaVolume(int volume, int pan)
{
    ::setMediaVolume(volume, pan);
}

void EngineMixerOutput::saveMaster(int controller, int value)
{
    // The settings file is opened anew on each call. The key is derived from the controller number
    // by ControllerTable, and the write's result goes to noticeUnlessWritten.
    IniFile ini(AppFolder::settingsFile());
    noticeUnlessWritten(ini.writeInt("SETUP", ControllerTable::masterKeyOf(controller), value),
                        ini);
}
