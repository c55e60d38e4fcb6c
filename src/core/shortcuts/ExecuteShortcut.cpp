/*
 * Turns one key code into at most one command. ExecuteShortcut turns code 2 into the next-song key
 * and drops some keys while a command or fade-out runs. It then walks Commands in order and runs
 * the first entry whose match rule fits the key against the live ShortCuts table. A guard marks
 * ShortcutInProgress for the whole run. Each command reaches the other windows through
 * neighbours() and skips its work when that service is absent.
 */
#include "core/shortcuts/ExecuteShortcut.h"

#include "core/CoreState.h"
#include "core/ZelvioMod.h"
#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/ChildWindow.h"
#include "core/neighbours/DbToolsServices.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/LyricsServices.h"
#include "core/neighbours/MixerServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/PlayerServices.h"
#include "core/neighbours/SharedState.h"
#include "core/presentation/PresentationMode.h"
#include "core/shortcuts/ShortcutCommands.h"
#include "core/shortcuts/ShortcutTable.h"
#include "platform/ui/Beeper.h"

#include <QString>

#include <algorithm>

namespace {

namespace Pos = ShortcutPosition;

// Used only by volume: one keypress moves the master level by this much, within
// 0..MasterVolumeMax.
constexpr int MasterVolumeStep = 4;
constexpr int MasterVolumeMax = 127;

// Set while a command runs; every way out of the command clears it.
class InProgressGuard {
public:
    // The destructor clears the flag on every return path, including a nested ExecuteShortcut's
    // guard ending while an outer command still runs.
    InProgressGuard() { coreState().ShortcutInProgress = true; }
    ~InProgressGuard() { coreState().ShortcutInProgress = false; }
    // Not copyable, so each guard sets the flag once and clears it once.
    InProgressGuard(const InProgressGuard &) = delete;
    InProgressGuard &operator=(const InProgressGuard &) = delete;
};

void showSongScreen()
{
    if (LyricsServices *lyrics = neighbours().lyrics)
        lyrics->ShowSongScreen();
}

// Takes a member-function pointer so one helper serves every player button; a disabled button's
// command is never forced.
void clickIfEnabled(PlayerServices::Button button, void (PlayerServices::*click)())
{
    PlayerServices *player = neighbours().player;
    if (player && player->isEnabled(button))
        (player->*click)();
}

void toggleCheckBox(PlayerServices::CheckBox box, bool on)
{
    // Writes the opposite of the current mode: 0 when `on` is true, 1 when it is false, so the box
    // flips.
    if (PlayerServices *player = neighbours().player)
        player->setValue(box, on ? 0 : 1);
}

// One step of the mixer's tempo (percent) or key (semitones); the mixer holds each within
// its range.
void stepTempo(int step)
{
    if (ChannelMixerServices *channels = neighbours().channels)
        channels->setTempo(channels->tempo() + step);
    showSongScreen();
}

void stepKey(int step)
{
    if (ChannelMixerServices *channels = neighbours().channels)
        channels->setTranspose(channels->transpose() + step);
    showSongScreen();
}

// --- the commands, by position -------------------------------------------------------------

void playPause(const QString &)
{
    PlayerServices *player = neighbours().player;
    if (!player)
        return;
    // When both buttons are enabled, play wins over pause.
    if (player->isEnabled(PlayerServices::cmdPlay))
        player->cmdPlay_Click();
    else if (player->isEnabled(PlayerServices::cmdPause))
        player->cmdPause_Click();
}

void stop(const QString &)
{
    clickIfEnabled(PlayerServices::cmdStop, &PlayerServices::cmdStop_Click);
    // Stop also removes the lyric highlight and leaves presentation mode when it is on.
    if (LyricsServices *lyrics = neighbours().lyrics)
        lyrics->ClearHighlightRow();
    if (coreState().PresentationMode)
        EndPresentationMode();
}

void rewind(const QString &)
{
    clickIfEnabled(PlayerServices::cmdRewind, &PlayerServices::cmdRewind_Click);
}

void forward(const QString &)
{
    clickIfEnabled(PlayerServices::cmdForward, &PlayerServices::cmdForward_Click);
}

void nextSong(const QString &)
{
    PlayNextSong();
}

void autoNext(const QString &)
{
    const PlayerState &state = sharedState().player;
    // In scan mode the whole-list box is left alone, but the song screen is still refreshed.
    if (!state.ScanMode)
        toggleCheckBox(PlayerServices::chKAll, state.KAllMode);
    showSongScreen();
}

void scan(const QString &)
{
    toggleCheckBox(PlayerServices::chkScan, sharedState().player.ScanMode);
    showSongScreen();
}

void random(const QString &)
{
    toggleCheckBox(PlayerServices::chkRandom, sharedState().player.RandomMode);
    showSongScreen();
}

void fadeOut(const QString &)
{
    FadeOutSong();
}

void fadeOutAndRestart(const QString &)
{
    FadeOutAndRestart();
}

void setIndex(const QString &)
{
    // Type 1 (the MIDI song of the player) gets an index marker, type 2 (the MP3 song) is ignored,
    // and any other type beeps.
    switch (sharedState().player.CurrentFileType) {
    case 1:
        if (PlayerServices *player = neighbours().player)
            SetIndexMarker(*player);
        break;
    case 2:
        break;
    default:
        Beeper::instance().beep();
    }
}

// Upper case: 4 louder; lower case: 4 softer; within 0..127.
void volume(const QString &key)
{
    if (ChannelMixerServices *channels = neighbours().channels) {
        // Upper case counts as louder, so a key equal to its own upper case (a digit or sign) also
        // steps up. For example, level 125 with "V" gives 129, clamped to 127, while "v" gives
        // 121.
        const int step = key == key.toUpper() ? MasterVolumeStep : -MasterVolumeStep;
        channels->setMasterLevel(std::clamp(channels->masterLevel() + step, 0, MasterVolumeMax));
    }
    showSongScreen();
}

void tempoUp(const QString &)
{
    stepTempo(+1);
}

void tempoDown(const QString &)
{
    stepTempo(-1);
}

void keyUp(const QString &)
{
    stepKey(+1);
}

void keyDown(const QString &)
{
    stepKey(-1);
}

void melody(const QString &)
{
    if (ChannelMixerServices *channels = neighbours().channels)
        channels->toggleMelody();
    showSongScreen();
}

void drumsBassSolo(const QString &)
{
    ToggleDrumsBassSolo();
}

void vocalist(const QString &)
{
    if (ChannelMixerServices *channels = neighbours().channels)
        channels->toggleVocalist();
}

void listUp(const QString &)
{
    ScrollSongList(false);
}

void listDown(const QString &)
{
    ScrollSongList(true);
}

void focusSongList(const QString &)
{
    FocusSongList();
}

void bookSong(const QString &)
{
    if (LibraryServices *library = neighbours().library)
        library->BookSong(false, QString());
}

// The name normaliser works on the open database only.
void normalizeNames(const QString &)
{
    LibraryServices *library = neighbours().library;
    // Beeps without a database name or library, or when the library shows the file list (optDBFile
    // 0).
    if (sharedState().library.DatabaseName.isEmpty() || !library || library->optDBFile() == 0) {
        Beeper::instance().beep();
        return;
    }
    if (DbToolsServices *dbtools = neighbours().dbtools)
        dbtools->frmAutName_Show();
}

void lyricsLarger(const QString &)
{
    LyricsServices *lyrics = neighbours().lyrics;
    // The lyrics button is clicked only while enabled, so its limits stay the lyric window's.
    if (lyrics && lyrics->cmdCharPEnabled())
        lyrics->cmdCharP_Click();
}

void lyricsSmaller(const QString &)
{
    LyricsServices *lyrics = neighbours().lyrics;
    if (lyrics && lyrics->cmdCharMEnabled())
        lyrics->cmdCharM_Click();
}

void maximizeLyrics(const QString &)
{
    LyricsServices *lyrics = neighbours().lyrics;
    ChildWindow *form = lyrics ? lyrics->KaraokeForm() : nullptr;
    if (!form)
        return;
    // Toggles: maximized becomes normal, and any other state, minimized included, becomes
    // maximized.
    form->setWindowState(form->windowState() == WindowState::Maximized ? WindowState::Normal
                                                                       : WindowState::Maximized);
}

void waveSounds(const QString &)
{
    if (MixerServices *mixer = neighbours().mixer)
        mixer->showSoundPad();
}

void goToMarker(const QString &key)
{
    // The key is a single digit here, so toInt gives marker 0..9.
    if (PlayerServices *player = neighbours().player)
        player->GoToMarker(key.toInt());
}

// --- the order in which keys are compared ----------------------------------------------------

// Both: the position's character or its lower-case form. Upper, Lower: one direction of an
// up/down command. Exact: the character itself. Digit: "0" to "9". Code1: the fade-out-and-
// restart code.
enum class Match { Digit, Both, Upper, Lower, Exact, Code1 };

// `position` is unused (0) for Digit and Code1, which match without reading the table.
struct Command {
    Match match;
    int position;
    void (*run)(const QString &key);
};

// The first command that matches runs; comparisons are case-sensitive.
const Command Commands[] = {
    {Match::Digit, 0, goToMarker},
    {Match::Both, Pos::SetIndex, setIndex},
    {Match::Both, Pos::WaveSounds, waveSounds},
    {Match::Both, Pos::NormalizeNames, normalizeNames},
    {Match::Both, Pos::DrumsBassSolo, drumsBassSolo},
    {Match::Both, Pos::Volume, volume},
    {Match::Both, Pos::AutoNext, autoNext},
    {Match::Both, Pos::Scan, scan},
    {Match::Both, Pos::Random, random},
    {Match::Code1, 0, fadeOutAndRestart},
    {Match::Both, Pos::FadeOut, fadeOut},
    {Match::Both, Pos::MaximizeLyrics, maximizeLyrics},
    {Match::Both, Pos::Melody, melody},
    {Match::Both, Pos::Vocalist, vocalist},
    {Match::Both, Pos::FocusSongList, focusSongList},
    {Match::Both, Pos::Stop, stop},
    {Match::Both, Pos::PlayPause, playPause},
    {Match::Both, Pos::Forward, forward},
    {Match::Both, Pos::Rewind, rewind},
    {Match::Upper, Pos::Tempo, tempoUp},
    {Match::Lower, Pos::Tempo, tempoDown},
    {Match::Upper, Pos::Key, keyUp},
    {Match::Lower, Pos::Key, keyDown},
    {Match::Upper, Pos::LyricSize, lyricsLarger},
    {Match::Lower, Pos::LyricSize, lyricsSmaller},
    {Match::Both, Pos::BookSong, bookSong},
    {Match::Both, Pos::NextSong, nextSong},
    {Match::Exact, Pos::ListDown, listDown},
    {Match::Exact, Pos::ListUp, listUp},
};

bool matches(const Command &command, const QString &key)
{
    // Empty when the position is below 1 or beyond the table's length; every rule that reads `c`
    // then fails.
    const QString c = ShortcutKey(command.position);
    switch (command.match) {
    case Match::Digit:
        // Any digit goes to goToMarker, even one stored in the table, because this entry is first.
        return key.size() == 1 && key.at(0) >= QLatin1Char('0') && key.at(0) <= QLatin1Char('9');
    case Match::Both:
        return !c.isEmpty() && (key == c || key == c.toLower());
    case Match::Upper:
        // For a character without case, toUpper equals toLower, so the Upper entry always wins.
        // With the default "T" at Tempo, "T" steps the tempo up and "t" steps it down.
        return !c.isEmpty() && key == c.toUpper();
    case Match::Lower:
        return !c.isEmpty() && key == c.toLower();
    case Match::Exact:
        return !c.isEmpty() && key == c;
    case Match::Code1:
        // Code 1 is matched by its raw value, never through the table.
        return key == QString(QChar(ShortcutCode::FadeOutAndRestart));
    }
    // Reached only for a value outside the enumerators.
    return false;
}

// Keys that never start inside a running command: the upper-case letters of fade out, key up,
// forward, rewind and next song.
bool isDroppedWhileBusy(const QString &key)
{
    // Case-sensitive against the stored characters. With the default table, "K" (key up) is
    // dropped while busy but "k" (key down) still passes.
    for (int position : {Pos::FadeOut, Pos::Key, Pos::Forward, Pos::Rewind, Pos::NextSong}) {
        if (key == ShortcutKey(position))
            return true;
    }
    return false;
}

// A fade-out runs on timers after its command has returned; until it ends it counts as a
// command in progress.
bool commandInProgress()
{
    // Without the mixer's channels only the flag counts.
    const ChannelMixerServices *channels = neighbours().channels;
    return coreState().ShortcutInProgress || (channels && channels->fadingOut());
}

} // namespace

