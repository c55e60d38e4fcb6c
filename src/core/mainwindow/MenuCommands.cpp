/*
 * Carries out the items of the main window's menus and of the library's and mixer's popups, chosen
 * by Index. Each handler fetches the service it needs from neighbours() at the moment of the
 * click, and that item does nothing when the service is absent. The shared state supplies the
 * current folder and the player flags the commands read. Desktop tools and web addresses go
 * through DesktopCommands, and the Help addresses come from one static HelpAddresses object.
 */
#include "core/mainwindow/MenuCommands.h"

#include "core/AppTitle.h"
#include "core/CoreState.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/mainwindow/DesktopCommands.h"
#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/DbToolsServices.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/MixerServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/OptionsServices.h"
#include "core/neighbours/PlayerServices.h"
#include "core/neighbours/SharedState.h"
#include "core/shortcuteditor/frmShortcuts.h"
#include "core/shortcuts/ExecuteShortcut.h"
#include "core/shortcuts/ShortcutTable.h"
#include "core/startup/Main.h"
#include "core/support/SupportMail.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/queue/MidiCodes.h"
#include "platform/ui/MessageBoxes.h"

#ifndef ZELVIO_SITE_ROOT
// Used only when the build defines no site root; ZELVIO_SUPPORT_EMAIL below has the same fallback.
#define ZELVIO_SITE_ROOT ""
#endif
#ifndef ZELVIO_SUPPORT_EMAIL
#define ZELVIO_SUPPORT_EMAIL ""
#endif

namespace {

// The program sent for "Set to Original": the channel's own bank and program again.
constexpr int OriginalProgram = -1;
// The mixer's picked instrument while a dialog waits for the user's pick.
constexpr int WaitingForPick = -1;
// The message number of the box shown when a folder-tree command throws.
constexpr int FolderCommandFailed = 563;
// Database 14: the grid's songs as a printed list.
constexpr int ReportPreview = 14;

QString currentFolder()
{
    return sharedState().library.CurrentFolder;
}

void toggleChannelLock()
{
    ChannelMixerServices *channels = neighbours().channels;
    if (!channels)
        return;
    // The selected channel is masked with Midi::ChannelMask before its lock is read and written,
    // so the lock is kept per MIDI channel.
    const int channel = channels->selectedChannel() & Midi::ChannelMask;
    // Each call inverts the lock, so a second click undoes the first.
    channels->setChannelLocked(channel, !channels->channelLocked(channel));
}

void setProgram(int program)
{
    // Without a mixer the program change is dropped.
    if (MixerServices *mixer = neighbours().mixer)
        mixer->SetProgram(program);
}

void showBank()
{
    if (MixerServices *mixer = neighbours().mixer)
        mixer->showBankDialog();
}

// Patch 20, 30, 40 and the same items of the drum popup.
void channelCommand(int Index)
{
    // Items 20, 30 and 40 mean the same in the melodic patch popup and the drum popup, which both
    // send here.
    switch (Index) {
    case 20:
        setProgram(OriginalProgram);
        break;
    case 30:
        showBank();
        break;
    case 40:
        toggleChannelLock();
        break;
    default:
        break;
    }
}

void runTreeCommand(LibraryServices &library, int Index)
{
    switch (Index) {
    // Items 40 and 99 act on the shared current folder, not on a folder passed with the click.
    case 10:
        library.NewFolder();
        break;
    case 20:
        library.tvwDirTree_StartLabelEdit();
        break;
    case 30:
        library.DeleteFolder();
        break;
    case 40:
        OpenFileSearch(currentFolder());
        break;
    case 99:
        library.ReloadTreeView(currentFolder());
        break;
    default:
        break;
    }
}

void playSelectedSong(LibraryServices &library)
{
    // When optDBFile() is 1, the selected row of the database grid is played; any other value
    // plays the file list's selection.
    if (library.optDBFile() == 1)
        library.grdDataGrid_DblClick();
    else
        library.ListView1_DblClick();
}

// Player 3: the selected song is read ahead (not as the next song of a whole-list play),
// then faded over to.
void fadeOutAndLoadCurrent(PlayerServices *player)
{
    PlayerState &state = sharedState().player;
    // Only a CurrentFileType of 1 is loaded ahead; any other type goes straight to the fade.
    if (player && state.CurrentFileType == 1) {
        const bool kAll = state.KAllMode;
        // KAllMode is cleared during the load, so the song is taken as the selected one rather
        // than as the next of a whole-list play. Its earlier value is put back right after.
        state.KAllMode = false;
        player->LoadSelectedSongFile();
        state.KAllMode = kAll;
    }
    // The fade and restart runs in every case, even without a player.
    ExecuteShortcut(ShortcutCode::FadeOutAndRestart);
}

void pressIfEnabled(PlayerServices &player, PlayerServices::Button button)
{
    // A disabled button is not pressed, so the menu can do no more than the button itself.
    if (!player.isEnabled(button))
        return;
    switch (button) {
    case PlayerServices::cmdPlay:
        player.cmdPlay_Click();
        break;
    case PlayerServices::cmdPause:
        player.cmdPause_Click();
        break;
    case PlayerServices::cmdStop:
        player.cmdStop_Click();
        break;
    default:
        break;
    }
}

} // namespace

HelpAddresses &helpAddresses()
{
    // Created on first use. The returned reference lets callers replace the addresses, which items
    // 20 and 30 then use.
    static HelpAddresses addresses{QStringLiteral(ZELVIO_SITE_ROOT),
                                   QStringLiteral(ZELVIO_SUPPORT_EMAIL)};
    return addresses;
}

