/*
 * Tests the karaoke second window, which covers reading its stored place from the [KaraokeWindow]
 * section of the settings file, choosing a first place, the drag dead band, and the frmVideo2
 * window that Video2Loader opens. Video2Fixture installs a RecordingFrame as the main frame,
 * points the service folder into a temporary app home, and builds the renderer, the main lyrics
 * form and the loader from one Settings object. Each test writes the INI section before open(). It
 * then drives the window with mouse, key and drop events that are sent synchronously, and reads
 * the written keys back through stored(). Places are kept in twips, 15 to a pixel.
 */
#include "lyrics/render/LyricRenderer.h"
#include "lyrics/window/KaraokeWindowPosition.h"
#include "lyrics/window/PictureView.h"
#include "lyrics/window/Video2Loader.h"
#include "lyrics/window/frmLyric.h"
#include "lyrics/window/frmVideo2.h"

#include "core/CoreState.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "lyrics/PixelCounts.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "support/TempAppHome.h"
#include "support/fakes/FakeNeighbours.h"
#include "support/fakes/FakePlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <climits>

#include <gtest/gtest.h>

namespace {

// 800 pixels at 15 twips each gives 12000 twips. This is passed to read() as the default width and
// is the width a too-wide window is narrowed to.
constexpr int ScreenTwips = 800 * 15; // the offscreen screen

// Records the main window's menu commands and its status panel.
class RecordingFrame : public MainFrame {
public:
    // Fixed answers, so that whatever the window asks of the main frame is the same on every run.
    double frameWidth() const override { return 12000; }
    double frameHeight() const override { return 9000; }
    WindowState frameState() const override { return WindowState::Normal; }
    double statusBarHeight() const override { return 0; }
    QString panelText(int) const override { return {}; }
    // Each notice is kept as "panel:text", so a test can check both which panel was written and
    // what it said.
    void setPanelText(int panel, const QString &text) override
    {
        panels << QString::number(panel) + ":" + text;
    }
    QMdiArea *mdiArea() override { return nullptr; }
    // Menu commands are logged as call strings that KeysAndDrops compares against its expected
    // frame call.
    void mnupData_Click(int index) override { calls << QString("mnupData_Click(%1)").arg(index); }
    void mnuplayer_Click(int index) override { calls << QString("mnuplayer_Click(%1)").arg(index); }
    QStringList calls;
    QStringList panels;
};

struct Video2Fixture : ::testing::Test {
    Video2Fixture()
    {
        // Window code that reaches neighbours().frame lands on the recorder. The destructor clears
        // the pointer again, because the recorder is a member and dies with the fixture.
        neighbours().frame = &frame;
        coreState().ServiceFolder = home.appFolder() + "Service";
        settings.display.KaraokeFont = "DejaVu Sans";
        // A base size of 20 is what the maximised window doubles to 40 and what the restored
        // window returns to.
        settings.display.KaraokeFontSize = 20;
        settings.display.KaraokeRows = 2;
        settings.display.KaraokeBackColor = 0xFFFFFF;
        settings.display.KaraokeForeColor = 0x000000;
        settings.display.KaraokePlayColor = 0x0000FF;
    }
    ~Video2Fixture() override { neighbours().frame = nullptr; }

    // Replaces the whole settings file, so no key from an earlier case survives into the next one.
    void writeSection(const QByteArray &keys)
    {
        home.writeFile("ZELVIO.INI", "[KaraokeWindow]\n" + keys);
    }
    frmVideo2 *open()
    {
        // Show() creates and shows the window; window() may still be null, which is why callers
        // assert on it.
        loader.Show();
        return loader.window();
    }
    qint64 stored(const char *key) const
    {
        // Returns -1 when the key is absent, so a missing write shows up as a mismatch rather than
        // as 0.
        return IniFile(AppFolder::settingsFile()).readInt("KaraokeWindow", key, -1);
    }
    void mouse(QWidget *view, QEvent::Type type, QPoint at)
    {
        // A release reports no buttons held, while a press or move reports the left button held,
        // as a real drag would. sendEvent delivers the event at once, so the window has reacted
        // before the next check.
        QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    }