void ExecuteShortcut(int keyAscii)
{
    // One UTF-16 unit; codes 1 and 2 become control characters that no table position uses.
    QString key = QChar(char16_t(keyAscii));
    // Code 2 skips the busy test entirely; code 1 and the listed keys are dropped only while busy.
    if (keyAscii != ShortcutCode::NextSongAlways && commandInProgress()) {
        if (keyAscii == ShortcutCode::FadeOutAndRestart || isDroppedWhileBusy(key))
            return;
    }
    // With a table shorter than position 5 the key becomes empty and no entry matches.
    if (keyAscii == ShortcutCode::NextSongAlways)
        key = ShortcutKey(Pos::NextSong);

    // Created after the drop tests, so a dropped key leaves the flag untouched. It stays set even
    // when no entry matches.
    InProgressGuard guard;
    // The first match returns, so at most one command runs per key and the table's order settles
    // clashes.
    for (const Command &command : Commands) {
        if (matches(command, key)) {
            command.run(key);
            return;
        }
    }
}

void FocusSongList()
{
    LibraryServices *library = neighbours().library;
    if (!library)
        return;
    // Only optDBFile 1 counts as the database view; any other value focuses the file list.
    if (library->optDBFile() == 1)
        library->grdDataGrid_SetFocus();
    else
        library->ListView1_SetFocus();
}
