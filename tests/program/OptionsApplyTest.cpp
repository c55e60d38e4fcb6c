#include "ProgramRig.h"

#include "core/neighbours/Neighbours.h"
#include "core/neighbours/OptionsServices.h"
#include "lyrics/LyricsWindowServices.h"
#include "lyrics/window/frmLyric.h"
#include "platform/IniFile.h"
#include "support/OptionsApply.h"

#include <QComboBox>
#include <QTabWidget>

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

// The pages not shown are disabled; the device chosen on its page is saved and opened whichever
// page shows when OK or Apply is pressed. While a song is loaded the list stays as it is.
TEST(OptionsApply, TheOutputDeviceIsSavedAndOpenedFromAnyPageUnlessASongIsLoaded)
{
    struct Case {
        const char *name;
        QStringList buttons;
        bool songLoaded;
    };
    for (const Case &c :
         {Case{"OK", {"cmdOK"}, false}, Case{"Apply", {"cmdApply", "cmdCancel"}, false},
          Case{"OK with a song", {"cmdOK"}, true}}) {
        SCOPED_TRACE(c.name);
        ProgramRig rig(1);
        rig.writeSettings();
        rig.start(c.songLoaded ? QStringList{rig.writeSong("one.kar", 60, 10)} : QStringList{});
        rig.runFor(500);
        ASSERT_TRUE(rig.engine.devices.output(-1).isOpen());

        ASSERT_TRUE(pressOptions([] { neighbours().options->frmOptions_Show(); },
                                 [](frmOptions &dialog) {
                                     dialog.tbsOptions->setCurrentIndex(1);
                                     dialog.OutputDevCombo->setCurrentIndex(1); // device 0
                                     dialog.tbsOptions->setCurrentIndex(0);
                                 },
                                 c.buttons));

        const QString stored =
            IniFile(AppFolder::settingsFile()).readString("LOAD", "MIDIDEVICE", "");
        EXPECT_EQ(stored, c.songLoaded ? "" : "0");
        EXPECT_EQ(rig.engine.devices.output(0).isOpen(), !c.songLoaded);
        EXPECT_EQ(rig.engine.devices.output(-1).isOpen(), c.songLoaded);
    }
}
