/*
 * Thin wrappers that route mixer calls to the player, library, options and main frame services in
 * the neighbours registry, or read the shared and core state. Every service call checks its
 * pointer first. Without that service an action does nothing, and a query returns false, an empty
 * string or null. handleSongListKeys decides which library action, if any, a key press in a mixer
 * window maps to.
 */
#include "mixer/MixerContext.h"

#include "core/CoreState.h"
#include "core/Settings.h"
#include "core/arrange/ArrangeWindows.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/OptionsServices.h"
#include "core/neighbours/PlayerServices.h"
#include "core/shortcuts/ShortcutCommands.h"

#include <QKeyEvent>

namespace {

// Written to OptionsCaller just before the dialog is shown, so the dialog knows the mixer opened
// it.
constexpr long MixerOptionsPage = 2; // OptionsCaller of the mixer

} // namespace

const PlayerState &playerState()
{
    return sharedState().player;
}

void midiPanic()
{
    if (PlayerServices *player = neighbours().player)
        player->MidiPanic();
}

void stopSong()
{
    if (PlayerServices *player = neighbours().player)
        player->StopSong();
}

void setMediaVolume(int volume, int pan)
{
    if (PlayerServices *player = neighbours().player)
        player->MPEGSetVolume(volume, pan);
}

void sendInstrument(int msb, int lsb, int program, int channel, int noEffects)
{
    if (PlayerServices *player = neighbours().player)
        player->SendInstrument(msb, lsb, program, channel, noEffects);
}

QString instrumentName(int msb, int lsb, int program)
{
    PlayerServices *player = neighbours().player;
    // An empty QString stands for no name when there is no player.
    return player ? player->InstrumentName(msb, lsb, program) : QString();
}

bool channelHasBank(int channel)
{
    PlayerServices *player = neighbours().player;
    return player && player->ChannelHasBank(channel);
}

QString channelInstrumentLabel(int msb, int lsb, int program)
{
    PlayerServices *player = neighbours().player;
    return player ? player->ChannelInstrumentLabel(msb, lsb, program) : QString();
}

void dropOnPlayer(const QMimeData *data, int effect, int button, int shift, double x, double y)
{
    if (PlayerServices *player = neighbours().player)
        player->Form_OLEDragDrop(data, effect, button, shift, x, y);
}

bool songHasVocalist()
{
    PlayerServices *player = neighbours().player;
    return player && player->Vocalist();
}

bool interruptAll()
{
    PlayerServices *player = neighbours().player;
    return player && player->InterruptAll();
}

void setSongTempoPercent(int percent)
{
    if (PlayerServices *player = neighbours().player)
        player->setTempoPercent(percent);
}

MidiOutput *playerMidiOutput()
{
    PlayerServices *player = neighbours().player;
    return player ? player->midiOutput1() : nullptr;
}

bool focusMayMove()
{
    // Both conditions must be clear for focus to move.
    return !sharedState().lyrics.LyricFullScreen && !coreState().BookingFromCommandLine;
}

bool keyboardMuteMode()
{
    return coreState().DrumsBassSolo;
}

void endKeyboardMuteMode()
{
    ToggleDrumsBassSolo();
}

void arrangeWindows()
{
    ArrangeWindows();
}

void showStatusNotice(const QString &text)
{
    // The notice goes to panel 2 of the main frame; nothing is shown when there is no frame.
    if (MainFrame *frame = neighbours().frame)
        frame->setPanelText(2, text);
}

bool handleSongListKeys(QKeyEvent *event)
{
    // The keypad bit is masked out, so F2 or Ctrl with a digit on the number pad counts the same
    // as on the main keys.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // F2 needs no modifier and no open database.
    if (event->key() == Qt::Key_F2 && mods == Qt::NoModifier) {
        showSongList();
        return true;
    }
    // Every other key needs the Ctrl bit and an open database; other modifiers held with Ctrl are
    // not checked.
    if (!(mods & Qt::ControlModifier) || !databaseOpen())
        return false;
    // Checked before the range test because S lies inside 0..Z and would otherwise select the
    // query of key S.
    if (event->key() == Qt::Key_S) {
        runQuickSelect(); // item 6 of the song menu
        return true;
    }
    // Qt's codes for Key_0..Key_9 and Key_A..Key_Z equal their ASCII codes, so QChar gives the
    // digit or the upper-case letter whether or not Shift is held.
    if (event->key() >= Qt::Key_0 && event->key() <= Qt::Key_Z) {
        selectQueryByKey(QChar(event->key()));
        return true;
    }
    return false;
}

bool databaseOpen()
{
    // A database counts as open whenever its name is non-empty.
    return !sharedState().library.DatabaseName.isEmpty();
}

void runQuickSelect()
{
    if (LibraryServices *library = neighbours().library)
        library->QuickSelect();
}

void showSongList()
{
    if (LibraryServices *library = neighbours().library)
        library->ShowSongList();
}

void selectQueryByKey(QChar key)
{
    if (LibraryServices *library = neighbours().library)
        library->SelectQueryByKey(key);
}

bool optionsDialogAvailable()
{
    return neighbours().options != nullptr;
}

void openOptionsOnMixerPage()
{
    OptionsServices *options = neighbours().options;
    if (!options)
        return;
    // Skipped entirely without an options service, so OptionsCaller is only changed when the
    // dialog will actually be shown.
    coreState().OptionsCaller = MixerOptionsPage;
    options->frmOptions_Show();
}
