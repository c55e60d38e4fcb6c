/*
 * Keeps the mixer's per-channel state and sends each change to a ChannelMixerOutput, then emits a
 * signal so the views follow. Setters check or clamp their input, return early when the value is
 * unchanged, store the new state, and only then call the output, so the stored state and what the
 * engine received stay in step. Three pieces work together for the master controllers: m_masters
 * holds each entry's controller number, scale and min, m_values holds the song's per-channel value
 * for each entry, and sendController scales a channel value by its entry's master before sending
 * it. Fading and a saved song level change what sendMaster writes to the settings file.
 */
#include "mixer/ChannelMixer.h"

#include "core/Settings.h"
#include "mixer/ChannelMixerOutput.h"
#include "mixer/MixerContext.h"
#include "platform/queue/ControllerScale.h"
#include "platform/queue/MidiCodes.h"

#include <algorithm>

namespace {

// Channels are numbered 0 to 15. The flag and patch tables are indexed only after isChannel
// accepts the number, except in channelPatch, which masks the number instead.
constexpr int Channels = 16;
constexpr int DefaultMasterLevel = 100; // the volume master before the table is loaded
constexpr int MaxMasterLevel = 127;
constexpr int MediaFile = 2; // CurrentFileType of a song played by the media player

bool isChannel(int channel)
{
    return channel >= 0 && channel < Channels;
}

// Sets one channel's entry; false when the channel is unknown or the entry already holds it.
bool setFlag(std::array<bool, 16> &table, int channel, bool value)
{
    // Returning false for an unchanged entry keeps setChannelOn and setChannelUsed from emitting
    // channelChanged again for the same state.
    if (!isChannel(channel) || table[std::size_t(channel)] == value)
        return false;
    table[std::size_t(channel)] = value;
    return true;
}

} // namespace

ChannelMixer::ChannelMixer(ChannelMixerOutput &output, Settings &settings, TimerHost &timers,
                           const Clock &clock, QObject *parent)
    : QObject(parent), m_output(output), m_player(settings.player), m_mixer(settings.mixer),
      m_fade(*this, timers, clock)
{
}

void ChannelMixer::setTempo(int percent)
{
    // The value is clamped before the comparison. A request above MaxTempo while the tempo already
    // sits at MaxTempo therefore returns early and sends nothing.
    percent = std::clamp(percent, MinTempo, MaxTempo);
    if (percent == m_tempo)
        return;
    m_tempo = percent;
    m_output.setTempo(percent);
    emit tempoChanged(percent);
}

void ChannelMixer::setTranspose(int semitones)
{
    semitones = std::clamp(semitones, MinTranspose, MaxTranspose);
    if (semitones == m_transpose)
        return;
    m_transpose = semitones;
    // Notes are silenced before the new transposition reaches the output, so a note started at the
    // old pitch does not keep sounding.
    m_output.silenceNotes();
    m_output.setTranspose(semitones);
    emit keyChanged(semitones);
}

// The engine reads each entry as on or off: anything set becomes 1.
ChannelMixer::ChannelFlags ChannelMixer::normalised(const ChannelFlags &flags)
{
    // For example, entries {0, 5, 255, ...} become {0, 1, 1, ...}.
    ChannelFlags out{};
    std::transform(flags.begin(), flags.end(), out.begin(),
                   [](std::uint8_t f) { return std::uint8_t(f != 0 ? 1 : 0); });
    return out;
}

// `table` with one channel's entry set or cleared.
ChannelMixer::ChannelFlags ChannelMixer::withChannel(ChannelFlags table, int channel, bool set)
{
    // There is no range check here; setChannelMuted and setChannelLocked call this only after
    // isChannel has accepted the channel.
    table[std::size_t(channel)] = set ? 1 : 0;
    return table;
}

void ChannelMixer::setMutedChannels(const ChannelFlags &muted)
{
    // Unlike the per-channel flags, the whole table is sent and announced even when nothing
    // changed.
    m_muted = normalised(muted);
    m_output.setMuted(m_muted);
    emit mutesChanged(m_muted);
}

void ChannelMixer::setChannelMuted(int channel, bool muted)
{
    if (isChannel(channel))
        setMutedChannels(withChannel(m_muted, channel, muted));
}

void ChannelMixer::setLockedChannels(const ChannelFlags &locked)
{
    m_locked = normalised(locked);
    m_output.setLocked(m_locked);
    emit locksChanged(m_locked);
}

void ChannelMixer::setChannelLocked(int channel, bool locked)
{
    if (isChannel(channel))
        setLockedChannels(withChannel(m_locked, channel, locked));
}

