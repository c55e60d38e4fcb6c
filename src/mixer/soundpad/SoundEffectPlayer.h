#pragma once

#include <QObject>
#include <QString>

// Plays wave files over the music, program-wide: play() returns at once and the sound goes on
// by itself, whatever window asked for it.
class SoundEffectPlayer {
public:
    virtual ~SoundEffectPlayer() = default;
    virtual void play(const QString &path) = 0;

    static SoundEffectPlayer &instance();
    // Installs `player` (not owned); nullptr restores the real one.
    static void setInstance(SoundEffectPlayer *player);
};

// Each sound through its own QSoundEffect on Qt Multimedia's audio output, owned here until
// it has finished. A file that cannot be played is named in the status bar.
class QtSoundEffectPlayer : public QObject, public SoundEffectPlayer {
    Q_OBJECT
public:
    using QObject::QObject;
    void play(const QString &path) override;
    // Sounds loading or playing now.
    int pending() const;
};
