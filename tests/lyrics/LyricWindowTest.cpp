/*
 * Checks the lyrics window and its helpers against a temporary settings home: font bounds and
 * steps, the top band's layout, desktop presets read from service files, failures to save, the
 * maximised layout and countdown bar, row changes, the second window, keys, drops, closing, and
 * two window effects. The fixture resets the shared state, points the service folder into the
 * temporary home, writes a settings file and fills the display settings that each window reads
 * through the renderer. Fake neighbours and main frames record what the window asks of the rest of
 * the program. Hooks such as arrangementFits and relocateLyrics let tests steer or count layout
 * steps.
 */
#include "lyrics/LyricsWindowServices.h"
#include "lyrics/render/LyricRenderer.h"
#include "lyrics/surface/WindowEffects.h"
#include "lyrics/window/SecondLyricsWindow.h"
#include "lyrics/window/frmLyric.h"

#include "core/CoreState.h"
#include "core/MessageNumbers.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "lyrics/PixelCounts.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "support/FakeMessageBoxes.h"
#include "support/ReadOnlyFile.h"
#include "support/TempAppHome.h"
#include "support/fakes/FakeNeighbours.h"
#include "support/fakes/FakePlayer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct WindowFixture : ::testing::Test {
    WindowFixture()
    {
        // The shared state is reset first, so nothing from an earlier test carries over.
        sharedState() = SharedState{};
        coreState().ServiceFolder = home.appFolder() + "Service";
        QDir().mkpath(coreState().ServiceFolder);
        // The file holds KaraokeForeColor=0 while the live value is 0x800000, so a later check can
        // see whether the colour was written.
        home.writeFile("ZELVIO.INI", "[OPTIONS]\nKaraokeForeColor=0\nKaraokeRows=3\n");
        settings.display.KaraokeFont = "DejaVu Sans";
        settings.display.KaraokeFontSize = 24;
        settings.display.KaraokeRows = 3;
        settings.display.KaraokeBackPicture.clear();
        settings.display.KaraokeBackColor = 0xE0FFFF;
        settings.display.KaraokeForeColor = 0x800000;
        settings.display.KaraokePlayColor = 0xFF00FF;
    }
    TempAppHome home;
    Settings settings;
    LyricRenderer renderer{settings.display};
};

TEST_F(WindowFixture, FontBoundsAndSteps)
{
    struct Case {
        int screen, min, max;
    };
    // Screens of 1024 and 800 pixels get their own bounds; 799, one pixel below 800, falls to
    // 10–22.
    for (const Case &c : {Case{1024, 16, 44}, Case{800, 14, 32}, Case{799, 10, 22}})
        EXPECT_EQ(frmLyric::fontBounds(c.screen), std::make_pair(c.min, c.max)) << c.screen;

    frmLyric window(settings.display, renderer);
    // Sets the bounds for a 1024 screen, so 16 is the smallest size.
    window.lMaxSize(1024);
    for (int start : {18, 17}) {
        settings.display.KaraokeFontSize = start;
        window.cmdCharM->setEnabled(true);
        // Each click lowers the size by 2: 18 → 16 and 17 → 15. After either, minus is disabled
        // and plus is enabled.
        window.cmdCharM_Click();
        EXPECT_EQ(settings.display.KaraokeFontSize, start - 2);
        EXPECT_FALSE(window.cmdCharM->isEnabled()) << start;
        EXPECT_TRUE(window.cmdCharP->isEnabled());
    }
    // The last size reached, 15, is the one in the settings file.
    EXPECT_EQ(IniFile(AppFolder::settingsFile()).readInt("OPTIONS", "KaraokeFontSize", 0), 15);
}

