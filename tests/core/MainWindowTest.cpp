/*
 * Tests frmMain, the main frame. The checks cover its title from FrameTitle, the menu captions
 * taken from the message catalogue through mainMenuTable, and the drum-kit menu built from
 * Drums.txt by ReadDrumKits. They also cover the size rule run on each resize, with its beeps and
 * child arrangement, drops passed on to the player, and menu items whose calls FakeNeighbours
 * records in fakes.log. useTestCatalogue makes message n read "Tn", so each caption shows its own
 * message number. The FrameSize fixture fixes the window metrics, counts arrangements and
 * maximizing, and shows the frame the way start-up does before each size test.
 */
#include "ZelvioVersion.h"
#include "core/ZelLocalize.h"
#include "core/mainwindow/CapsLockIndicator.h"
#include "core/mainwindow/DrumKits.h"
#include "core/mainwindow/FrameSizeRule.h"
#include "core/mainwindow/MenuTable.h"
#include "core/mainwindow/frmMain.h"
#include "platform/messages/MessageCatalogue.h"
#include "support/FakeBeeper.h"
#include "support/FixedWindowMetrics.h"
#include "support/TempAppHome.h"
#include "support/fakes/FakeNeighbours.h"
#include "support/fakes/FakePlayer.h"

#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A catalogue that answers "T" and the number for every message (except `missing`).
void useTestCatalogue(const TempAppHome &home, int missing = 0)
{
    QByteArray text;
    // Writes every message from 1 to 2099 except `missing`. The default 0 skips none, because the
    // loop starts at 1.
    for (int n = 1; n < 2100; ++n) {
        if (n != missing)
            text += QByteArray::number(n) + "\tT" + QByteArray::number(n) + "\n";
    }
    setMessageCataloguePath(home.writeFile("lang/test.txt", text));
}

// Waits (events running) until `done` holds; false after 5 s.
template <typename Pred> bool eventually(Pred done)
{
    // qWaitFor keeps processing events while it polls, so resizes and timers can complete.
    return QTest::qWaitFor(done, 5000);
}

QString menuText(const frmMain &frame, const MenuEntry &e)
{
    QAction *action = frame.menuItem(QString::fromUtf8(e.array), e.index);
    // An entry that opens a submenu shows its caption as the submenu's title, not as the action's
    // text.
    return action->menu() ? action->menu()->title() : action->text();
}

class MainWindow : public ::testing::Test {
protected:
    void TearDown() override { setMessageCataloguePath(QString()); }

    TempAppHome home;
    FakeNeighbours fakes;
};

} // namespace

TEST(FrameTitle, VersionFollowsTheTextOfMessage546WithTwoDigitMinor)
{
    // The minor number is padded to two digits (5 becomes "05") and the patch is not. The message
    // text goes directly before the number, so the placeholder "!!?!!" sits right against 1.16.0.
    EXPECT_EQ(FrameTitle("Zelvio", "ver. ", 1, 16, 0), "Zelvio ver. 1.16.0");
    EXPECT_EQ(FrameTitle("Zelvio", "ver. ", 1, 5, 0), "Zelvio ver. 1.05.0");
    EXPECT_EQ(FrameTitle("Zelvio", "!!?!!", 1, 16, 0), "Zelvio !!?!!1.16.0");
}

TEST_F(MainWindow, TitleCarriesMessage546OrThePlaceholder)
{
    const QString version =
        FrameTitle("Zelvio", "", ZELVIO_VERSION_MAJOR, ZELVIO_VERSION_MINOR, ZELVIO_VERSION_PATCH)
            .mid(7);
    setMessageCataloguePath(home.writeFile("lang/a.txt", "546\tver. \n"));
    frmMain withText;
    withText.MDIForm_Load();
    EXPECT_EQ(withText.windowTitle(), "Zelvio ver. " + version);

    // This catalogue lacks message 546, so the title falls back to the placeholder.
    setMessageCataloguePath(home.writeFile("lang/b.txt", "1\teng\n"));
    frmMain without;
    without.MDIForm_Load();
    EXPECT_EQ(without.windowTitle(), "Zelvio !!?!!" + version);
}

TEST_F(MainWindow, EveryNumberedItemShowsItsMessage)
{
    useTestCatalogue(home);
    frmMain frame;
    frame.capsLock().setSource([] { return true; }); // Caps Lock on: panel 4 shows its label
    frame.MDIForm_Load();
    for (const MenuEntry &e : mainMenuTable()) {
        if (e.message != 0)
            EXPECT_EQ(menuText(frame, e), QStringLiteral("T%1").arg(e.message)) << e.array;
    }
    // Items checked one by one here are not taken from mainMenuTable.
    EXPECT_EQ(frame.menuItem("mnuI008015", 9)->text(), "T394");
    EXPECT_EQ(frame.menuItem("mnuI120127", 127)->text(), "T526");
    EXPECT_EQ(frame.menuNamed("P120127")->title(), "T518");
    EXPECT_EQ(frame.panelText(4), "T320");
}

