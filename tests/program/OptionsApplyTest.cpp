#include "ProgramRig.h"

#include "core/neighbours/Neighbours.h"
#include "core/neighbours/OptionsServices.h"
#include "lyrics/LyricsWindowServices.h"
#include "lyrics/window/frmLyric.h"
#include "support/OptionsApply.h"

#include <gtest/gtest.h>

// The costly step the host sees is the relayout of the lyric rows: fonts, picture sizes and
// every row drawn again. Each relayout asks once whether the main window's arrangement fits.
TEST(OptionsApply, ANewKaraokeFontLaysTheLyricRowsOutOnce)
{
    ProgramRig rig;
    rig.writeSettings();
    rig.start({});
    auto *lyrics = dynamic_cast<LyricsWindowServices *>(neighbours().lyrics);
    ASSERT_TRUE(lyrics && lyrics->window());
    frmLyric &window = *lyrics->window();
    int relayouts = 0;
    window.arrangementFits = [&relayouts] {
        ++relayouts;
        return true;
    };

    ASSERT_TRUE(applyOptions([] { neighbours().options->frmOptions_Show(); },
                             [](frmOptions &dialog) { dialog.look.FontName = "DejaVu Serif"; }));

    EXPECT_EQ(window.picLyr().font().family(), "DejaVu Serif");
    EXPECT_EQ(relayouts, 1);
}
