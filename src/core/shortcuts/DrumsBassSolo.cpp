// The drums-and-bass solo of the shortcut dispatcher.

#include "core/CoreState.h"
#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "core/shortcuts/ShortcutCommands.h"
#include "platform/queue/MidiCodes.h"

namespace {

constexpr int Channels = 16;
constexpr int BassChannel = 1; // 0-based
using Midi::DrumChannel;

// The melody channel while the melody button has switched it off: left as it is.
bool isSilencedMelody(const ChannelMixerServices &channels, int channel)
{
    return channels.melodySwitchedOff() && channel == channels.melodyChannel();
}

// The channels that are not switched are muted as well, in one table at the end.
void soloDrumsAndBass(ChannelMixerServices &channels)
{
    ChannelMixerServices::ChannelFlags alsoMuted{};
    for (int c = 0; c < Channels; ++c) {
        const bool active = channels.channelUsed(c);
        if (c == BassChannel || c == DrumChannel) {
            if (active)
                channels.switchChannel(c, true);
        } else if (active && !isSilencedMelody(channels, c)) {
            channels.switchChannel(c, false);
        } else {
            alsoMuted[size_t(c)] = 1;
        }
    }
    ChannelMixerServices::ChannelFlags muted = channels.mutedChannels();
    for (size_t c = 0; c < muted.size(); ++c)
        muted[c] = muted[c] || alsoMuted[c] ? 1 : 0;
    channels.setMutedChannels(muted);
}

// Every channel that sounded comes back on (the silenced melody channel stays off).
void endSolo(ChannelMixerServices &channels)
{
    for (int c = 0; c < Channels; ++c) {
        if (isSilencedMelody(channels, c) || !channels.channelUsed(c))
            continue;
        channels.switchChannel(c, true);
    }
}

} // namespace

void ToggleDrumsBassSolo()
{
    ChannelMixerServices *channels = neighbours().channels;
    CoreState &core = coreState();

    core.DrumsBassSolo = !core.DrumsBassSolo;
    // Without the mixer's channels there is nothing to switch.
    if (!channels)
        return;
    if (channels->soloChannel() > -1)
        channels->setSoloChannel(-1);
    if (core.DrumsBassSolo)
        soloDrumsAndBass(*channels);
    else
        endSolo(*channels);
}