TEST_F(MainWindow, EnglishCatalogueHasEveryMessageOfTheFrameAndStartUp)
{
    InitLanguages();
    useLanguageCatalogue(0);
    // Messages 1, 320, 546, 567, 568 and 573 are checked along with every message in the table;
    // ZelMess must return a positive count for each one in the real English catalogue.
    QList<int> numbers = {1, 320, 546, 567, 568, 573};
    for (const MenuEntry &e : mainMenuTable()) {
        if (e.message != 0)
            numbers << e.message;
    }
    for (int n : numbers) {
        QString text;
        EXPECT_GT(ZelMess(n, text), 0) << n;
    }
}

TEST_F(MainWindow, UnnumberedCaptionsStayAndDatabaseItemsStartDisabled)
{
    useTestCatalogue(home);
    frmMain frame;
    frame.MDIForm_Load();
    // Captions with no message number keep their built-in text even under the test catalogue.
    EXPECT_EQ(frame.menuNamed("Help")->title(), "&?");
    EXPECT_EQ(frame.menuItem("mnuOptions", 40)->text(), "&Language...");
    EXPECT_EQ(frame.menuItem("mnuplayer", 82)->text(), "&Demo");
    EXPECT_EQ(frame.menuItem("mnuplayer", 84)->text(), "Demo (Full &Video)");
    EXPECT_EQ(frame.menuNamed("PopData")->title(), "PopDataGrid");

    // These database items start disabled, while 4, 6 and 40 start enabled.
    for (int index : {8, 10, 11, 12, 14, 15, 18})
        EXPECT_FALSE(frame.menuItem("mnuDataBase", index)->isEnabled()) << index;
    for (int index : {4, 6, 40})
        EXPECT_TRUE(frame.menuItem("mnuDataBase", index)->isEnabled()) << index;

    QStringList bar;
    // Only visible entries are listed, in bar order: four captions from the catalogue, then Help
    // last.
    for (QAction *action : frame.menuBar()->actions()) {
        if (action->isVisible())
            bar << action->text();
    }
    EXPECT_EQ(bar, QStringList({"T321", "T325", "T332", "T341", "&?"}));
}

TEST_F(MainWindow, DrumsFileRenamesAndAddsKitsWithin0To127)
{
    useTestCatalogue(home);
    // A line's first three characters give the kit number and the rest, with its leading space,
    // gives the name. That is why "Jazz Brushes" renames kit 0 to "z Brushes". "200 Big" is
    // outside 0 to 127 and adds no item. Lines that are blank or hold only spaces are skipped. Kit
    // 10 has no item yet, so "010 Rock" adds one.
    home.writeFile("Drums.txt", "025 Analog Custom\n\n010 Rock\n   \nJazz Brushes\n200 Big\n");
    frmMain frame;
    QList<int> clicked;
    frame.setMenuHandler("mnuIDrum", [&](int index) { clicked << index; });
    frame.MDIForm_Load();

    EXPECT_EQ(frame.menuItem("mnuIDrum", 25)->text(), " Analog Custom");
    EXPECT_EQ(frame.menuItem("mnuIDrum", 0)->text(), "z Brushes");
    // Kit 8 is not named in the file, so it keeps its catalogue text.
    EXPECT_EQ(frame.menuItem("mnuIDrum", 8)->text(), "T533");
    EXPECT_EQ(frame.menuItem("mnuIDrum", 200), nullptr);

    QAction *rock = frame.menuItem("mnuIDrum", 10);
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->text(), " Rock");
    EXPECT_TRUE(rock->isVisible());
    EXPECT_TRUE(rock->isEnabled());
    // The added kit goes after the existing kits and reports its own index, 10, to the menu
    // handler.
    EXPECT_EQ(frame.menuNamed("PDrum")->actions().last(), rock) << "after the existing kits";
    rock->trigger();
    EXPECT_EQ(clicked, QList<int>({10}));

    // DrumNames keeps every non-blank line as written, including the out-of-range one.
    EXPECT_EQ(coreState().DrumNames,
              QStringList({"025 Analog Custom", "010 Rock", "Jazz Brushes", "200 Big"}));
}

