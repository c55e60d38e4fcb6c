/*
 * Starts and ends the self-running show by sending shortcut keys through the dispatcher, so the
 * same handlers run as for a typed key. The start shows a notice naming the Stop key and sets the
 * mode flag and the full-screen setting. It turns on whole-list and random play where they are
 * off, opens a hidden chords window, sizes the lyric window and sends the next-song key. The end
 * clears the flag, switches off the two modes where they are on, rereads VideoFullScreen from the
 * settings file and restores the lyric window.
 */
#include "core/presentation/PresentationMode.h"

#include "core/AppTitle.h"
#include "core/CoreState.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/ChildWindow.h"
#include "core/neighbours/ChordServices.h"
#include "core/neighbours/LyricsServices.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/MixerServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "core/shortcuts/ExecuteShortcut.h"
#include "core/shortcuts/ShortcutTable.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/ui/MessageBoxes.h"

namespace {

constexpr int NoticeBeforeKey = 1234;
constexpr int NoticeAfterKey = 1235;

// Sends the key of a table position through the dispatcher, as if it had been typed.
void sendKey(int position)
{
    // A position with no key code (0) sends nothing.
    if (const int code = ShortcutKeyCode(position))
        ExecuteShortcut(code);
}

ChildWindow *karaokeForm()
{
    LyricsServices *lyrics = neighbours().lyrics;
    return lyrics ? lyrics->KaraokeForm() : nullptr;
}

} // namespace

void StartPresentationMode(int mode)
{
    const QString notice = GetMessageText(NoticeBeforeKey, QString()) +
                           ShortcutKey(ShortcutPosition::Stop) +
                           GetMessageText(NoticeAfterKey, QString());
    MessageBoxes::instance().show(notice, QString::fromLatin1(AppTitle) + " - Demo mode",
                                  MessageBoxes::Information, MessageBoxes::Ok);

    coreState().PresentationMode = true;
    Settings::instance().display.VideoFullScreen = mode == 1;
    const PlayerState &player = sharedState().player;
    // The keys toggle their mode, so each is sent only while its mode is off; sending it while on
    // would switch it off.
    if (!player.KAllMode)
        sendKey(ShortcutPosition::AutoNext);
    if (!player.RandomMode)
        sendKey(ShortcutPosition::Random);
    // The mixer's command toggles as well, so it is called only while the chords window is hidden.
    if (!chordsShown()) {
        if (MixerServices *mixer = neighbours().mixer)
            mixer->toggleChordWindow();
    }
    if (ChildWindow *form = karaokeForm()) {
        // A minimized window is left alone either way.
        if (mode == 1 && form->windowState() == WindowState::Normal)
            form->setWindowState(WindowState::Maximized);
        else if (mode != 1 && form->windowState() == WindowState::Maximized)
            form->setWindowState(WindowState::Normal);
    }
    // Sent last, after whole-list and random play are set, so the song that follows is picked
    // under those modes.
    sendKey(ShortcutPosition::NextSong);
}

void EndPresentationMode()
{
    coreState().PresentationMode = false;
    const PlayerState &player = sharedState().player;
    // The same toggle keys again: a mode that is on is switched off, and one already off is left
    // alone.
    if (player.KAllMode)
        sendKey(ShortcutPosition::AutoNext);
    if (player.RandomMode)
        sendKey(ShortcutPosition::Random);

    // The show overrode it in memory only; the file may have changed while it ran.
    const IniFile ini(AppFolder::settingsFile());
    Settings::instance().display.VideoFullScreen =
        ini.readInt(QStringLiteral("OPTIONS"), QStringLiteral("VideoFullScreen"), 0) != 0;

    // Set to Normal whatever its state, so a minimized or maximized lyric window comes back
    // restored.
    if (ChildWindow *form = karaokeForm())
        form->setWindowState(WindowState::Normal);
    if (MainFrame *frame = neighbours().frame)
        frame->setPanelText(1, QString());
}