    // Members are built in this order: renderer needs settings.display, main needs the renderer,
    // and loader needs both. Reordering them would hand a constructor an object that is not built
    // yet.
    FakeNeighbours fakes;
    RecordingFrame frame;
    TempAppHome home;
    Settings settings;
    LyricRenderer renderer{settings.display};
    frmLyric main{settings.display, renderer};
    Video2Loader loader{settings.display, renderer, main};
};

TEST(KaraokeWindowPosition, ReadsTheStoredPlaceWithItsDefaults)
{
    struct Case {
        QByteArray ini;
        KaraokeWindowPlace place;
    };
    // Missing keys give X 0, Y 0, the screen width and State 0. A stored W of 1000 comes back as
    // 1500, while 40000 comes back unchanged.
    const Case cases[] = {
        {"", {0, 0, ScreenTwips, 0}},
        {"[KaraokeWindow]\nW=1000\n", {0, 0, 1500, 0}},
        {"[KaraokeWindow]\nX=1500\nY=300\nW=6000\nState=0\n", {1500, 300, 6000, 0}},
        {"[KaraokeWindow]\nState=2\n", {0, 0, ScreenTwips, 2}},
        {"[KaraokeWindow]\nW=40000\n", {0, 0, 40000, 0}}, // beyond 16 bits: read whole
        // Beyond 32 bits: the Long's nearest end, not the low bits (100, 1000, 2).
        {"[KaraokeWindow]\nX=-4294967196\nW=4294968296\nState=4294967298\n",
         {INT_MIN, 0, INT_MAX, INT_MAX}},
    };
    for (const Case &c : cases) {
        // Each case gets its own temporary home, so the settings file read belongs to that case
        // alone.
        TempAppHome home;
        home.writeFile("ZELVIO.INI", c.ini);
        const KaraokeWindowPlace p =
            KaraokeWindowPosition(AppFolder::settingsFile()).read(ScreenTwips);
        // Comparing the four fields as lists makes a failure print all of them together with the
        // INI text.
        EXPECT_EQ(QList<qint32>({p.X, p.Y, p.W, p.State}),
                  QList<qint32>({c.place.X, c.place.Y, c.place.W, c.place.State}))
            << c.ini.toStdString();
    }
    // A width over the screen is narrowed to the screen width; a width equal to it needs no
    // narrowing and gives nullopt.
    EXPECT_EQ(KaraokeWindowPosition::narrowed(40000, ScreenTwips), ScreenTwips);
    EXPECT_EQ(KaraokeWindowPosition::narrowed(ScreenTwips, ScreenTwips), std::nullopt);
}

// With no place stored the window opens maximised on a screen beside the main window's;
// alone, in the middle of the work area, two thirds of its width.
TEST(KaraokeWindowPosition, FirstPlaceIsTheOtherScreenOrTheMiddleOfTheOwn)
{
    const QRect own(0, 30, 1200, 900);
    // A second screen at x 1200 px becomes X 18000 twips and W 1920*15 = 28800, maximised (State
    // 2).
    KaraokeWindowPlace p = KaraokeWindowPosition::firstPlace(own, QRect(1200, 0, 1920, 1080), 80);
    EXPECT_EQ(QList<qint32>({p.X, p.Y, p.W, p.State}), QList<qint32>({18000, 0, 28800, 2}));
    // Without a second screen: W is 800 px, two thirds of 1200; X is (1200 - 800) / 2 = 200 px; Y
    // is 30 + (900 - 80) / 2 = 440 px. All three are multiplied by 15.
    p = KaraokeWindowPosition::firstPlace(own, std::nullopt, 80);
    EXPECT_EQ(QList<qint32>({p.X, p.Y, p.W, p.State}),
              QList<qint32>({200 * 15, (30 + 410) * 15, 800 * 15, 0}));

    // An empty file has no place, while a section holding only State=0 already counts as one.
    for (const QByteArray &ini : {QByteArray(), QByteArray("[KaraokeWindow]\nState=0\n")}) {
        TempAppHome home;
        home.writeFile("ZELVIO.INI", ini);
        EXPECT_EQ(KaraokeWindowPosition(AppFolder::settingsFile()).hasPlace(), !ini.isEmpty());
    }
}

TEST(WindowDrag, DeadBandAndTheNextStepFromTheLastEvent)
{
    WindowDrag drag;
    // Twips throughout: a dead band check of 45 twips is 3 pixels.
    EXPECT_FALSE(drag.move(100, 100, 0)); // no button down
    drag.press(0, 0);
    EXPECT_FALSE(drag.move(45, 0, WindowDrag::LyricsDeadBand));  // 3 px: a shake
    EXPECT_FALSE(drag.move(90, 45, WindowDrag::LyricsDeadBand)); // measured from 45, not 0
    // The reference point follows every move, even a rejected one. So this step is 165 - 90 = 75,
    // which passes the dead band and is reported as the move.
    const auto jump = drag.move(165, 45, WindowDrag::LyricsDeadBand);
    ASSERT_TRUE(jump);
    EXPECT_EQ(jump->dx, 75);
    EXPECT_EQ(jump->dy, 0);
    // The word-box dead band lets a single 15-twip (one-pixel) step through.
    const auto small = drag.move(180, 45, WindowDrag::WordBoxDeadBand);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->dx, 15);
    drag.release();
    // After release, no move is reported, however large.
    EXPECT_FALSE(drag.move(600, 600, 0));
}

