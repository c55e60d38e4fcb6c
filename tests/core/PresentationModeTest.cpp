/*
 * Tests starting and ending presentation mode through the fixture's fakes. StartPresentationMode
 * shows a notice built from two catalogue messages around the stop key, then turns the mode on,
 * switches on only the player and chord switches that are off, and sets the lyric window by mode.
 * Pressing the stop key ends the show, switches auto-next and random off, clears the notice panel
 * and rereads VideoFullScreen from the settings file. FakeFrame supplies the status panels;
 * ShortcutTest supplies the player state, the call log and the key presses.
 */
#include "ShortcutFixture.h"

#include "core/AppTitle.h"
#include "core/CoreState.h"
#include "core/neighbours/MainFrame.h"
#include "core/presentation/PresentationMode.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/messages/MessageCatalogue.h"

namespace {

// Status panels only.
class FakeFrame : public MainFrame {
public:
    double frameWidth() const override { return 12000; }
    double frameHeight() const override { return 9000; }
    WindowState frameState() const override { return WindowState::Maximized; }
    double statusBarHeight() const override { return 300; }
    QString panelText(int panel) const override { return panels.value(panel); }
    void setPanelText(int panel, const QString &text) override { panels[panel] = text; }
    QMdiArea *mdiArea() override { return nullptr; }
    QMap<int, QString> panels;
};

class PresentationMode : public ShortcutTest {
protected:
    PresentationMode()
    {
        // Messages 1234 and 1235 are the notice's text before and after the stop key, so the
        // default stop key H appears between them.
        setMessageCataloguePath(home.writeFile(
            "lang/test.txt", "1234\tPresentation mode: press \n1235\t to stop it.\n"));
        AppFolder::resolve();
        neighbours().frame = &frame;
        // The mode's own keys, the player's check boxes, run through the fakes.
        player.KAllMode = false;
        player.RandomMode = true;
        fakes.chords.shown = false;
    }
    ~PresentationMode() override { setMessageCataloguePath(QString()); }