// The rows strip keeps to the right edge; a narrower window (544 pixels beside the mixer in an
// 800-pixel main window) takes the room from the desktop list instead of laying the strip
// over its buttons.
TEST_F(WindowFixture, TopBandControlsNeverOverlap)
{
    frmLyric window(settings.display, renderer);
    window.show(); // a hidden window gets its resize events only when shown
    auto *strip = window.cmdCharP->parentWidget();
    // No two controls of the band may overlap, and the rows strip's right edge stays 9 pixels in
    // from the window's.
    for (int width : {600, 544, 520}) {
        window.resize(width, window.height());
        const QWidget *band[] = {window.cmbKarDesk, window.cmdRefresh, window.chkStretched,
                                 window.cmdOptions, strip};
        for (const QWidget *a : band)
            for (const QWidget *b : band)
                EXPECT_TRUE(a == b || !a->geometry().intersects(b->geometry()))
                    << width << ": " << a->objectName().toStdString() << " over "
                    << b->objectName().toStdString();
        EXPECT_EQ(strip->geometry().right(), width - 9) << width;
    }
    window.resize(600, window.height());
    EXPECT_EQ(window.cmbKarDesk->geometry(), QRect(178, 0, 149, 21)); // as designed
}

TEST_F(WindowFixture, DesktopPresets)
{
    {
        frmLyric window(settings.display, renderer);
        // With no .KDT file in the service folder the list is empty.
        EXPECT_EQ(window.cmbKarDesk->count(), 0);
        const int before = settings.display.KaraokeForeColor;
        window.cmbKarDesk_Click(); // nothing to apply
        EXPECT_EQ(settings.display.KaraokeForeColor, before);
    }
    // CenteredH=5 is non-zero and reads as true. Keys the preset lacks are expected to take the
    // values checked below rather than keep the fixture's, such as back colour 16777215 instead of
    // 0xE0FFFF.
    home.writeFile("Service/Night.KDT", "[OPTIONS]\nKaraokeCenteredH=5\nKaraokeForeColor=128\n"
                                        "KaraokeFont=DejaVu Sans\n");
    frmLyric window(settings.display, renderer);
    ASSERT_EQ(window.cmbKarDesk->count(), 1);
    window.cmbKarDesk->setCurrentIndex(0);
    window.cmbKarDesk_Click();
    EXPECT_TRUE(settings.display.KaraokeCenteredH);
    EXPECT_EQ(settings.display.KaraokeForeColor, 128);
    EXPECT_EQ(settings.display.KaraokeBackColor, 16777215);
    // The desktop name is the file name without its .KDT extension.
    EXPECT_EQ(settings.display.KaraokeDesktop, "Night");
    const IniFile ini(AppFolder::settingsFile());
    // Booleans are written as -1 and 0.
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

// A save that changed the display values reaches the window by the group's signal: the list
// selects the saved desktop (exactly, case counting; an empty or unknown name leaves the
// selection) and the stretch box follows, with their handlers muted: no desktop is applied.
TEST_F(WindowFixture, ASavedLookSelectsItsDesktopWithoutApplyingIt)
{
    home.writeFile("Service/Night.KDT", "[OPTIONS]\nKaraokeForeColor=128\n");
    home.writeFile("Service/Stage.KDT", "[OPTIONS]\nKaraokeForeColor=64\n");
    frmLyric window(settings.display, renderer);
    const struct {
        const char *desktop;
        bool stretched;
        const char *selected;
    } cases[] = {{"Stage", true, "Stage"},
                 {"", false, "Stage"},
                 {"night", true, "Stage"},
                 {"Night", false, "Night"}};
    for (const auto &c : cases) {
        // assign replaces the display values as a save would, which signals the window. The combo
        // box matches names exactly, so "" and "night" leave "Stage" selected.
        DisplayValues saved = settings.display.values();
        saved.KaraokeDesktop = c.desktop;
        saved.KaraokeStretched = c.stretched;
        settings.display.assign(saved);
        EXPECT_EQ(window.cmbKarDesk->currentText(), c.selected) << c.desktop;
        EXPECT_EQ(window.chkStretched->isChecked(), c.stretched) << c.desktop;
        // The muting flag must be down again after each update.
        EXPECT_FALSE(window.LoadingControls);
    }
    EXPECT_EQ(settings.display.KaraokeForeColor, 0x800000) << "no desktop file was applied";
    // The file still holds the fixture's 0.
    EXPECT_EQ(IniFile(AppFolder::settingsFile()).readString("OPTIONS", "KaraokeForeColor", ""),
              "0");
}

TEST_F(WindowFixture, EachSettingThatCannotBeSavedIsSaidOnceWithThePath)
{
    home.writeFile("Service/Night.KDT", "[OPTIONS]\nKaraokeForeColor=128\n");
    frmLyric window(settings.display, renderer);
    window.lMaxSize(1024);
    window.cmbKarDesk->setCurrentIndex(0);
    // A folder in the settings file's place: no write can succeed, whoever runs the test.
    const QString path = AppFolder::settingsFile();
    QFile::remove(path);
    QDir().mkpath(path);
    const std::pair<const char *, std::function<void()>> actions[] = {
        {"font size", [&] { window.cmdCharM_Click(); }},
        {"stretch box", [&] { window.chkStretched->click(); }},
        {"desktop preset", [&] { window.cmbKarDesk_Click(); }},
    };
    // Each action gets a fresh recorder and must raise exactly one box: the not-written text
    // followed by the settings path.
    for (const auto &[name, act] : actions) {
        FakeMessageBoxes boxes;
        act();
        ASSERT_EQ(boxes.shown.size(), 1) << name;
        EXPECT_EQ(boxes.shown[0].text, GetMessageText(MessageNumber::SettingsNotWritten) + path);
    }
}

TEST_F(WindowFixture, MaximisedStateAndCountdownBars)
{
    frmLyric window(settings.display, renderer);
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
    EXPECT_EQ(settings.display.KaraokeFontSize, 24);
    window.arrangementFits = nullptr;
    window.applyWindowState(false);
    EXPECT_DOUBLE_EQ(window.picLyr().FontSize(), normal);
    EXPECT_TRUE(window.picTime1->isHidden());
    EXPECT_FALSE(window.cmdMinMax->isHidden());

    // An arrangement that never fits ends at the smallest size.
    window.lMaxSize(1024);
    window.arrangementFits = [] { return false; };
    window.LayoutLyricPictures();
    // 16 is the lower bound that lMaxSize(1024) set.
    EXPECT_EQ(settings.display.KaraokeFontSize, 16);

    const long blue = 0xFF0000;
    const QRect bar(0, 0, 68, 7);
    // A value of 301 fills 10 columns of the 68 × 7 bar, 70 pixels; 1 clears it, and 0 leaves no
    // bar colour anywhere in the picture.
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
    frmLyric window(settings.display, renderer);
    int relocations = 0;
    // Counts the requests to reposition the lyrics instead of acting on them.
    window.relocateLyrics = [&] { ++relocations; };
    const long threeRows = window.picLyr().Height();
    window.HSRows->setValue(4);
    EXPECT_EQ(settings.display.KaraokeRows, 4);
    EXPECT_EQ(window.lblRows->text(), "4");
    EXPECT_GT(window.picLyr().Height(), threeRows);
    EXPECT_EQ(relocations, 1);
    EXPECT_EQ(IniFile(AppFolder::settingsFile()).readInt("OPTIONS", "KaraokeRows", 0), 4);
}

// The second lyrics window: loading it makes it the current karaoke window.
class FakeSecondWindow : public SecondLyricsWindow {
public:
    bool isLoaded() const override { return loaded; }
    void Show() override { loaded = true; }
    void Unload() override { loaded = false; }
    // Counts how often the window lays out this window's pictures.
    void PreparaPicVideo2() override { ++prepared; }
    void setHSNextLyr(int value) override { nextLyr = value; }
    bool loaded = false;
    int prepared = 0;
    // Stays -1 until the window sets a countdown value.
    int nextLyr = -1;
};

TEST_F(WindowFixture, SecondWindowTakesTheRowsAndTheirLayout)
{
    frmLyric window(settings.display, renderer);
    window.resize(700, 300);
    window.cmdVideo2_Click(); // no second window in this program: nothing happens
    EXPECT_TRUE(window.picLyr().Visible());

    FakeSecondWindow second;
    window.frmVideo2 = &second;
    int arranged = 0;
    // Counts the layout checks and always answers that the arrangement fits.
    window.arrangementFits = [&] { return ++arranged > 0; };
    window.cmdVideo2_Click();
    ASSERT_TRUE(second.loaded);
    EXPECT_FALSE(window.picLyr().Visible());
    EXPECT_FALSE(window.picSysex().Visible());
    // Only the top band remains: 32 pixels plus 240 twips (16 pixels), 48 in all.
    EXPECT_EQ(window.height(), 32 + 240 / 15); // only the band down to picNextLyr stays
    EXPECT_GE(arranged, 1);

    // While it is loaded, font and row changes lay out the second window's pictures.
    window.cmdCharP_Click();
    window.HSRows->setValue(4);
    window.chkStretched->click(); // a new look redraws it too
    // One layout for each of the three changes above.
    EXPECT_EQ(second.prepared, 3);

    // A second click unloads it, and after that font changes no longer reach it.
    window.cmdVideo2_Click();
    EXPECT_FALSE(second.loaded);
    window.cmdCharP_Click();
    EXPECT_EQ(second.prepared, 3);
}

// Records the main window's menu commands.
class MenuFrame : public MainFrame {
public:
    // A fixed 12000 × 9000 frame, with no status bar and no window area.
    double frameWidth() const override { return 12000; }
    double frameHeight() const override { return 9000; }
    WindowState frameState() const override { return WindowState::Normal; }
    double statusBarHeight() const override { return 0; }
    QString panelText(int) const override { return {}; }
    void setPanelText(int, const QString &) override {}
    QMdiArea *mdiArea() override { return nullptr; }
    void mnupData_Click(int index) override { clicks << index; }
    QList<int> clicks;
};

TEST_F(WindowFixture, KeysOpenTheSongListAndPickFromTheDatabase)
{
    FakeNeighbours fakes;
    coreState().ServiceFolder = home.appFolder() + "Service";
    MenuFrame frame;
    // The window sends menu commands through the frame held by the shared neighbours.
    neighbours().frame = &frame;
    frmLyric window(settings.display, renderer);
    EXPECT_TRUE(fakes.log.calls.contains("SetKarFont(DejaVu Sans)")); // the marker buttons' font
    int songScreens = 0;
    renderer.ShowSongScreen = [&] { ++songScreens; };

    QTest::keyClick(&window, Qt::Key_F2);
    QTest::keyClick(&window, Qt::Key_F2, Qt::ShiftModifier);  // passes
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier); // no database open: passes
    EXPECT_EQ(fakes.log.calls.filter("ShowSongList").size(), 1);
    EXPECT_TRUE(fakes.log.calls.filter("SelectQueryByKey").isEmpty());

    sharedState().library.DatabaseName = home.appFolder() + "Songs.zdb";
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    // Once a database name is set, Ctrl+S clicks data menu entry 6.
    EXPECT_EQ(frame.clicks, QList<int>{6});
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_7, Qt::ControlModifier);
    // Ctrl plus a letter or digit selects the query keyed by that character.
    EXPECT_EQ(fakes.log.calls.filter("SelectQueryByKey"),
              QStringList({"SelectQueryByKey(K)", "SelectQueryByKey(7)"}));
    EXPECT_EQ(songScreens, 0);
    // No song screen has been shown so far; with the lyrics full screen, Ctrl+A must show it once.
    sharedState().lyrics.LyricFullScreen = true;
    QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(songScreens, 1); // the idle screen shows the new selection
    // The frame pointer is cleared before the local frame goes away.
    neighbours().frame = nullptr;
}

