/*
 * Hands sounds to whatever player is installed, or else to a lazily made QtSoundEffectPlayer
 * parented to the application. Each play() checks that the path is a regular file, then creates a
 * QSoundEffect child that deletes itself on a load error or when playback stops; pending() counts
 * those children.
 */
#include "mixer/soundpad/SoundEffectPlayer.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "mixer/MixerContext.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace {
// Set only by setInstance; while non-null it replaces the real player for every caller.
SoundEffectPlayer *installed = nullptr;
} // namespace

SoundEffectPlayer &SoundEffectPlayer::instance()
{
    if (installed)
        return *installed;
    // Lives as long as the application, so sounds outlive the window that started them.
    static QPointer<QtSoundEffectPlayer> real;
    // QPointer reads null again if the player is deleted, so a later call makes a new one.
    if (!real)
        real = new QtSoundEffectPlayer(QCoreApplication::instance());
    return *real;
}

void SoundEffectPlayer::setInstance(SoundEffectPlayer *player)
{
    installed = player;
}

void QtSoundEffectPlayer::play(const QString &path)
{
    // A pipe or a device named as a sound would hold the decoder for ever.
    if (!QFileInfo(path).isFile()) {
        showStatusNotice(
            GetMessageText(MessageNumber::SoundEffectNotPlayed).arg(QFileInfo(path).fileName()));
        return;
    }
    auto *effect = new QSoundEffect(this);
    connect(effect, &QSoundEffect::statusChanged, this, [effect, path] {
        if (effect->status() != QSoundEffect::Error)
            return;
        showStatusNotice(
            GetMessageText(MessageNumber::SoundEffectNotPlayed).arg(QFileInfo(path).fileName()));
        effect->deleteLater();
    });
    connect(effect, &QSoundEffect::playingChanged, this, [effect] {
        if (!effect->isPlaying())
            effect->deleteLater();
    });
    effect->setSource(QUrl::fromLocalFile(path));
    effect->play();
}

int QtSoundEffectPlayer::pending() const
{
    return int(findChildren<QSoundEffect *>(Qt::FindDirectChildrenOnly).size());
}
