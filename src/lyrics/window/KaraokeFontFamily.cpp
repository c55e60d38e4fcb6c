#include "lyrics/window/KaraokeFontFamily.h"

#include "core/Settings.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/PlayerServices.h"

#include <QFontDatabase>
#include <QStringList>

void settleKaraokeFontFamily(Settings &settings)
{
    if (PlayerServices *player = neighbours().player)
        player->SetKarFont(settings.KaraokeFont);
    if (!settings.KaraokeFont.trimmed().isEmpty())
        return;
    const QStringList families = QFontDatabase::families();
    if (!families.isEmpty())
        settings.KaraokeFont = families.first();
}