// A main frame with a real window area.
class AreaFrame : public MenuFrame {
public:
    QMdiArea *mdiArea() override { return &area; }
    QMdiArea area;
};

TEST_F(WindowFixture, HeightCountsTheSubWindowsTitleBarWhileItIsHidden)
{
    // At start-up the windows are laid out while still hidden.
    QMdiArea area;
    // Created with new because addSubWindow gives the window to its sub window, which the area
    // owns.
    auto *window = new frmLyric(settings.display, renderer);
    QMdiSubWindow *sub = area.addSubWindow(window);
    sub->hide();
    sub->resize(600, 400);
    // setHeight takes twips: 220 × 15 must become 220 pixels of window, with the title bar
    // counted, even though the sub window is hidden when it is set.
    window->setHeight(220 * 15);
    area.show();
    sub->show();
    EXPECT_EQ(window->height(), 220);
}

// Counts the status texts of panel 2.
class PanelFrame : public AreaFrame {
public:
    void setPanelText(int panel, const QString &text) override
    {
        if (panel == 2)
            panelTexts << text;
    }
    QStringList panelTexts;
};

TEST_F(WindowFixture, AReadOnlySettingsFileIsNamedOncePerChangeAndKeptWhole)
{
    FakeNeighbours fakes;
    coreState().ServiceFolder = home.appFolder() + "Service";
    home.writeFile("Service/Night.KDT", "[OPTIONS]\nKaraokeForeColor=128\n");
    LyricsWindowServices lyrics(settings.display);
    PanelFrame frame;
    neighbours().frame = &frame;
    // Clears the frame pointer at scope exit, also when the test is skipped below. Because it is
    // declared after the frame, this runs before the frame is destroyed.
    const std::shared_ptr<void> frameGone(nullptr, [](void *) { neighbours().frame = nullptr; });
    lyrics.frmLyric_Load();
    frmLyric &window = *lyrics.window();
    window.lMaxSize(1024);
    window.cmbKarDesk->setCurrentIndex(0);
    const QString path = AppFolder::settingsFile();
    const auto readAll = [&] {
        QFile file(path);
        // A file that cannot be opened reads as empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = readAll();
    {
        const ReadOnlyFile readOnly(path);
        if (!readOnly.active())
            GTEST_SKIP() << "no way to make a file read-only here";
        const std::pair<const char *, std::function<void()>> actions[] = {
            {"lyrics enlargement", [&] { lyrics.cmdMinMax_Click(); }},
            {"font size", [&] { window.cmdCharM_Click(); }},
            {"stretch box", [&] { window.chkStretched->click(); }},
            {"desktop preset", [&] { window.cmbKarDesk_Click(); }},
        };
        // Each change must report once on status panel 2, with the not-written text and the path.
        for (const auto &[name, act] : actions) {
            frame.panelTexts.clear();
            act();
            EXPECT_EQ(frame.panelTexts,
                      QStringList{GetMessageText(MessageNumber::SettingsNotWritten) + path})
                << name;
        }
        EXPECT_TRUE(settings.display.KaraokeEnlarged); // the change holds for the session
        // None of the four attempts may change the file's bytes.
        EXPECT_EQ(readAll(), before);
    }
}

TEST_F(WindowFixture, OnlyTheProgramsEndClosesTheLyricsWindow)
{
    FakeNeighbours fakes;
    coreState().ServiceFolder = home.appFolder() + "Service";
    LyricsWindowServices lyrics(settings.display);
    AreaFrame frame;
    neighbours().frame = &frame;
    lyrics.frmLyric_Load();
    ASSERT_EQ(frame.area.subWindowList().size(), 1);
    QMdiSubWindow *sub = frame.area.subWindowList().first();
    // The lyrics sub window refuses to close until ProgramClosing is set.
    EXPECT_FALSE(sub->close());
    coreState().ProgramClosing = true;
    EXPECT_TRUE(sub->close());
    neighbours().frame = nullptr;
}

TEST(WindowEffects, SetTopMostKeepsAWindowAboveOnlyForMinusOne)
{
    QWidget form;
    struct Case {
        int flag;
        bool before, after;
    };
    // -1 turns the stay-on-top flag on, 0 turns it off, and 1 leaves whatever was set.
    for (const Case &c : {Case{-1, false, true}, Case{0, true, false}, Case{1, false, false},
                          Case{1, true, true}}) {
        form.setWindowFlag(Qt::WindowStaysOnTopHint, c.before);
        SetTopMost(&form, c.flag);
        EXPECT_EQ(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.after) << c.flag;
    }
}

TEST(WindowEffects, PictureScanEffectFansThePictureOutAndStopsOnAbort)
{
    LyricPicture picture, form;
    picture.resizePixels(30, 20);
    picture.setBackColor(0x00FF00);
    picture.Cls();
    form.resizePixels(40, 40);
    form.setBackColor(0xFFFFFF);
    form.Cls();

    bool abort = true;
    // With abort already true nothing is drawn: all 1600 pixels stay white.
    PictureScanEffect(form, picture, 39, 39, 5, 5, "255", abort);
    EXPECT_EQ(countColour(form.image(), 0xFFFFFF), 40 * 40);

    abort = false;
    PictureScanEffect(form, picture, 39, 39, 5, 5, "255", abort);
    // A fan from the bottom right in the picture's colour, closed by lines in the given one
    // to the picture's bottom row and right column; nothing beyond the picture is drawn.
    EXPECT_EQ(countColour(form.image(), 0x00FF00, QRect(5, 5, 20, 10)), 20 * 10);
    EXPECT_GT(countColour(form.image(), 255), 0);
    EXPECT_EQ(countColour(form.image(), 0xFFFFFF, QRect(0, 0, 40, 5)), 40 * 5);
    EXPECT_EQ(countColour(form.image(), 0xFFFFFF, QRect(0, 0, 5, 40)), 5 * 40);
}

} // namespace

