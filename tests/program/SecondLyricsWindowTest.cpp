// Where the second lyrics window opens the first time, with no place stored: clear of the
// main window's menus on a single screen, filling the other screen where there are two.

#include "ProgramRig.h"
#include "ScreenRun.h"

#include "core/mainwindow/frmMain.h"
#include "core/neighbours/Neighbours.h"
#include "lyrics/LyricsWindowServices.h"
#include "lyrics/window/Video2Loader.h"
#include "lyrics/window/frmLyric.h"
#include "lyrics/window/frmVideo2.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// The host's click on the lyrics window's second-window button; the window it opened.
frmVideo2 *openSecondWindow(ProgramRig &rig)
{
    auto *lyrics = dynamic_cast<LyricsWindowServices *>(neighbours().lyrics);
    EXPECT_TRUE(lyrics && lyrics->window());
    lyrics->window()->cmdVideo2->click();
    rig.runFor(100);
    auto *loader = dynamic_cast<Video2Loader *>(lyrics->window()->frmVideo2);
    return loader ? loader->window() : nullptr;
}

} // namespace

TEST(SecondLyricsWindow, AloneOnItsScreenItOpensInTheMiddleClearOfTheMenus)
{
    ProgramRig rig;
    rig.writeSettings();
    rig.start({});
    rig.runFor(100);
    frmVideo2 *second = openSecondWindow(rig);
    ASSERT_TRUE(second);
    const QMenuBar *menus = rig.program->mainWindow()->menuBar();
    const QRect menuBar(menus->mapToGlobal(QPoint(0, 0)), menus->size());
    const QRect placed = second->frameGeometry();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_FALSE(second->isMaximized());
    EXPECT_FALSE(placed.intersects(menuBar)) << "the main window's menus stay free";
    EXPECT_TRUE(area.contains(placed));
    EXPECT_GE(placed.width(), area.width() / 2);
}

TEST(SecondLyricsWindow, WithASecondScreenItFillsThatScreen)
{
    ScreenRun::expectPassing({"1280x1024", "1920x1080"}, "OnTwoScreens", 1);
}

TEST(OnTwoScreens, TheSecondLyricsWindowFillsTheOtherScreen)
{
    if (ScreenRun::screens().isEmpty())
        GTEST_SKIP() << "runs inside SecondLyricsWindow, on two screens";
    const QList<QScreen *> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    ProgramRig rig;
    rig.writeSettings();
    rig.start({});
    rig.runFor(100);
    ASSERT_EQ(rig.program->mainWindow()->screen(), screens[0]);
    frmVideo2 *second = openSecondWindow(rig);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->screen(), screens[1]);
    EXPECT_TRUE(second->isMaximized());
    EXPECT_TRUE(screens[1]->geometry().contains(second->frameGeometry()));
    EXPECT_GT(second->height(), screens[1]->geometry().height() / 2);
}
