/*
 * Forwards the dispatch's host calls to the player, the library, the core services and the mixer,
 * which are reached through neighbours() and coreState(). Most forwarders first check that their
 * target exists. Before setPlayer is called, or while a neighbour is missing, the call does
 * nothing or returns an empty, zero or false result. The class also serves as the lyrics window's
 * source of song chord labels, taken from the mixer.
 */
#include "playback/dispatch/PlayerDispatchHost.h"

#include "core/CoreState.h"
#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/CoreServices.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/MixerServices.h"
#include "core/neighbours/Neighbours.h"
#include "playback/player/DispatchedPlayer.h"
#include "playback/songtable/SongEvent.h"

namespace {
// Looked up afresh on every call, so each forwarder sees the mixer as it stands now; null when
// there is none.
MixerServices *mixer()
{
    return neighbours().mixer;
}
} // namespace

QChar PlayerDispatchHost::ShortcutKey(int position) const
{
    const LibraryServices *library = neighbours().library;
    const QString key = library ? library->ShortcutKey(position) : QString();
    // Only the first character of the library's key text counts. An empty key or a missing library
    // gives a null QChar, which ExecuteShortcut ignores.
    return key.isEmpty() ? QChar() : key.at(0);
}

void PlayerDispatchHost::ExecuteShortcut(QChar key)
{
    // A null key means no shortcut sits at that position, so nothing is sent to the core.
    if (!key.isNull())
        m_core.ExecuteShortcut(key.unicode());
}

void PlayerDispatchHost::StopSong()
{
    if (m_player)
        m_player->StopSong();
}

bool PlayerDispatchHost::FadeOutRunning() const
{
    const ChannelMixerServices *channels = neighbours().channels;
    // With no channel mixer, no fade-out is reported, so the dispatcher's scan stop may start one.
    return channels && channels->fadingOut();
}

void PlayerDispatchHost::ShowPosition(int marker)
{
    if (m_player)
        m_player->ShowPosition(marker);
}

void PlayerDispatchHost::LoadSelectedSongFile()
{
    if (m_player)
        m_player->LoadSelectedSongFile();
}

void PlayerDispatchHost::setPlayerPicTime(const QString &text)
{
    // Always writes to the player's time picture 1.
    if (m_player)
        m_player->setPicTime(1, text);
}

void PlayerDispatchHost::setPlayerPicBar(const QString &text, long colour)
{
    if (m_player)
        m_player->showBar(text, colour);
}

void PlayerDispatchHost::setSliOut(int percent)
{
    if (m_player)
        m_player->setSliOutValue(percent);
}

void PlayerDispatchHost::setLblTempo(const QString &text)
{
    if (mixer())
        mixer()->setLblTempo(text);
}

void PlayerDispatchHost::setLblKey(const QString &text)
{
    if (mixer())
        mixer()->setLblKey(text);
}

void PlayerDispatchHost::setLblProgram(int channel, const QString &text)
{
    if (mixer())
        mixer()->setLblProgram(channel, text);
}

void PlayerDispatchHost::setLblOnColour(int channel, long colour)
{
    if (mixer())
        mixer()->setLblOnColour(channel, colour);
}

void PlayerDispatchHost::clearLblOn(int channel)
{
    if (mixer())
        mixer()->clearLblOn(channel);
}

int PlayerDispatchHost::pgrMidi(int channel) const
{
    return mixer() ? mixer()->pgrMidi(channel) : 0;
}

void PlayerDispatchHost::setPgrMidi(int channel, int value)
{
    if (mixer())
        mixer()->setPgrMidi(channel, value);
}

QString PlayerDispatchHost::ProgramName(int program) const
{
    const QStringList &names = coreState().ProgramNames;
    // A program number outside the core's name list gives an empty name rather than an index
    // error.
    return program >= 0 && program < names.size() ? names[program] : QString();
}

QString PlayerDispatchHost::InstrumentName(int msb, int lsb, int program) const
{
    return m_player ? m_player->InstrumentName(msb, lsb, program) : QString();
}

bool PlayerDispatchHost::ChannelHasBank(int channel) const
{
    return m_player && m_player->ChannelHasBank(channel);
}

QStringList PlayerDispatchHost::DrumNames() const
{
    return coreState().DrumNames;
}

int PlayerDispatchHost::SongChordCount() const
{
    return mixer() ? mixer()->SongChordCount() : 0;
}

QString PlayerDispatchHost::TranslatedSongChord(int n) const
{
    // The mixer's nth song chord, passed through the same translation used for the lyric chord
    // texts.
    return mixer() ? mixer()->TranslateChordText(mixer()->SongChord(n)) : QString();
}

void PlayerDispatchHost::ChordNoteEvent(int channel, int note, int value)
{
    if (MixerServices *m = mixer())
        m->ChordNoteEvent(channel, note, value);
}

void PlayerDispatchHost::RecognizeChord()
{
    if (MixerServices *m = mixer())
        m->RecognizeChord();
}

void PlayerDispatchHost::FormatChord(const SongEvent &record)
{
    // Only the record's time reaches the mixer, which adds the chord at that moment to the song
    // book.
    if (MixerServices *m = mixer())
        m->AddSongBookChord(record.Time);
}

QString PlayerDispatchHost::LastChordName() const
{
    return mixer() ? mixer()->LastChordName() : QString();
}

QString PlayerDispatchHost::TranslateChordText(const QString &text) const
{
    // Unlike the other getters, a missing mixer returns the text unchanged, so chord texts still
    // print.
    return mixer() ? mixer()->TranslateChordText(text) : text;
}
