#pragma once

#include "lyrics/KaraokeDesktopFile.h"

#include <QString>

struct Settings;

// The options dialog's working copy of the karaoke look, and the desktop it came from.
struct KaraokeLook : KaraokeDesktopLook {
    QString DesktopName;

    // The look in use. While the live camera background is on, the stored picture names the
    // camera: the look takes the picture the camera replaced, so a save keeps the host's own.
    static KaraokeLook fromSettings(const Settings &settings, bool captureBackground,
                                    const QString &savedBackPicture);
};
