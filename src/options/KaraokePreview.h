#pragma once

#include "lyrics/surface/LyricPicture.h"

struct KaraokeLook;

// The karaoke page's preview: three rows ("Zelvio" sung, "Midi" half sung, "Karaoke player"
// not yet sung) in the look's font and colours over its background colour or picture.
class KaraokePreview {
public:
    static constexpr long WidthTwips = 3000;
    static constexpr long HeightTwips = 1500;
    static constexpr double FontPoints = 20;
    static constexpr double FirstRowTwips = 60;

    KaraokePreview();

    // Redraws the preview. A picture that cannot be loaded is dropped from the look.
    void ProvaKaraoke(KaraokeLook &look);
    // The x that centres `text` in `box`: half the room left over, 0 when under 2 twips.
    static long PreviewHelper(const LyricPicture &box, const QString &text);

    LyricPicture picKaraoke;
    LyricPicture picWork; // holds the loaded background picture

private:
    void drawBackground(KaraokeLook &look);
    void centre(const QString &text);
};
