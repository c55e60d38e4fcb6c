/*
 * Builds the options dialog's working karaoke look from the display settings, taking the
 * background picture from one of two sources.
 */
#include "options/KaraokeLook.h"

#include "core/Settings.h"

KaraokeLook KaraokeLook::fromSettings(const Settings &settings, bool captureBackground,
                                      const QString &savedBackPicture)
{
    KaraokeLook look;
    look.BackColor = settings.display.KaraokeBackColor;
    look.ForeColor = settings.display.KaraokeForeColor;
    look.PlayColor = settings.display.KaraokePlayColor;
    look.FontName = settings.display.KaraokeFont;
    // With the capture background on, the saved picture is used in place of the stored one.
    look.BackPicture = captureBackground ? savedBackPicture : settings.display.KaraokeBackPicture;
    look.DesktopName = settings.display.KaraokeDesktop;
    look.CenteredH = settings.display.KaraokeCenteredH;
    look.CenteredV = settings.display.KaraokeCenteredV;
    look.Stretched = settings.display.KaraokeStretched;
    return look;
}
