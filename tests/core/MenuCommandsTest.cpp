/*
 * Drives the main window's menu handlers against recording fakes and checks, by the ordered call
 * log, which library, player, mixer or tool call each menu index reaches. Each test builds a
 * MenuFakes that installs the fakes for its scope. Global state such as sharedState(),
 * coreState(), Settings and the help addresses is set before a click and, where it would leak, put
 * back afterwards. Desktop tools are replaced by StubTools folders, message boxes by
 * FakeMessageBoxes, and desktop addresses by OpenedUrls. The last test triggers actions of a real
 * frmMain to show that every menu array is wired to its handler.
 */
#include "core/mainwindow/MenuCommands.h"
#include "MenuFakes.h"
#include "core/MessageNumbers.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/frmLanguage.h"
#include "core/mainwindow/frmMain.h"
#include "support/FakeMessageBoxes.h"
#include "support/StubTools.h"
#include "support/TempAppHome.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Records the addresses the desktop is asked to open, by scheme.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    // Registers this object as the handler of every listed scheme, so opening such an address
    // calls the open slot instead of a desktop program; the destructor removes the handlers again.
    explicit OpenedUrls(QStringList schemes) : m_schemes(std::move(schemes))
    {
        for (const QString &s : m_schemes)
            QDesktopServices::setUrlHandler(s, this, "open");
    }
    ~OpenedUrls() override
    {
        for (const QString &s : m_schemes)
            QDesktopServices::unsetUrlHandler(s);
    }
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }

private:
    QStringList m_schemes;
};

} // namespace

TEST(PlayerMenu, SongItemsPlayTheViewsSongAndTransportActsOnlyWhileEnabled)
{
    {
        MenuFakes m;
        // With the default view the song item double-clicks the file list; after dbView is set to
        // 1 the same index reaches the grid, logged with @1.
        PlayerMenuCommand(2);
        m.library.dbView = 1;
        PlayerMenuCommand(2);
        PlayerMenuCommand(92);
        EXPECT_EQ(m.calls(),
                  QStringList({"ListView1_DblClick", "grdDataGrid_DblClick @1", "ShowMidiInfo"}));
    }
    MenuFakes m;
    // With the first three enable flags false the transport items 4, 6 and 8 log nothing; with all
    // five true they reach play, pause and stop in that order.
    m.fakes.player.enabled = {false, false, false, true, true};
    for (int index : {4, 6, 8})
        PlayerMenuCommand(index);
    EXPECT_TRUE(m.calls().isEmpty());
    m.fakes.player.enabled = {true, true, true, true, true};
    for (int index : {4, 6, 8})
        PlayerMenuCommand(index);
    EXPECT_EQ(m.calls(), QStringList({"cmdPlay_Click", "cmdPause_Click", "cmdStop_Click"}));
}

TEST(PlayerMenu, FadeOutAndLoadReadsAheadWithoutWholeListPlayOnlyForAMidiSong)
{
    for (int fileType : {1, 2}) {
        MenuFakes m;
        PlayerState &state = sharedState().player;
        state.CurrentFileType = fileType;
        state.KAllMode = true;
        bool kAllDuringRead = true;
        // Captures KAllMode at the moment the song is read: for a MIDI song (type 1) it must be
        // off then and back on afterwards, and type 2 is not read at all.
        m.fakes.player.onLoadSelectedSongFile = [&] { kAllDuringRead = state.KAllMode; };
        PlayerMenuCommand(3);
        EXPECT_EQ(m.calls().contains("LoadSelectedSongFile"), fileType == 1);
        if (fileType == 1)
            EXPECT_FALSE(kAllDuringRead);
        EXPECT_TRUE(state.KAllMode);
        // The fade-out command of the dispatcher then plays the selected song again.
        EXPECT_EQ(m.calls().last(), "ListView1_DblClick") << fileType;
    }
}

TEST(DatabaseMenu, ItemsReachTheLibraryAndTheToolsAndOthersDoNothing)
{
    struct Case {
        int index;
        QStringList calls;
    };
    // Index 14 refreshes the data and column widths, then prints with the database name and record
    // source set in the loop and mode 2; indexes 11, 30 and 7 must log nothing.
    const QList<Case> cases{
        {4, {"DB_New"}},
        {6, {"DB_Open"}},
        {8, {"frmSelect"}},
        {10, {"frmImport"}},
        {12, {"frmQueryes"}},
        {14, {"Data1_Refresh", "SetGridColumnWidths", "PrintSelectedSongs(/db/s.zdb,Rock,2)"}},
        {15, {"frmReport"}},
        {18, {"DB_Close"}},
        {40, {"CompactDatabaseFile"}},
        {11, {}},
        {30, {}},
        {7, {}},
    };
    for (const Case &c : cases) {
        MenuFakes m;
        sharedState().library.DatabaseName = "/db/s.zdb";
        m.library.recordSource = "Rock";
        mnuDataBase_Click(c.index);
        EXPECT_EQ(m.calls(), c.calls) << c.index;
    }
    MenuFakes m;
    // Utilities index 2 opens the MIDI utility window; index 3 logs nothing.
    mnuUtilities_Click(2);
    mnuUtilities_Click(3);
    EXPECT_EQ(m.calls(), QStringList{"frmMidiUtil"});
}