TEST_F(Video2Fixture, OpensWhereItStoodWithoutWritingThePlace)
{
    struct Case {
        QByteArray keys;
        int x, y, widthTwips;
        bool maximised;
    };
    // The maximised case skips the position checks; the 40000 width comes back narrowed to the
    // 12000-twip screen.
    const Case cases[] = {
        {"W=1000\n", 0, 0, 1500, false},
        {"X=1500\nY=300\nW=6000\nState=0\n", 1500, 300, 6000, false},
        {"State=2\n", -1, -1, -1, true},
        {"W=40000\n", 0, 0, 12000, false}, // narrowed to the screen
    };
    for (const Case &c : cases) {
        writeSection(c.keys);
        // Takes a snapshot of the file before opening, to prove that loading the place writes
        // nothing back.
        QFile file(AppFolder::settingsFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray contents = file.readAll();
        file.close();
        frmVideo2 *window = open();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->isMaximized(), c.maximised) << c.keys.toStdString();
        if (!c.maximised) {
            // Stored twips divided by 15 give the pixel position.
            EXPECT_EQ(window->pos(), QPoint(c.x / 15, c.y / 15)) << c.keys.toStdString();
            EXPECT_EQ(window->Width(), c.widthTwips) << c.keys.toStdString();
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), contents) << "written while loading: " << c.keys.toStdString();
        file.close();
        // Unload defers the deletion, so the window is only gone once deferred deletes are
        // processed.
        QPointer<frmVideo2> gone = window;
        loader.Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(gone.isNull());
    }
}

TEST_F(Video2Fixture, MaximisingWritesTheStateAndRestoringThePlace)
{
    writeSection("X=1500\nY=300\nW=6000\nState=0\n");
    frmVideo2 *window = open();
    window->setWindowState(Qt::WindowMaximized);
    EXPECT_EQ(stored("State"), 2);
    // Maximising writes only the state; X and W keep their stored values.
    EXPECT_EQ(stored("X"), 1500);
    EXPECT_EQ(stored("W"), 6000);
    EXPECT_EQ(window->picLyr().FontSize(), 40); // doubled
    EXPECT_TRUE(window->lyrView()->toolTip().isEmpty());

    // X is changed behind the window's back, so the check that follows proves the restore writes
    // the window's own position.
    IniFile(AppFolder::settingsFile()).writeInt("KaraokeWindow", "X", 7);
    window->setWindowState(Qt::WindowNoState);
    EXPECT_EQ(stored("State"), 0);
    EXPECT_EQ(stored("X"), window->pos().x() * 15);
    EXPECT_EQ(stored("Y"), window->pos().y() * 15);
    EXPECT_EQ(stored("W"), window->Width());
    EXPECT_EQ(window->picLyr().FontSize(), 20);
    EXPECT_EQ(window->picSysex().FontSize(), 20);
    EXPECT_EQ(window->lyrView()->toolTip(), GetMessageText(734));

    // 900 px is wider than the 800-px screen, so the width is held at 800.
    window->resize(900, window->height()); // wider than the screen
    EXPECT_EQ(window->width(), 800);
}

