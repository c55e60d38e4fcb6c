#include "options/KaraokeLook.h"

#include "core/Settings.h"

KaraokeLook KaraokeLook::fromSettings(const Settings &settings, bool captureBackground,
                                      const QString &savedBackPicture)
{
    KaraokeLook look;
    look.BackColor = settings.KaraokeBackColor;
    look.ForeColor = settings.KaraokeForeColor;
    look.PlayColor = settings.KaraokePlayColor;
    look.FontName = settings.KaraokeFont;
    look.BackPicture = captureBackground ? savedBackPicture : settings.KaraokeBackPicture;
    look.DesktopName = settings.KaraokeDesktop;
    look.CenteredH = settings.KaraokeCenteredH;
    look.CenteredV = settings.KaraokeCenteredV;
    look.Stretched = settings.KaraokeStretched;
    return look;
}