void mnufile_Click(int Index)
{
    if (Index == 10)
        OpenFolder(currentFolder());
    else if (Index == 20)
        OpenFileSearch(currentFolder());
}

void mnuDataBase_Click(int Index)
{
    struct LibraryItem {
        int index;
        void (LibraryServices::*command)();
    };
    // These member-pointer tables map an Index to a library action or a tool window. An Index
    // found in neither table, other than 14, does nothing, and so does a matching item whose
    // service is absent.
    static constexpr LibraryItem libraryItems[] = {{4, &LibraryServices::DB_New},
                                                   {6, &LibraryServices::DB_Open},
                                                   {18, &LibraryServices::DB_Close},
                                                   {40, &LibraryServices::CompactDatabaseFile}};
    struct ToolWindow {
        int index;
        void (DbToolsServices::*show)();
    };
    static constexpr ToolWindow toolWindows[] = {{8, &DbToolsServices::frmSelect_Show},
                                                 {10, &DbToolsServices::frmImport_Show},
                                                 {12, &DbToolsServices::frmQueryes_Show},
                                                 {15, &DbToolsServices::frmReport_Show}};

    LibraryServices *library = neighbours().library;
    DbToolsServices *tools = neighbours().dbtools;
    for (const LibraryItem &item : libraryItems) {
        if (item.index == Index && library)
            (library->*item.command)();
    }
    for (const ToolWindow &item : toolWindows) {
        if (item.index == Index && tools)
            (tools->*item.show)();
    }
    // The report preview refreshes the data and the column widths before it prints the grid's
    // record source for the open database.
    if (Index == ReportPreview && library) {
        library->Data1_Refresh();
        library->SetGridColumnWidths();
        library->PrintSelectedSongs(sharedState().library.DatabaseName,
                                    library->Data1RecordSource(), 2);
    }
}

void mnuUtilities_Click(int Index)
{
    if (Index == 2 && neighbours().dbtools)
        neighbours().dbtools->frmMidiUtil_Show();
}

void mnuHelp_Click(int Index)
{
    // Items 15 and 22 open pages held in the core state; items 20 and 30 use the static help
    // addresses.
    const CoreState &core = coreState();
    switch (Index) {
    case 15:
        OpenWebAddress(core.ProductsPage);
        break;
    case 20:
        OpenWebAddress(helpAddresses().siteRoot);
        break;
    case 22:
        OpenWebAddress(core.MailingListPage);
        break;
    case 30:
        SendSupportMail(helpAddresses().supportEmail);
        break;
    case 90:
        if (OptionsServices *options = neighbours().options)
            options->frmAbout_Show();
        break;
    default:
        break;
    }
}

// A failure inside a folder action ends it with one plain box; the library's members show
// their own messages and never reach here.
void mnuptree_Click(int Index)
{
    LibraryServices *library = neighbours().library;
    if (!library)
        return;
    // Any exception a tree command throws is caught here, so a failure ends in the plain box
    // instead of leaving the handler.
    try {
        runTreeCommand(*library, Index);
    } catch (...) {
        MessageBoxes::instance().show(GetMessageText(FolderCommandFailed, QString()),
                                      QString::fromUtf8(AppTitle), MessageBoxes::NoIcon,
                                      MessageBoxes::Ok);
    }
}

void mnuPatch_Click(int Index)
{
    // Item 10 sends the melody patch from the player settings; every other Index takes the items
    // shared with the drum popup.
    if (Index == 10)
        setProgram(Settings::instance().player.MelodyPatch);
    else
        channelCommand(Index);
}

void mnuDrums_Click(int Index)
{
    channelCommand(Index);
}

void mnuIDrum_Click(int Index)
{
    // The Index of a drum-kit item is the kit's program number.
    setProgram(Index);
}

void mnuInstrument_Click(int Index)
{
    ChannelMixerServices *channels = neighbours().channels;
    // While a dialog waits for a pick, the chosen program goes to the mixer as the pick and is not
    // sent to the channel.
    if (channels && channels->pickedInstrument() == WaitingForPick)
        channels->setPickedInstrument(Index);
    else
        setProgram(Index);
}

void PlayerMenuCommand(int Index)
{
    PlayerServices *player = neighbours().player;
    LibraryServices *library = neighbours().library;
    switch (Index) {
    case 2:
        if (library)
            playSelectedSong(*library);
        break;
    case 3:
        fadeOutAndLoadCurrent(player);
        break;
    case 4:
    case 6:
    case 8:
        if (player)
            pressIfEnabled(*player, Index == 4   ? PlayerServices::cmdPlay
                                    : Index == 6 ? PlayerServices::cmdPause
                                                 : PlayerServices::cmdStop);
        break;
    case 92:
        if (player)
            player->ShowMidiInfo();
        break;
    default:
        break;
    }
}

void SetupMenuCommand(int Index)
{
    switch (Index) {
    case 9:
        if (OptionsServices *options = neighbours().options)
            options->frmOptions_Show();
        break;
    case 15: {
        // The shortcut editor runs modally on the stack, so it is gone by the time the item
        // returns.
        frmShortcuts editor(Settings::instance().display);
        editor.exec();
        break;
    }
    case 20:
        OpenSoundControlPanel();
        break;
    case 30:
        OpenDisplaySettings();
        break;
    case 40: {
        // The settings file object lives only for this case and is passed to the language dialog.
        IniFile settingsFile(AppFolder::settingsFile());
        Main::showLanguageDialog(Settings::instance(), settingsFile);
        break;
    }
    default:
        break;
    }
}