TEST(SetupMenu, OptionsAndLanguageDialogsOpenModally)
{
    TempAppHome home;
    InitLanguages();
    MenuFakes m;
    SetupMenuCommand(9);
    EXPECT_EQ(m.calls(), QStringList{"frmOptions"});

    bool opened = false;
    // SetupMenuCommand(40) returns only after the language dialog closes, so this zero-delay timer
    // runs inside the dialog's own event loop, records whether the modal widget is a frmLanguage
    // and cancels it. Without a modal loop the timer would not fire before the check, and opened
    // would stay false.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<frmLanguage *>(QApplication::activeModalWidget());
        opened = dialog != nullptr;
        if (dialog)
            dialog->cmdAnnulla->click();
    });
    SetupMenuCommand(40);
    EXPECT_TRUE(opened);
}

TEST(DesktopMenus, ExploreOpensTheShownFolderAndToolsGetTheFolderAsOneArgument)
{
    TempAppHome home;
    InitLanguages();
    useLanguageCatalogue(0);
    MenuFakes m;
    FakeMessageBoxes boxes;
    // The file manager gets the folder the file list shows, as one plain path, and runs in it.
    const QString shown = home.root() + "/songs/a b";
    QDir().mkpath(shown);
    sharedState().library.CurrentFolder = shown + "/";
    {
        StubTools tools(home, "files", {});
        tools.addFolderRecorder("xdg-open");
        mnufile_Click(10);
        EXPECT_EQ(tools.takeStarted(), "xdg-open|" + shown + "|@" + shown);
    }
    // Both file index 20 and folder-tree index 40 start kfind with CurrentFolder as it stands; the
    // sound and display items start their tools with no argument, and no box appears.
    sharedState().library.CurrentFolder = "/songs/a b";
    {
        StubTools tools(home, "bin", {"kfind", "pavucontrol", "arandr"});
        mnufile_Click(20);
        EXPECT_EQ(tools.takeStarted(), "kfind|/songs/a b|");
        mnuptree_Click(40);
        EXPECT_EQ(tools.takeStarted(), "kfind|/songs/a b|");
        SetupMenuCommand(20);
        EXPECT_EQ(tools.takeStarted(), "pavucontrol||");
        SetupMenuCommand(30);
        EXPECT_EQ(tools.takeStarted(), "arandr||");
        EXPECT_TRUE(boxes.shown.isEmpty());
    }
    {
        // With no programs in the tools folder nothing starts, and the four commands show one
        // message each, in call order.
        StubTools none(home, "empty", {});
        mnufile_Click(10);
        mnufile_Click(20);
        SetupMenuCommand(20);
        SetupMenuCommand(30);
        EXPECT_TRUE(none.nothingStarted());
        QStringList texts;
        for (const auto &box : boxes.shown)
            texts << box.text;
        EXPECT_EQ(texts, QStringList({GetMessageText(MessageNumber::NoFileManager),
                                      GetMessageText(MessageNumber::NoFileSearchTool),
                                      GetMessageText(MessageNumber::NoSoundSettingsTool),
                                      GetMessageText(MessageNumber::NoDisplaySettingsTool)}));
    }
}

TEST(HelpMenu, AddressItemsHiddenWithoutSettingsAndOnlyWebAndMailAddressesOpen)
{
    TempAppHome home;
    InitLanguages();
    useLanguageCatalogue(0);
    MenuFakes m;
    FakeMessageBoxes boxes;
    {
        // The help addresses are still at their starting values here, so the four address items
        // are hidden while About stays visible and reaches frmAbout.
        frmMain frame;
        for (int index : {15, 20, 22, 30})
            EXPECT_FALSE(frame.menuItem("mnuHelp", index)->isVisible()) << index;
        EXPECT_TRUE(frame.menuItem("mnuHelp", 90)->isVisible());
        frame.menuItem("mnuHelp", 90)->trigger();
        EXPECT_EQ(m.calls(), QStringList{"frmAbout"});
    }

    const HelpAddresses saved = helpAddresses();
    helpAddresses() = {"https://zelvio.example", "help@zelvio.example"};
    // The addresses are global and saved above; ftp is registered too, so a wrongly opened ftp
    // page would show up as a fourth recorded address.
    OpenedUrls opened({"https", "ftp", "mailto"});
    coreState().ProductsPage = "https://zelvio.example/eng/products/";
    coreState().MailingListPage = "ftp://zelvio.example/eng/mailing.htm";
    mnuHelp_Click(15);
    mnuHelp_Click(20);
    mnuHelp_Click(22);
    mnuHelp_Click(30);
    // Three of the four items open: the products page, the web address and the mail address, which
    // becomes a mailto URL with the address as its path.
    ASSERT_EQ(opened.urls.size(), 3);
    EXPECT_EQ(opened.urls[0], QUrl("https://zelvio.example/eng/products/"));
    EXPECT_EQ(opened.urls[1], QUrl("https://zelvio.example"));
    EXPECT_EQ(opened.urls[2].scheme(), "mailto");
    EXPECT_EQ(opened.urls[2].path(), "help@zelvio.example");
    ASSERT_EQ(boxes.shown.size(), 1) << "the ftp page is refused";
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(MessageNumber::AddressNotOpened)
                                       .arg("ftp://zelvio.example/eng/mailing.htm"));
    helpAddresses() = saved;
}