TEST_F(Video2Fixture, DragMovesTheWindowPastTheDeadBand)
{
    frmVideo2 *window = open();
    window->move(100, 100);
    QWidget *lyr = window->lyrView();
    mouse(lyr, QEvent::MouseButtonPress, {10, 10});
    // A 3-pixel move is within the lyrics dead band, so the window stays put.
    mouse(lyr, QEvent::MouseMove, {13, 10}); // 45 twips
    EXPECT_EQ(window->pos(), QPoint(100, 100));
    // From 13 to 18 is 5 px (75 twips), so the window moves 5 px and the new place is written at
    // once.
    mouse(lyr, QEvent::MouseMove, {18, 10}); // 75 twips from the last event
    EXPECT_EQ(window->pos(), QPoint(105, 100));
    EXPECT_EQ(stored("X"), 105 * 15);
    EXPECT_EQ(stored("Y"), 100 * 15);
    mouse(lyr, QEvent::MouseButtonRelease, {18, 10});
    // Moves after release are ignored.
    mouse(lyr, QEvent::MouseMove, {60, 60});
    EXPECT_EQ(window->pos(), QPoint(105, 100));

    renderer.WordBoxShown = true;
    // Relayout after turning the word box on, so the sysex view takes part in dragging with the
    // smaller word-box dead band: one pixel moves the window one pixel.
    window->RelayoutLyricPictures();
    QWidget *sysex = window->sysexView();
    mouse(sysex, QEvent::MouseButtonPress, {10, 10});
    mouse(sysex, QEvent::MouseMove, {11, 10}); // 15 twips
    EXPECT_EQ(window->pos(), QPoint(106, 100));
}

TEST_F(Video2Fixture, UnwritableSettingsShowOneNoticePerDrag)
{
    frmVideo2 *window = open();
    // A folder standing where the settings file belongs makes every write of the place fail.
    QDir().mkpath(AppFolder::settingsFile()); // a folder in the file's place
    window->move(100, 100);
    frame.panels.clear();
    QWidget *lyr = window->lyrView();
    mouse(lyr, QEvent::MouseButtonPress, {10, 10});
    // Two moves mean two failed writes, yet only one panel notice is allowed, and it goes to panel
    // 1 and names the settings file.
    mouse(lyr, QEvent::MouseMove, {20, 10});
    mouse(lyr, QEvent::MouseMove, {30, 10});
    EXPECT_EQ(window->pos(), QPoint(120, 100));
    ASSERT_EQ(frame.panels.size(), 1);
    EXPECT_TRUE(frame.panels[0].startsWith("1:"));
    EXPECT_TRUE(frame.panels[0].endsWith(AppFolder::settingsFile()));
}

TEST_F(Video2Fixture, DoubleClickTogglesAndTheCountdownBarIsDrawn)
{
    // The saved size of 16 is put back into the settings before maximising doubles it, giving 32
    // rather than 40.
    main.SavedFontSize = 16;
    frmVideo2 *window = open();
    QTest::mouseDClick(window->lyrView(), Qt::LeftButton);
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(settings.display.KaraokeFontSize, 16); // the saved size comes back first
    EXPECT_EQ(window->picLyr().FontSize(), 32);
    renderer.WordBoxShown = true;
    window->setWindowState(Qt::WindowNoState);
    // With the word box shown, a double click on the sysex view also maximises the window.
    QTest::mouseDClick(window->sysexView(), Qt::LeftButton);
    EXPECT_TRUE(window->isMaximized());

    window->setHSNextLyr(301); // 150 twips: 10 pixels
    const QImage bar = window->picNextLyr().image();
    // Ten pixels fill columns 0 through 9, so the last column in the top seven rows holding that
    // colour is 9.
    EXPECT_EQ(rightmostColour(bar, 0xFF0000, QRect(0, 0, bar.width(), 7)), 9);
}