TEST(DrumKits, BlankLinesLeaveNoEntryAndAnEmptyFileOneEmptyEntry)
{
    TempAppHome home;
    const DrumKitList three =
        ReadDrumKits(home.writeFile("a.txt", "\n001 A\n\n  \n002 B\n\n003 C"));
    EXPECT_EQ(three.DrumNames, QStringList({"001 A", "002 B", "003 C"}));
    EXPECT_EQ(three.kits.size(), 3);

    // An empty file, a file of only whitespace and a missing path each give one empty name and no
    // kits.
    for (const QString &path : {home.writeFile("empty.txt", ""),
                                home.writeFile("blank.txt", " \n\n  \n"), home.root() + "/none"}) {
        const DrumKitList none = ReadDrumKits(path);
        EXPECT_EQ(none.DrumNames, QStringList({""}));
        EXPECT_TRUE(none.kits.isEmpty());
    }
    // The sign is kept and inner spaces are ignored, so "1 2" reads as 12.
    EXPECT_EQ(ValueOfText("-05"), -5);
    EXPECT_EQ(ValueOfText("1 2"), 12);
}

TEST_F(MainWindow, MissingDrumsFileKeepsTheKitsOfTheCatalogue)
{
    useTestCatalogue(home);
    frmMain frame;
    frame.MDIForm_Load();
    EXPECT_EQ(coreState().DrumNames, QStringList({""}));
    // Without Drums.txt, DrumNames is a single empty name, the popup keeps 4 + 15 actions, and kit
    // 127 keeps its catalogue text.
    EXPECT_EQ(frame.menuNamed("PDrum")->actions().size(), 4 + 15);
    EXPECT_EQ(frame.menuItem("mnuIDrum", 127)->text(), "T545");
}

namespace {

// A shown frame with fixed metrics and a counting arrangement, shown as start-up shows it.
class FrameSize : public MainWindow {
protected:
    void SetUp() override
    {
        frame.setMetricsSource([] { return fixedWindowMetrics(); });
        frame.setArrangeFunction([this] {
            ++arranged;
            return arrangeResult;
        });
        frame.installEventFilter(&stateChanges);
        // The first show runs with BookingFromCommandLine set, so it neither beeps nor arranges.
        // The flag and both counters are reset once the window is exposed, so each test counts
        // only its own effects.
        coreState().BookingFromCommandLine = true;
        frame.resize(800, 600);
        frame.show();
        coreState().BookingFromCommandLine = false;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        beeper.count = 0;
        arranged = 0;
    }

    // Counts the frame's changes to the maximized state.
    struct StateChanges : QObject {
        int maximized = 0;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            // Only changes that leave the frame maximized are counted.
            if (e->type() == QEvent::WindowStateChange && static_cast<QWidget *>(o)->isMaximized())
                ++maximized;
            // Returning false lets the event still reach the frame.
            return false;
        }
    } stateChanges;

    FakeBeeper beeper;
    frmMain frame;
    int arranged = 0;
    bool arrangeResult = false;
};

} // namespace

TEST_F(FrameSize, TooSmallFrameGrowsHeightThenWidthWithTwoBeeps)
{
    frame.resize(333, 333);
    // 333×333 is below the minimum. The height grows first and then the width, with one beep each,
    // to a 490×420 frame. Under the fixed metrics the frame's units are 15 per pixel: 420 px is
    // 6300 and 490 px is 7350.
    EXPECT_TRUE(eventually([&] { return frame.frameGeometry().size() == QSize(490, 420); }));
    // The short wait gives any late beep time to be counted.
    QTest::qWait(50);
    EXPECT_EQ(beeper.count, 2);
    EXPECT_EQ(frame.frameHeight(), 6300);
    EXPECT_EQ(frame.frameWidth(), 7350);
}

TEST_F(FrameSize, NoBeepsAndNoArrangingWhileBookingFromTheCommandLine)
{
    coreState().BookingFromCommandLine = true;
    frame.resize(333, 333);
    EXPECT_TRUE(eventually([&] { return frame.frameGeometry().size() == QSize(490, 420); }));
    // 10500×7500 units at 15 per pixel is 700×500 px.
    frame.setFrameSize(10500, 7500);
    EXPECT_TRUE(eventually([&] { return frame.frameGeometry().size() == QSize(700, 500); }));
    QTest::qWait(50);
    EXPECT_EQ(beeper.count, 0);
    EXPECT_EQ(arranged, 0);
    EXPECT_EQ(coreState().metrics, fixedWindowMetrics()) << "metrics are still noted";
}