TEST(FolderTreeMenu, ItemsReachTheLibraryAndAFailureEndsInOnePlainBox)
{
    MenuFakes m;
    FakeMessageBoxes boxes;
    sharedState().library.CurrentFolder = "/songs";
    // Of 99 and 39, one reloads the tree at CurrentFolder and the other logs nothing.
    for (int index : {10, 20, 30, 99, 39})
        mnuptree_Click(index);
    EXPECT_EQ(m.calls(), QStringList({"NewFolder", "tvwDirTree_StartLabelEdit", "DeleteFolder",
                                      "ReloadTreeView(/songs)"}));
    EXPECT_TRUE(boxes.shown.isEmpty());

    // With throwing set each folder-tree call logs and then throws; the delete must end in one box
    // of message 563, with no icon and only an Ok button.
    m.library.throwing = true;
    mnuptree_Click(30);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, GetMessageText(563, QString()));
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::NoIcon);
    EXPECT_EQ(boxes.shown[0].buttons, MessageBoxes::Ok);
}

TEST(ChannelMenus, PatchDrumAndInstrumentItemsSetTheProgramOrWaitForAPick)
{
    MenuFakes m;
    // MelodyPatch is global: it is set to 53 here and restored before the checks, so a failed
    // check does not leave it changed.
    const int melodyPatch = Settings::instance().player.MelodyPatch;
    Settings::instance().player.MelodyPatch = 53;
    // Patch 10 sends the melody patch 53, 20 sends -1 and 30 opens the bank dialog; drums 20 and
    // 30 do the same, and drum item 25 sends 25 even while a pick of 7 is set.
    mnuPatch_Click(10);
    mnuPatch_Click(20);
    mnuPatch_Click(30);
    mnuDrums_Click(20);
    mnuDrums_Click(30);
    m.fakes.channels.setPickedInstrument(7);
    mnuIDrum_Click(25);
    Settings::instance().player.MelodyPatch = melodyPatch;
    EXPECT_EQ(m.calls(), QStringList({"SetProgram(53)", "SetProgram(-1)", "showBankDialog",
                                      "SetProgram(-1)", "showBankDialog", "SetProgram(25)"}));

    m.calls().clear();
    // At -1 the instrument click only stores 53 as the pick and logs nothing; once a pick is held,
    // the next click, 20, sends its program.
    m.fakes.channels.setPickedInstrument(-1);
    mnuInstrument_Click(53);
    EXPECT_EQ(m.fakes.channels.pickedInstrument(), 53);
    EXPECT_TRUE(m.calls().isEmpty()) << "a pick for a dialog sends nothing";
    mnuInstrument_Click(20);
    EXPECT_EQ(m.calls(), QStringList{"SetProgram(20)"});
}

TEST(ChannelMenus, LockTwiceUnlocksTheSelectedChannelAndKeepsTheOthers)
{
    MenuFakes m;
    FakeChannelMixer &channels = m.fakes.channels;
    // Channel 9 is locked first; locking the selected channel 4 twice toggles it off, and each
    // change sends the whole 16-channel lock list with channel 9 still set.
    channels.setChannelLocked(9, true);
    channels.logCalls = true;
    channels.setSelectedChannel(4);
    mnuPatch_Click(40);
    EXPECT_TRUE(channels.channelLocked(4));
    mnuDrums_Click(40);
    EXPECT_FALSE(channels.channelLocked(4));
    EXPECT_TRUE(channels.channelLocked(9));
    EXPECT_EQ(m.fakes.log.starting("setLocked"),
              QStringList({"setLockedChannels(0,0,0,0,1,0,0,0,0,1,0,0,0,0,0,0)",
                           "setLockedChannels(0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0)"}));
}

TEST(MainWindowMenus, EveryMenuArrayReachesItsHandler)
{
    TempAppHome home;
    MenuFakes m;
    frmMain frame;
    // One item of each menu array is triggered through frmMain's actions, and the log must show
    // each handler's call in the same order.
    frame.menuItem("mnuDataBase", 4)->trigger();
    frame.menuItem("mnuptree", 10)->trigger();
    frame.menuItem("mnuPatch", 20)->trigger();
    frame.menuItem("mnuIDrum", 25)->trigger();
    frame.menuItem("mnuI120127", 127)->trigger();
    frame.menuItem("mnuplayer", 92)->trigger();
    frame.menuItem("mnuOptions", 9)->trigger();
    frame.menuItem("mnuUtilities", 2)->trigger();
    EXPECT_EQ(m.calls(),
              QStringList({"DB_New", "NewFolder", "SetProgram(-1)", "SetProgram(25)",
                           "SetProgram(127)", "ShowMidiInfo", "frmOptions", "frmMidiUtil"}));
}

#include "MenuCommandsTest.moc"
