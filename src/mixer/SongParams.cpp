/*
 * Applies a song's stored parameters to the channel mixer in a fixed order: master restore, melody
 * channel, mutes, melody lock, tempo, transposition, then volume. The melody channel is set before
 * the mutes and the lock because both read it back from the mixer.
 */
#include "mixer/SongParams.h"

#include "core/Settings.h"
#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/SongBookServices.h"
#include "core/neighbours/SongRequest.h"

#include <QStringList>

#include <algorithm>

SongParamsSettings SongParamsSettings::of(const PlayerValues &s)
{
    SongParamsSettings out;
    out.MelodyChannel = s.MelodyChannel;
    out.MelodySet = s.MelodySet;
    out.MelodyPatch = s.MelodyPatch;
    out.MelodyVolume = s.MelodyVolume;
    out.KeyChange = s.KeyChange;
    out.TempoChange = s.TempoChange;
    out.ChorusOn = s.ChorusOn;
    out.VocalistChannel = s.VocalistChannel;
    return out;
}

void SongParams::ApplySongParams(const SongRequest &song, const SongParamsSettings &settings,
                                 bool vocalist, const QStringList &programNames)
{
    m_channels.RestoreMasterVolume();
    // The song's channel is 1-based and capped at 16, so 20 becomes 15, while 0 uses the 0-based
    // setting.
    m_channels.setMelodyChannel(song.melodyChannel > 0 ? std::min(song.melodyChannel, 16) - 1
                                                       : settings.MelodyChannel);
    m_view.setMelodyToolTip(QStringLiteral("Melody (Chan.%1)").arg(m_channels.melodyChannel() + 1));
    applyMutes(song, settings, vocalist);
    applyMelodyLock(settings, programNames);

    // A stored tempo of 0 means none, so the setting's tempo change is used.
    m_channels.setTempo(song.tempo != 0 ? song.tempo : settings.TempoChange);
    // The song book prints in the key typed for it as well. The sum can pass the key's range:
    // the mixer holds it there.
    const int printTranspose = songBookTranspose();
    m_channels.setTranspose(settings.KeyChange + song.transpose + printTranspose);
    applyVolume(song.volume);
}

void SongParams::applyMutes(const SongRequest &song, const SongParamsSettings &settings,
                            bool vocalist)
{
    ChannelMask muted = ParseChannelList(song.mutedChannels);
    if (m_channels.melodySwitchedOff())
        muted[size_t(m_channels.melodyChannel())] = 1;
    if (vocalist && !settings.ChorusOn && settings.VocalistChannel >= 0 &&
        settings.VocalistChannel < 16)
        muted[size_t(settings.VocalistChannel)] = 1;
    // The 9 of an unreadable list only marks it for the grid's check: the engine mutes
    // exactly what the mixer shows as muted.
    for (size_t channel = 0; channel < muted.size(); ++channel) {
        // Only the value 1 mutes; any other mark, such as 9, is cleared so the mask holds just 0
        // and 1.
        if (muted[channel] != 1)
            muted[channel] = 0;
        else
            m_channels.setChannelOn(int(channel), false);
    }
    m_channels.setMutedChannels(muted);
}

void SongParams::applyMelodyLock(const SongParamsSettings &settings,
                                 const QStringList &programNames)
{
    ChannelMask locked{};
    const int melody = m_channels.melodyChannel();
    if (settings.MelodySet) {
        locked[size_t(melody)] = 1;
        // The lock, program and label follow the melody channel even when the melody strip is
        // switched off.
        m_channels.setChannelProgram(melody, settings.MelodyPatch);
        m_view.setProgramLabel(melody, programNames.value(settings.MelodyPatch));
        if (!m_channels.melodySwitchedOff()) {
            // The strip's volume is kept and sent only while the strip is on.
            m_channels.setChannelOn(melody, true);
            m_channels.setChannelController(melody, 0, settings.MelodyVolume);
            m_channels.setChannelOn(melody, false);
        }
    }
    m_channels.setLockedChannels(locked);
}

void SongParams::applyVolume(int songVolume)
{
    // A song volume of 0 leaves the master level alone.
    if (songVolume == 0)
        return;
    // The level before scaling is saved. The song volume is a percent offset: master 100 with
    // volume 20 gives 120, with -50 gives 50, and with 50 gives 127 after clamping.
    const int master = m_channels.masterLevel();
    m_channels.setSavedMasterLevel(master);
    m_channels.setMasterLevel(std::clamp(master + master * songVolume / 100, 0, 127));
}
