// The next-song command and the list keys of the shortcut dispatcher.

#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/LyricsServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/PlayerServices.h"
#include "core/neighbours/SharedState.h"
#include "core/shortcuts/RandomSource.h"
#include "core/shortcuts/ShortcutCommands.h"
#include "platform/ui/Beeper.h"

#include <QString>

#include <cmath>

namespace {

// A fresh random pick: 1 + the whole part of r x count, r in [0, 1).
long randomPick(long count)
{
    RandomSource &random = RandomSource::instance();
    random.reseedFromClock();
    return long(std::floor(random.next() * double(count))) + 1;
}

void loadSelectedSongIfPlaying()
{
    if (sharedState().player.Playing)
        neighbours().player->LoadSelectedSongFile();
}

void nextBooking(LibraryServices &library)
{
    const int queued = library.bookingCount();
    if (sharedState().player.RandomMode) {
        library.PlayBooking(randomPick(queued));
        return;
    }
    loadSelectedSongIfPlaying();
    library.PlayBooking(1);
}

// The next record of the grid, or a random one; the list wraps to its first record. Move n
// from the first record lands on record n + 1, so n = RecordCount reaches the end and picks
// the first record.
void nextRecord(LibraryServices &library)
{
    LibraryServices::Recordset &records = library.Data1Recordset();
    if (sharedState().player.RandomMode) {
        records.MoveFirst();
        records.Move(randomPick(records.RecordCount()));
    } else {
        records.MoveNext();
    }
    if (records.isEOF()) {
        records.MoveFirst();
        if (records.isEOF()) {
            neighbours().player->StopSong();
            records.MoveLast();
            Beeper::instance().beep();
            return;
        }
    }
    if (LyricsServices *lyrics = neighbours().lyrics)
        lyrics->ClearHighlightRow();
    loadSelectedSongIfPlaying();
    library.grdDataGrid_DblClick();
}

// The item after the selected one (the last wraps to the first), or a random one. While a
// song plays, the next one is read ahead with whole-list mode off, so the read-ahead does not
// chain another song.
void nextListItem(LibraryServices &library)
{
    const long selected = library.ListView1SelectedItem();
    if (selected == 0)
        return;
    const long count = library.ListView1Count();
    long n = 0;
    if (sharedState().player.RandomMode) {
        do {
            n = randomPick(count);
        } while (n > count);
    } else {
        n = selected + 1;
    }
    if (n > count)
        n = 1;

    library.SelectListItem(n);
    PlayerState &player = sharedState().player;
    if (player.Playing) {
        const bool kAll = player.KAllMode;
        player.KAllMode = false;
        neighbours().player->LoadSelectedSongFile();
        player.KAllMode = kAll;
    }
    library.ListView1_DblClick();
    library.ListView1_EnsureVisible();
    if (!sharedState().lyrics.LyricFullScreen)
        library.ListView1_SetFocus();
}

} // namespace

void PlayNextSong()
{
    LibraryServices *library = neighbours().library;
    if (!library || !neighbours().player)
        return;
    if (ChannelMixerServices *channels = neighbours().channels)
        channels->RestoreMasterVolume();
    neighbours().player->endSongAfter(PlayerServices::NoEarlyEnd);

    if (library->chkBooking() == 1 && library->bookingCount() > 0)
        nextBooking(*library);
    else if (library->optDBFile() == 1)
        nextRecord(*library);
    else
        nextListItem(*library);
}

void ScrollSongList(bool down)
{
    LibraryServices *library = neighbours().library;
    if (library && library->optDBFile() == 1) {
        LibraryServices::Recordset &records = library->Data1Recordset();
        if (down) {
            records.MoveNext();
            if (records.isEOF()) {
                records.MoveLast();
                Beeper::instance().beep();
            }
        } else {
            records.MovePrevious();
            if (records.isBOF()) {
                records.MoveFirst();
                Beeper::instance().beep();
            }
        }
    } else if (library) {
        const long selected = library->ListView1SelectedItem();
        const long count = library->ListView1Count();
        if (selected == 0)
            Beeper::instance().beep();
        else if (down && selected < count)
            library->SelectListItem(selected + 1);
        else if (!down && selected > 1)
            library->SelectListItem(selected - 1);
        else
            Beeper::instance().beep();
    }
    if (LyricsServices *lyrics = neighbours().lyrics)
        lyrics->ShowSongScreen();
}
