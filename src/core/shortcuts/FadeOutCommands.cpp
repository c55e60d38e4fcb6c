// The fade-out commands of the shortcut dispatcher.

#include "core/CoreState.h"
#include "core/Settings.h"
#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/LyricsServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/PlayerServices.h"
#include "core/neighbours/SharedState.h"
#include "core/shortcuts/ExecuteShortcut.h"
#include "core/shortcuts/ShortcutCommands.h"
#include "core/shortcuts/ShortcutTable.h"

namespace {

// What is left of the song in the player, ms. With `readAhead`, a MIDI song in whole-list mode
// reads the next song ahead first, and the time is taken again after that read. The song
// loses its early end: the fade ends it now.
long remainingTime(PlayerServices &player, bool readAhead)
{
    const PlayerState &state = sharedState().player;
    switch (state.CurrentFileType) {
    case 2:
        return state.Mp3Length - player.MPEGGetPosition();
    case 1:
        player.endSongAfter(PlayerServices::NoEarlyEnd);
        if (readAhead && state.KAllMode) {
            player.LoadSelectedSongFile();
            player.endSongAfter(PlayerServices::NoEarlyEnd);
        }
        return player.remainingSongMs();
    default:
        return 0;
    }
}

void fadeOver(long ms, FadeOutDone done)
{
    if (LyricsServices *lyrics = neighbours().lyrics)
        lyrics->ClearHighlightRow();
    if (ChannelMixerServices *channels = neighbours().channels)
        channels->FadeOut(ms, std::move(done));
    else if (done)
        done(FadeOutEnd::Completed);
}

} // namespace

// The fade runs on timers; the rest of the command runs at its end, so the next song starts
// once the faded one has stopped and the master volume is back.
void FadeOutSong()
{
    PlayerServices *player = neighbours().player;
    if (!player)
        return;
    fadeOver(remainingTime(*player, true), [](FadeOutEnd end) {
        const PlayerState &state = sharedState().player;
        if (end == FadeOutEnd::Cancelled)
            return; // the song was stopped or replaced meanwhile: that choice stands
        if (state.KAllMode && !state.Paused) {
            // A fade of no length ends inside the command: the next-song key must pass.
            coreState().ShortcutInProgress = false;
            if (const int next = ShortcutKeyCode(ShortcutPosition::NextSong))
                ExecuteShortcut(next);
        } else if (state.Paused) {
            if (PlayerServices *player = neighbours().player)
                player->endSongAfter(Settings::instance().mixer.FadeOutTime);
        }
    });
}

void FadeOutAndRestart()
{
    PlayerServices *player = neighbours().player;
    if (!player)
        return;
    fadeOver(remainingTime(*player, false), [](FadeOutEnd end) {
        LibraryServices *library = neighbours().library;
        if (end == FadeOutEnd::Cancelled || !library)
            return;
        if (library->optDBFile() == 0)
            library->ListView1_DblClick();
        else
            library->grdDataGrid_DblClick();
    });
}
