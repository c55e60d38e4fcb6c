#pragma once

#include <QString>
#include <QStringList>

struct SongEvent;

// What the event dispatch reaches outside the song table and the lyrics: the shortcut
// commands, the player's stop, markers and displays, and the mixer's and chord window's
// displays and chord recognition.
class DispatchHost {
public:
    virtual ~DispatchHost() = default;

    // ---- commands ----
    virtual QChar ShortcutKey(int position) const = 0;
    virtual void ExecuteShortcut(QChar key) = 0;
    virtual void StopSong() = 0;
    // A fade-out is under way (the mixer's state).
    virtual bool FadeOutRunning() const = 0;
    virtual void ShowPosition(int marker) = 0;
    virtual void LoadSelectedSongFile() = 0;

    // ---- the player window's displays ----
    virtual void setPlayerPicTime(const QString &text) = 0;
    virtual void setPlayerPicBar(const QString &text, long colour) = 0;
    virtual void setSliOut(int percent) = 0;

    // ---- the mixer window ----
    virtual void setLblTempo(const QString &text) = 0;
    virtual void setLblKey(const QString &text) = 0;
    virtual void setLblProgram(int channel, const QString &text) = 0;
    virtual void setLblOnColour(int channel, long colour) = 0;
    // The channel light goes out (takes its meter picture's colour).
    virtual void clearLblOn(int channel) = 0;
    virtual int pgrMidi(int channel) const = 0;
    virtual void setPgrMidi(int channel, int value) = 0;

    // ---- chords and instrument names ----
    virtual void ChordNoteEvent(int channel, int note, int on) = 0;
    virtual void RecognizeChord() = 0;
    virtual void FormatChord(const SongEvent &record) = 0;
    virtual QString LastChordName() const = 0;
    virtual QString TranslateChordText(const QString &text) const = 0;
    virtual QString ProgramName(int program) const = 0;
    virtual QString InstrumentName(int msb, int lsb, int program) const = 0;
    virtual bool ChannelHasBank(int channel) const = 0;
    virtual QStringList DrumNames() const = 0;
};
