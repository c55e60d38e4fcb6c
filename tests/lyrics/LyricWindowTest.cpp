#include "lyrics/render/LyricRenderer.h"
#include "lyrics/window/frmLyric.h"

#include "core/CoreState.h"
#include "core/Settings.h"
#include "core/neighbours/SharedState.h"
#include "lyrics/PixelCounts.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "support/FakeNeighbours.h"
#include "support/TempAppHome.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

struct WindowFixture : ::testing::Test {
    WindowFixture()
    {
        sharedState() = SharedState{};
        coreState().ServiceFolder = home.appFolder() + "Service";
        QDir().mkpath(coreState().ServiceFolder);
        home.writeFile("ZELVIO.INI", "[OPTIONS]\nKaraokeForeColor=0\nKaraokeRows=3\n");
        settings.KaraokeFont = "DejaVu Sans";
        settings.KaraokeFontSize = 24;
        settings.KaraokeRows = 3;
        settings.KaraokeBackPicture.clear();
        settings.KaraokeBackColor = 0xE0FFFF;
        settings.KaraokeForeColor = 0x800000;
        settings.KaraokePlayColor = 0xFF00FF;
    }
    TempAppHome home;
    Settings settings;
    LyricRenderer renderer{settings};
};

TEST_F(WindowFixture, FontBoundsAndSteps)
{
    struct Case {
        int screen, min, max;
    };
    for (const Case &c : {Case{1024, 16, 44}, Case{800, 14, 32}, Case{799, 10, 22}})
        EXPECT_EQ(frmLyric::fontBounds(c.screen), std::make_pair(c.min, c.max)) << c.screen;

    frmLyric window(settings, renderer);
    window.lMaxSize(1024);
    for (int start : {18, 17}) {
        settings.KaraokeFontSize = start;
        window.cmdCharM->setEnabled(true);
        window.cmdCharM_Click();
        EXPECT_EQ(settings.KaraokeFontSize, start - 2);
        EXPECT_FALSE(window.cmdCharM->isEnabled()) << start;
        EXPECT_TRUE(window.cmdCharP->isEnabled());
    }
    EXPECT_EQ(IniFile(AppFolder::settingsFile()).readInt("OPTIONS", "KaraokeFontSize", 0), 15);
}

TEST_F(WindowFixture, DesktopPresets)
{
    {
        frmLyric window(settings, renderer);
        EXPECT_EQ(window.cmbKarDesk->count(), 0);
        const int before = settings.KaraokeForeColor;
        window.cmbKarDesk_Click(); // nothing to apply
        EXPECT_EQ(settings.KaraokeForeColor, before);
    }
    home.writeFile("Service/Night.KDT", "[OPTIONS]\nKaraokeCenteredH=5\nKaraokeForeColor=128\n"
                                        "KaraokeFont=DejaVu Sans\n");
    frmLyric window(settings, renderer);
    ASSERT_EQ(window.cmbKarDesk->count(), 1);
    window.cmbKarDesk->setCurrentIndex(0);
    window.cmbKarDesk_Click();
    EXPECT_TRUE(settings.KaraokeCenteredH);
    EXPECT_EQ(settings.KaraokeForeColor, 128);
    EXPECT_EQ(settings.KaraokeBackColor, 16777215);
    EXPECT_EQ(settings.KaraokeDesktop, "Night");
    const IniFile ini(AppFolder::settingsFile());
    EXPECT_EQ(ini.readString("OPTIONS", "KaraokeCenteredH", ""), "-1");
    EXPECT_EQ(ini.readString("OPTIONS", "KaraokeForeColor", ""), "128");
    EXPECT_EQ(ini.readString("OPTIONS", "KaraokeDesktop", ""), "Night");
    EXPECT_EQ(ini.readString("OPTIONS", "KaraokeStretched", ""), "0");
    EXPECT_EQ(ini.readString("OPTIONS", "KaraokeBackPicture", "x"), "");
    EXPECT_EQ(ini.readString("OPTIONS", "KaraokeFont", ""), "DejaVu Sans");
    EXPECT_EQ(ini.readString("OPTIONS", "KaraokeBackColor", ""), "16777215");
    EXPECT_EQ(ini.readString("OPTIONS", "KaraokePlayColor", ""), "255");
    EXPECT_EQ(ini.readString("OPTIONS", "KaraokeCenteredV", ""), "-1");
    // The existing line is updated, not doubled.
    EXPECT_EQ(ini.lines().filter("karaokeforecolor", Qt::CaseInsensitive).size(), 1);
}

TEST_F(WindowFixture, MaximisedStateAndCountdownBars)
{
    frmLyric window(settings, renderer);
    window.resize(700, 300);
    const double normal = window.picLyr().FontSize();
    window.applyWindowState(true);
    EXPECT_DOUBLE_EQ(window.picLyr().FontSize(), 2 * normal);
    EXPECT_FALSE(window.picTime1->isHidden());
    EXPECT_FALSE(window.picTime2->isHidden());
    EXPECT_TRUE(window.cmdMinMax->isHidden());
    EXPECT_TRUE(sharedState().lyrics.LyricFullScreen);
    // The maximised layout never shrinks the font.
    window.arrangementFits = [] { return false; };
    window.LayoutLyricPictures();
    EXPECT_EQ(settings.KaraokeFontSize, 24);
    window.arrangementFits = nullptr;
    window.applyWindowState(false);
    EXPECT_DOUBLE_EQ(window.picLyr().FontSize(), normal);
    EXPECT_TRUE(window.picTime1->isHidden());
    EXPECT_FALSE(window.cmdMinMax->isHidden());

    // An arrangement that never fits ends at the smallest size.
    window.lMaxSize(1024);
    window.arrangementFits = [] { return false; };
    window.LayoutLyricPictures();
    EXPECT_EQ(settings.KaraokeFontSize, 16);

    const long blue = 0xFF0000;
    const QRect bar(0, 0, 68, 7);
    window.setHSNextLyr(301);
    EXPECT_EQ(countColour(window.picNextLyr().image(), blue, bar), 10 * 7);
    window.setHSNextLyr(1);
    EXPECT_EQ(countColour(window.picNextLyr().image(), blue, bar), 0);
    window.setHSNextLyr(301);
    window.setHSNextLyr(0);
    EXPECT_EQ(countColour(window.picNextLyr().image(), blue), 0);
}

TEST_F(WindowFixture, RowsChangeRelayoutsAndRelocates)
{
    frmLyric window(settings, renderer);
    int relocations = 0;
    window.relocateLyrics = [&] { ++relocations; };
    const long threeRows = window.picLyr().Height();
    window.HSRows->setValue(4);
    EXPECT_EQ(settings.KaraokeRows, 4);
    EXPECT_EQ(window.lblRows->text(), "4");
    EXPECT_GT(window.picLyr().Height(), threeRows);
    EXPECT_EQ(relocations, 1);
    EXPECT_EQ(IniFile(AppFolder::settingsFile()).readInt("OPTIONS", "KaraokeRows", 0), 4);
}

} // namespace

TEST_F(WindowFixture, DroppedSongsGoToThePlayer)
{
    FakeNeighbours fakes;
    frmLyric window(settings, renderer);
    QMimeData data;
    data.setText(home.appFolder() + "a.mid");
    // A drag over one of its controls goes on to the window.
    const QList<QWidget *> children = window.findChildren<QWidget *>();
    ASSERT_FALSE(children.isEmpty());
    QWidget *picture = children.first();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(picture, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(picture, &drop);
    ASSERT_EQ(fakes.player.drops.size(), 1);
    EXPECT_EQ(fakes.player.drops[0].data, &data);
}
