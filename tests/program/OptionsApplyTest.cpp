#include "ProgramRig.h"

#include "core/neighbours/Neighbours.h"
#include "core/neighbours/OptionsServices.h"
#include "lyrics/LyricsWindowServices.h"
#include "lyrics/window/frmLyric.h"
#include "options/frmOptions.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The options dialog as the host opens it on the assembled program: `change` sets its
// controls, then Apply and Cancel.
void applyOptions(const std::function<void(frmOptions &)> &change)
{
    bool applied = false;
    QTimer::singleShot(frmOptions::StartDelayMs + 100, [&] {
        auto *dialog = dynamic_cast<frmOptions *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        change(*dialog);
        dialog->button("cmdApply")->click();
        applied = true;
        dialog->button("cmdCancel")->click();
    });
    neighbours().options->frmOptions_Show();
    ASSERT_TRUE(applied) << "the dialog did not open";
}

} // namespace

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

    applyOptions([](frmOptions &dialog) { dialog.look.FontName = "DejaVu Serif"; });

    EXPECT_EQ(window.picLyr().font().family(), "DejaVu Serif");
    EXPECT_EQ(relayouts, 1);
}