TEST_F(WindowFixture, DroppedSongsGoToThePlayer)
{
    FakeNeighbours fakes;
    frmLyric window(settings.display, renderer);
    QMimeData data;
    data.setText(home.appFolder() + "a.mid");
    // A drag over one of its controls goes on to the window.
    const QList<QWidget *> children = window.findChildren<QWidget *>();
    ASSERT_FALSE(children.isEmpty());
    QWidget *picture = children.first();
    // An enter event, then a drop, are both sent to the child; the player must get exactly this
    // mime data, once.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(picture, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(picture, &drop);
    ASSERT_EQ(fakes.player.drops.size(), 1);
    EXPECT_EQ(fakes.player.drops[0].data, &data);
}

TEST_F(WindowFixture, DesktopListAndOptionsButton)
{
    // Two desktop files with differently cased extensions, and one other file.
    for (const char *name : {"b.KDT", "A.kdt", "notes.txt"})
        home.writeFile(QStringLiteral("Service/") + name, "[OPTIONS]\n");
    settings.display.KaraokeDesktop = "a"; // not exactly any entry
    const QString service = coreState().ServiceFolder;
    FakeNeighbours fakes; // resets the core's state
    coreState().ServiceFolder = service;
    frmLyric window(settings.display, renderer);
    QStringList listed;
    for (int i = 0; i < window.cmbKarDesk->count(); ++i)
        listed << window.cmbKarDesk->itemText(i);
    // Only .KDT files are listed, case ignored and without their extension. "a" matches no entry
    // exactly, so nothing is selected.
    EXPECT_EQ(listed, QStringList({"A", "b"}));
    EXPECT_EQ(window.cmbKarDesk->currentIndex(), -1);

    // A desktop saved by the options joins the list, selected, and nothing is loaded.
    const int fore = settings.display.KaraokeForeColor;
    window.addDesktop("party");
    EXPECT_EQ(window.cmbKarDesk->currentText(), "party");
    EXPECT_EQ(settings.display.KaraokeForeColor, fore);
    EXPECT_FALSE(window.LoadingControls);

    // The options button starts the options form once and records who called it.
    window.cmdOptions->click();
    EXPECT_EQ(fakes.log.starting("frmOptions"), QStringList{"frmOptions"});
    EXPECT_EQ(coreState().OptionsCaller, 3);
}