    FakeFrame frame;
};

TEST_F(PresentationMode, StartShowsTheNoticeThenSwitchesTheShowOnAndStartsTheNextSong)
{
    // The notice comes first: nothing of the show has happened while it is up.
    bool modeOnWhileNoticeShown = true;
    // Runs onShow before recording the box, so the check sees the state at the moment the notice
    // appears.
    struct NoticeSpy : FakeMessageBoxes {
        std::function<void()> onShow;
        Answer show(const Box &box) override
        {
            onShow();
            return FakeMessageBoxes::show(box);
        }
    } notice;
    notice.onShow = [&] {
        modeOnWhileNoticeShown = coreState().PresentationMode;
        EXPECT_TRUE(calls().isEmpty());
    };

    StartPresentationMode(1);

    ASSERT_EQ(notice.shown.size(), 1);
    const MessageBoxes::Box &box = notice.shown.first();
    EXPECT_EQ(box.title, "Zelvio - Demo mode");
    EXPECT_EQ(box.text, "Presentation mode: press H to stop it.");
    EXPECT_EQ(box.icon, MessageBoxes::Information);
    EXPECT_EQ(box.buttons, MessageBoxes::Ok);
    EXPECT_FALSE(modeOnWhileNoticeShown);

    EXPECT_TRUE(coreState().PresentationMode);
    EXPECT_TRUE(Settings::instance().display.VideoFullScreen);
    // chKAll=1 is sent because auto-next starts off, no chkRandom because random is already on,
    // and the hidden chord window is toggled; mode 1 also sets VideoFullScreen and maximizes the
    // lyrics.
    EXPECT_EQ(calls(), QStringList({"chKAll=1", "ShowSongScreen", "toggleChordWindow",
                                    "RestoreMasterVolume"}));
    EXPECT_EQ(fakes.lyrics.frmLyric.windowState(), WindowState::Maximized);
}

TEST_F(PresentationMode, StartSendsTheKeysOfTheTableAsItIs)
{
    // Changing the auto-next key to U leaves the chKAll switch that is sent unchanged, while the
    // notice takes Z from the stop position; mode 0 leaves VideoFullScreen off.
    Settings::instance().display.ShortCuts.replace(ShortcutPosition::AutoNext - 1, 1, QChar('U'));
    Settings::instance().display.ShortCuts.replace(ShortcutPosition::Stop - 1, 1, QChar('Z'));
    StartPresentationMode(0);
    EXPECT_EQ(boxes.shown.first().text, "Presentation mode: press Z to stop it.");
    EXPECT_TRUE(calls().contains("chKAll=1"));
    EXPECT_FALSE(Settings::instance().display.VideoFullScreen);
}

TEST_F(PresentationMode, StartSendsOnlyTheSwitchesThatAreOff)
{
    player.KAllMode = false;
    player.RandomMode = false;
    fakes.chords.shown = true;
    StartPresentationMode(0);
    // With both switches off, each one sent is followed by ShowSongScreen, and the already shown
    // chord window is not toggled.
    EXPECT_EQ(calls().mid(0, 4),
              QStringList({"chKAll=1", "ShowSongScreen", "chkRandom=1", "ShowSongScreen"}));
    EXPECT_FALSE(calls().contains("toggleChordWindow"));
}

TEST_F(PresentationMode, TheLyricWindowIsRestoredOrMaximizedByModeButAMinimizedOneIsLeft)
{
    struct Case {
        int mode;
        WindowState before, after;
    };
    const Case cases[] = {
        {0, WindowState::Maximized, WindowState::Normal},
        {0, WindowState::Normal, WindowState::Normal},
        {0, WindowState::Minimized, WindowState::Minimized},
        {1, WindowState::Normal, WindowState::Maximized},
        {1, WindowState::Maximized, WindowState::Maximized},
        {1, WindowState::Minimized, WindowState::Minimized},
    };
    // Mode 0 restores a maximized lyric window, mode 1 maximizes a normal one, and a minimized
    // window is left as it is in both.
    for (const Case &c : cases) {
        fakes.lyrics.frmLyric.setWindowState(c.before);
        StartPresentationMode(c.mode);
        EXPECT_EQ(fakes.lyrics.frmLyric.windowState(), c.after) << c.mode << int(c.before);
    }
}

TEST_F(PresentationMode, TheStopKeyEndsTheShowAndTakesVideoFullScreenFromTheFile)
{
    StartPresentationMode(1);
    EXPECT_TRUE(player.KAllMode && player.RandomMode);
    // The file holds -1 while memory holds false, so a true value after the stop key can only come
    // from the file.
    IniFile(AppFolder::settingsFile())
        .writeString(QStringLiteral("OPTIONS"), QStringLiteral("VideoFullScreen"), "-1");
    Settings::instance().display.VideoFullScreen = false;
    // The notice in panel 1 and highlight row 2 must both be cleared when the show ends.
    frame.setPanelText(1, "Presentation mode: press H to stop it.");
    fakes.lyrics.highlightRow = 2;
    clearCalls();

    press("H");
    EXPECT_EQ(calls(), QStringList({"cmdStop_Click", "chKAll=0", "ShowSongScreen", "chkRandom=0",
                                    "ShowSongScreen"}));
    EXPECT_FALSE(coreState().PresentationMode);
    EXPECT_EQ(fakes.lyrics.highlightRow, 0);
    EXPECT_TRUE(Settings::instance().display.VideoFullScreen);
    EXPECT_EQ(fakes.lyrics.frmLyric.windowState(), WindowState::Normal);
    EXPECT_EQ(frame.panelText(1), "");
    EXPECT_TRUE(fakes.chords.shown);
    EXPECT_FALSE(coreState().ShortcutInProgress);
}

TEST_F(PresentationMode, EndingSwitchesAutoNextAndRandomOffEvenWhenTheyWereOnBefore)
{
    player.KAllMode = true;
    player.RandomMode = true;
    StartPresentationMode(0);
    EXPECT_FALSE(calls().contains("chKAll=1"));
    press("h");
    EXPECT_FALSE(player.KAllMode);
    EXPECT_FALSE(player.RandomMode);
    EXPECT_FALSE(Settings::instance().display.VideoFullScreen); // not in the file: 0
}

// Outside the show the stop key only stops the song, and KAllMode stays on.
TEST_F(PresentationMode, TheStopKeyOutsideTheShowLeavesTheSwitchesAlone)
{
    player.KAllMode = true;
    press("H");
    EXPECT_EQ(calls(), QStringList({"cmdStop_Click"}));
    EXPECT_TRUE(player.KAllMode);
}

} // namespace
