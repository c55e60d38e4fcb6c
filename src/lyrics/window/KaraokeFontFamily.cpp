#include "lyrics/window/KaraokeFontFamily.h"

#include "core/neighbours/Neighbours.h"
#include "core/neighbours/PlayerServices.h"
#include "core/settings/DisplaySettings.h"

#include <QFontDatabase>
#include <QStringList>

// Passes the current karaoke font setting to the player when there is one, then fills an empty
// setting with the first installed family.
void settleKaraokeFontFamily(DisplaySettings &settings)
{
    if (PlayerServices *player = neighbours().player)
        player->SetKarFont(settings.KaraokeFont);
    if (!settings.KaraokeFont.trimmed().isEmpty())
        return;
    const QStringList families = QFontDatabase::families();
    // With no installed families, the setting stays empty.
    if (!families.isEmpty())
        settings.KaraokeFont = families.first();
}