TEST_F(Video2Fixture, KeysAndDrops)
{
    frmVideo2 *window = open();
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool database;
        QString frameCall;
        QString serviceCall;
    };
    // Ctrl+S and Ctrl+K act only when a database name is set; Ctrl+F5 and Escape on a window that
    // is not maximised do nothing.
    const Case cases[] = {
        {Qt::Key_F5, Qt::NoModifier, false, "mnuplayer_Click(2)", {}},
        {Qt::Key_F5, Qt::ShiftModifier, false, "mnuplayer_Click(3)", {}},
        {Qt::Key_F5, Qt::ControlModifier, false, {}, {}},
        {Qt::Key_F2, Qt::NoModifier, false, {}, "ShowSongList"},
        {Qt::Key_S, Qt::ControlModifier, true, "mnupData_Click(6)", {}},
        {Qt::Key_K, Qt::ControlModifier, true, {}, "SelectQueryByKey(K)"},
        {Qt::Key_S, Qt::ControlModifier, false, {}, {}},
        {Qt::Key_K, Qt::ControlModifier, false, {}, {}},
        {Qt::Key_Escape, Qt::NoModifier, false, {}, {}},
    };
    for (const Case &c : cases) {
        frame.calls.clear();
        fakes.log.calls.clear();
        sharedState().library.DatabaseName = c.database ? "songs.zdb" : "";
        QTest::keyClick(window, Qt::Key(c.key), c.modifiers);
        EXPECT_EQ(frame.calls.join(","), c.frameCall) << c.key;
        const QStringList wanted =
            c.serviceCall.isEmpty() ? QStringList() : QStringList{c.serviceCall};
        // Only the service calls these keys may cause are compared, because the fake's log can
        // hold other calls too.
        EXPECT_EQ(fakes.log.calls.filter(
                      QRegularExpression("^(ShowSongList|SelectQuery|ExecuteShortcut)")),
                  wanted)
            << c.key;
    }
    window->setWindowState(Qt::WindowMaximized);
    // Escape on a maximised window restores it.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isMaximized());

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/songs/a.kar")});
    // Drag-enter comes before the drop, as it would in a real drag. The fake player must get
    // exactly one drop carrying this same mime object.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->sysexView(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->sysexView(), &drop);
    ASSERT_EQ(fakes.player.drops.size(), 1);
    EXPECT_EQ(fakes.player.drops[0].data, &data);
}

TEST_F(Video2Fixture, TheRunningRowsMoveToTheWindowAndBack)
{
    main.resize(700, 300);
    // The main form has to know the loader before cmdVideo2_Click can move the rows into the
    // second window.
    main.frmVideo2 = &loader;
    main.LayoutLyricPictures();
    renderer.SetLyricRow(1, "Hello world");
    main.cmdVideo2_Click();
    frmVideo2 *window = loader.window();
    ASSERT_TRUE(window);
    QPointer<frmVideo2> first = window;
    // The sung part painted after the switch lands in the second window's picture, not in the main
    // form's hidden one.
    renderer.PaintLyricSung(1, 1, 5);
    EXPECT_EQ(renderer.KaraokeForm(), window);
    EXPECT_TRUE(sharedState().lyrics.Video2Loaded);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_GT(countColour(window->picLyr().image(), settings.display.KaraokePlayColor), 0);
    EXPECT_FALSE(main.picLyr().Visible());

    // The second click hands the rows back: the main picture is shown again and repainted with the
    // sung colour.
    main.cmdVideo2_Click();
    EXPECT_FALSE(sharedState().lyrics.Video2Loaded);
    EXPECT_EQ(renderer.KaraokeForm(), &main);
    EXPECT_TRUE(main.picLyr().Visible());
    EXPECT_GT(countColour(main.picLyr().image(), settings.display.KaraokePlayColor), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    main.cmdVideo2_Click();
    // The third click opens a new window; the first one is already deleted by the deferred delete.
    EXPECT_TRUE(first.isNull());
    ASSERT_TRUE(loader.window());
    coreState().ProgramClosing = true;
    loader.Unload();
    // While the program is closing, Unload does not give the renderer back to the main form. Once
    // the window is deleted, the renderer is left with no form at all.
    EXPECT_NE(renderer.KaraokeForm(), &main); // nothing handed back while closing
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(renderer.KaraokeForm(), nullptr);
}

} // namespace
