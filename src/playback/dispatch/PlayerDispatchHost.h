#pragma once

#include "playback/dispatch/DispatchHost.h"
#include "playback/lyricprint/SongChordSource.h"

class CoreServices;
class DispatchedPlayer;

// The event dispatch's host in the running program: the player's displays and stop,
// the shortcut dispatcher, and the mixer (with its chord engine) through its services.
class PlayerDispatchHost : public DispatchHost, public SongChordSource {
public:
    explicit PlayerDispatchHost(CoreServices &core) : m_core(core) {}

    // The player is made after its event handler, so it is given once it exists.
    void setPlayer(DispatchedPlayer *player) { m_player = player; }

    QChar ShortcutKey(int position) const override;
    void ExecuteShortcut(QChar key) override;
    void StopSong() override;
    bool FadeOutRunning() const override;
    void ShowPosition(int marker) override;
    void LoadSelectedSongFile() override;

    void setPlayerPicTime(const QString &text) override;
    void setPlayerPicBar(const QString &text, long colour) override;
    void setSliOut(int percent) override;

    void setLblTempo(const QString &text) override;
    void setLblKey(const QString &text) override;
    void setLblProgram(int channel, const QString &text) override;
    void setLblOnColour(int channel, long colour) override;
    void clearLblOn(int channel) override;
    int pgrMidi(int channel) const override;
    void setPgrMidi(int channel, int value) override;

    void ChordNoteEvent(int channel, int note, int value) override;
    void RecognizeChord() override;
    void FormatChord(const SongEvent &record) override;
    QString LastChordName() const override;
    QString TranslateChordText(const QString &text) const override;
    QString ProgramName(int program) const override;
    QString InstrumentName(int msb, int lsb, int program) const override;
    bool ChannelHasBank(int channel) const override;
    QStringList DrumNames() const override;

    // SongChordSource: the chord labels of the lyrics window.
    int SongChordCount() const override;
    QString TranslatedSongChord(int n) const override;

private:
    CoreServices &m_core;
    DispatchedPlayer *m_player = nullptr;
};