TEST_F(FrameSize, TheSmallestSizeIsAcceptedAndStoresTheMetrics)
{
    // Metrics are reset first, so the check shows that this resize stores them. The minimum size
    // itself arranges once and gives no beep.
    coreState().metrics = WindowMetrics();
    frame.setFrameSize(7350, 6300);
    EXPECT_TRUE(eventually([&] { return arranged == 1; }));
    EXPECT_EQ(beeper.count, 0);
    EXPECT_EQ(coreState().metrics, fixedWindowMetrics());
    EXPECT_EQ(frame.frameGeometry().size(), QSize(490, 420));
}

TEST_F(FrameSize, MinimizedFrameDoesNothing)
{
    frame.showMinimized();
    ASSERT_TRUE(eventually([&] { return frame.isMinimized(); }));
    coreState().metrics = WindowMetrics();
    arranged = 0;
    // Called directly while minimized, the resize handler must leave beeps, arranging and metrics
    // untouched.
    frame.MDIForm_Resize();
    EXPECT_EQ(beeper.count, 0);
    EXPECT_EQ(arranged, 0);
    EXPECT_EQ(coreState().metrics, WindowMetrics());
}

TEST_F(FrameSize, ChildrenThatDoNotFitMaximizeTheFrameOnce)
{
    // The arrangement now reports that the children do not fit, which makes the frame maximize. It
    // does so only once, even though the arrangement runs again afterwards.
    arrangeResult = true;
    frame.resize(600, 440);
    EXPECT_TRUE(eventually([&] { return frame.isMaximized(); }));
    // Before, right after, and in the maximized frame's own resize.
    EXPECT_TRUE(eventually([&] { return arranged >= 3; }));
    QTest::qWait(50);
    EXPECT_EQ(stateChanges.maximized, 1);

    const int before = arranged;
    frame.MDIForm_Resize();
    // Once maximized, a further resize still arranges but never maximizes again.
    EXPECT_EQ(arranged, before + 1);
    EXPECT_EQ(stateChanges.maximized, 1) << "no more once maximized";
}

TEST_F(MainWindow, DropOnTheFrameReachesThePlayerWithTheSameArguments)
{
    frmMain frame;
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/s/a.kar")});
    // A left-button drag with Shift, dropped at 10,20 px.
    QDragEnterEvent enter(QPoint(10, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(&frame, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(&frame, &drop);
    ASSERT_EQ(fakes.player.drops.size(), 1);
    const FakePlayer::Drop &d = fakes.player.drops[0];
    // The player receives the same mime object. The left button arrives as 1 and Shift as 1, and
    // the position is converted to frame units at 15 per pixel: 10,20 px becomes 150,300.
    EXPECT_EQ(d.data, &mime);
    EXPECT_EQ(d.effect, int(Qt::CopyAction));
    EXPECT_EQ(d.button, 1);
    EXPECT_EQ(d.shift, 1);
    EXPECT_EQ(d.x, 150);
    EXPECT_EQ(d.y, 300);
}

TEST_F(MainWindow, DatabaseUtilitiesStopThePlayerAndOpenTheirWindow)
{
    frmMain frame;
    struct Case {
        int index;
        QStringList calls;
    };
    // Items 10, 20 and 30 stop the player before opening their window; item 40 does nothing.
    const Case cases[] = {
        {10, {"cmdStop_Click", "frmUtilities"}},
        {20, {"cmdStop_Click", "frmUtilities"}},
        {30, {"cmdStop_Click", "frmMidiUtil"}},
    };
    for (const Case &c : cases) {
        fakes.log.calls.clear();
        frame.menuItem("mnuUtilityDB", c.index)->trigger();
        EXPECT_EQ(fakes.log.calls, c.calls) << c.index;
    }
    fakes.log.calls.clear();
    frame.mnuUtilityDB_Click(40);
    EXPECT_TRUE(fakes.log.calls.isEmpty());
}

TEST_F(MainWindow, QuickSelectFromTheSongPopupItemAndCtrlS)
{
    frmMain frame;
    // Item 6 of the song popup runs QuickSelect, and item 7 logs nothing.
    frame.menuItem("mnupData", 6)->trigger();
    EXPECT_EQ(fakes.log.calls, QStringList({"QuickSelect"}));

    fakes.log.calls.clear();
    frame.mnupData_Click(6); // as the library window's Ctrl+S calls it
    EXPECT_EQ(fakes.log.calls, QStringList({"QuickSelect"}));

    fakes.log.calls.clear();
    frame.mnupData_Click(7);
    EXPECT_TRUE(fakes.log.calls.isEmpty());

    // The item's key works while the popup is closed.
    frame.show();
    // The frame must be the active window for the Ctrl+S key click to reach its shortcut.
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    fakes.log.calls.clear(); // showing the frame lays out the library
    QTest::keyClick(&frame, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(fakes.log.calls, QStringList({"QuickSelect"}));
}
