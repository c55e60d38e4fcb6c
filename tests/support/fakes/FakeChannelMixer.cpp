/*
 * Holds the setters of the fake that also reach the mMidiOut functions: each stores the value,
 * logs it through note when logCalls is set, then passes the stored value on.
 */
#include "support/fakes/FakeChannelMixer.h"

#include "platform/engine/MidiOutApi.h"

FakeChannelMixer::~FakeChannelMixer() = default;

void FakeChannelMixer::setTranspose(int value)
{
    // Clamped first, so the field, the log and the call all get the same value: a request past
    // MaxTranspose is logged as MaxTranspose.
    semitones = std::clamp(value, MinTranspose, MaxTranspose);
    note(QStringLiteral("setTranspose(%1)").arg(semitones));
    mMidiOutTrans(semitones);
}

void FakeChannelMixer::setMutedChannels(const ChannelFlags &table)
{
    muted = table;
    note("setMutedChannels(" + text(table) + ")");
    // The pointer handed on is into the fake's own copy, not the caller's table.
    mMidiOutMuted(muted.data());
}

void FakeChannelMixer::setLockedChannels(const ChannelFlags &table)
{
    locked = table;
    note("setLockedChannels(" + text(table) + ")");
    mMidiOutLocked(locked.data());
}

void FakeChannelMixer::setSoloChannel(int channel)
{
    solo = channel;
    note(QStringLiteral("setSoloChannel(%1)").arg(channel));
    mMidiOutSolo(channel);
}