bool ChannelMixer::channelOn(int channel) const
{
    return isChannel(channel) && m_on[std::size_t(channel)];
}

void ChannelMixer::setChannelOn(int channel, bool on)
{
    if (setFlag(m_on, channel, on))
        emit channelChanged(channel);
}

bool ChannelMixer::channelUsed(int channel) const
{
    return isChannel(channel) && m_used[std::size_t(channel)];
}

void ChannelMixer::setChannelUsed(int channel, bool used)
{
    if (setFlag(m_used, channel, used))
        emit channelChanged(channel);
}

void ChannelMixer::setMelodyChannel(int channel)
{
    // Both setters emit the channel and the switch together, so a listener always receives the
    // full melody state.
    if (!isChannel(channel) || channel == m_melody)
        return;
    m_melody = channel;
    emit melodyChanged(m_melody, m_melodyOff);
}

void ChannelMixer::setMelodySwitchedOff(bool off)
{
    if (off == m_melodyOff)
        return;
    m_melodyOff = off;
    emit melodyChanged(m_melody, m_melodyOff);
}

void ChannelMixer::setSoloChannel(int channel)
{
    // Any channel outside 0 to 15, including -1, ends the solo. The output call and the signal go
    // out even if the solo already had that value.
    m_solo = isChannel(channel) ? channel : -1;
    m_output.setSolo(m_solo);
    emit soloChanged(m_solo);
}

void ChannelMixer::setChannelProgram(int channel, int program)
{
    // Programs are data bytes from 0 to 127; anything outside that range is dropped without a
    // signal.
    if (!isChannel(channel) || program < 0 || program > 127)
        return;
    m_output.programChange(channel, program);
    emit programChanged(channel, program);
}

bool ChannelMixer::songProgramChange(int channel, int program)
{
    if (!isChannel(channel))
        return false;
    // The song's program is recorded in the patch table even for a locked channel. The method
    // returns false, and emits nothing, when channelLocked reports the channel.
    m_patches[std::size_t(channel)].Program = program;
    if (channelLocked(channel))
        return false;
    emit programChanged(channel, program);
    return true;
}

const ChannelPatch &ChannelMixer::channelPatch(int channel) const
{
    // The channel is masked with Midi::ChannelMask rather than checked with isChannel, so a
    // reference is returned for every input.
    return m_patches[std::size_t(channel & Midi::ChannelMask)];
}

void ChannelMixer::songBankSelect(int channel, int controller, int value)
{
    if (!isChannel(channel))
        return;
    ChannelPatch &patch = m_patches[std::size_t(channel)];
    // Controllers other than the two bank-select numbers leave the patch unchanged.
    if (controller == Midi::BankSelectMsb)
        patch.BankMsb = value;
    else if (controller == Midi::BankSelectLsb)
        patch.BankLsb = value;
}

void ChannelMixer::resetChannelPatches()
{
    // Every patch is reset to the same value first; only then is the drum channel's Program set to
    // 0.
    m_patches.fill(ChannelPatch{0, 0, -1});
    m_patches[Midi::DrumChannel].Program = 0;
}

void ChannelMixer::setMasterControllers(const MasterControllers &table)
{
    m_masters = table;
    // m_values is rekeyed to the new controller numbers first. Then each master is sent to the
    // engine, and a scale or min missing for an entry reads as 0 through value().
    m_values.setControllers(table.numbers);
    for (int entry = 0; entry < table.numbers.size(); ++entry)
        m_output.setControllerMaster(table.numbers[entry], table.scale.value(entry),
                                     table.min.value(entry));
}

void ChannelMixer::setMasterScale(int entry, int value)
{
    // The entry must exist in both scale and numbers, while min may be shorter and then reads as
    // 0. An unchanged value returns before anything is sent.
    if (entry < 0 || entry >= m_masters.scale.size() || entry >= m_masters.numbers.size() ||
        m_masters.scale[entry] == value)
        return;
    m_masters.scale[entry] = value;
    m_output.setControllerMaster(m_masters.numbers[entry], value, m_masters.min.value(entry));
    sendMaster(entry);
    // Entry 0 is the master level and is announced with masterChanged; every other entry uses
    // masterScaleChanged.
    if (entry == 0)
        emit masterChanged(value);
    else
        emit masterScaleChanged(entry, value);
}

int ChannelMixer::masterLevel() const
{
    return m_masters.scale.value(0, DefaultMasterLevel);
}

void ChannelMixer::setMasterLevel(int level)
{
    // For example, setMasterLevel(200) stores 127 and setMasterLevel(-5) stores 0.
    setMasterScale(0, std::clamp(level, 0, MaxMasterLevel));
}

// A master's new value reaches what it scales: a media song's volume, or the channels that
// are on. Outside a fade the settings file keeps it; while a song plays at its own stored
// volume, the file keeps the host's level that comes back after it.
void ChannelMixer::sendMaster(int entry)
{
    // For a media song only entries 0 and 1 matter, and they are passed as the volume and the pan;
    // no channel controller is sent.
    if (playerState().CurrentFileType == MediaFile) {
        if (entry <= 1)
            m_output.setMediaVolume(m_masters.scale.value(0), m_masters.scale.value(1));
        return;
    }
    // During a fade the stepping level is not written, so the file keeps the level from before the
    // fade began.
    if (!m_fading) {
        const bool songLevel = entry == 0 && m_savedMaster >= 0;
        m_output.saveMaster(m_masters.numbers[entry],
                            songLevel ? m_savedMaster : m_masters.scale[entry]);
    }
    // Each channel that is on is resent with its stored value so the engine applies the new
    // master; a channel with a negative value is skipped.
    for (int ch = 0; ch < Channels; ++ch) {
        const int value = m_values.value(entry, ch);
        if (channelOn(ch) && value >= 0)
            sendController(ch, entry, value);
    }
}

void ChannelMixer::RestoreMasterVolume()
{
    // This does nothing unless a song level was saved. It is cleared only after setMasterLevel, so
    // sendMaster still sees the saved level and writes it; setting it to -1 then makes a second
    // call do nothing.
    if (m_savedMaster < 0)
        return;
    setMasterLevel(m_savedMaster);
    m_savedMaster = -1;
}

void ChannelMixer::FadeOut(long ms, FadeOutDone done)
{
    // The configured FadeOutTime is passed along with the requested length, and `done` is moved
    // into the fade.
    m_fade.start(ms, m_mixer.FadeOutTime, std::move(done));
}

void ChannelMixer::setFadingOut(bool fading)
{
    // Only a real change emits a signal, so fadeStarted and fadeEnded alternate.
    if (fading == m_fading)
        return;
    m_fading = fading;
    if (fading)
        emit fadeStarted();
    else
        emit fadeEnded();
}

bool ChannelMixer::scanMode() const
{
    return playerState().ScanMode;
}

bool ChannelMixer::paused() const
{
    return playerState().Paused;
}

bool ChannelMixer::interruptAll() const
{
    // The global function is named with ::. Without it, the call would resolve to this member and
    // recurse.
    return ::interruptAll();
}

void ChannelMixer::stopSong()
{
    ::stopSong();
}

int ChannelMixer::scaledValue(int entry, int value) const
{
    // A 0 to 127 channel value is mapped through ScaleValue with the entry's scale and min; an
    // entry missing from either reads as 0.
    return ScaleValue(value, 0, 127, m_masters.scale.value(entry), m_masters.min.value(entry));
}

int ChannelMixer::controllerValue(int entry, int channel) const
{
    return m_values.value(entry, channel);
}

void ChannelMixer::setControllerValue(int channel, int entry, int value)
{
    if (m_values.set(entry, channel, value))
        emit controllerChanged(channel, entry, value);
}

void ChannelMixer::resetControllerValues()
{
    for (int ch = 0; ch < Channels; ++ch)
        resetChannelControllers(ch);
}

void ChannelMixer::resetChannelControllers(int channel)
{
    // Each entry is set to its controller's reset value. This emits controllerChanged for each
    // entry that changed but sends nothing to the output.
    for (int entry = 0; entry < m_values.entries(); ++entry)
        setControllerValue(channel, entry,
                           SongControllerValues::resetValue(m_values.controllerOf(entry)));
}

void ChannelMixer::songControlChange(int channel, int controller, int value)
{
    // One controller number may appear in several entries, and each matching entry gets the value.
    // This only stores and announces the value; nothing goes to m_output here.
    for (int entry = 0; entry < m_values.entries(); ++entry)
        if (m_values.controllerOf(entry) == controller)
            setControllerValue(channel, entry, value);
}

// The host's slider of a channel that is on: an unchanged value sends nothing.
void ChannelMixer::setChannelController(int channel, int entry, int value)
{
    // For a channel that is off, m_values.set is never called, so the stored value stays as it
    // was.
    if (!channelOn(channel) || !m_values.set(entry, channel, value))
        return;
    emit controllerChanged(channel, entry, value);
    sendController(channel, entry, value);
}

void ChannelMixer::sendController(int channel, int entry, int value)
{
    m_output.controlChange(channel, m_masters.numbers.value(entry), scaledValue(entry, value));
}
