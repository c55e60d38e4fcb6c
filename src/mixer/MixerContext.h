#pragma once

#include "platform/queue/MidiCodes.h"

// What the mixer reads and calls around it: the program's shared state and the services of
// the player, the library, the core and the options dialog. One place, so the mixer's code
// reads as the handlers describe it (midiPanic(), stopSong(), ...) and a test installs its
// fakes in the program's neighbour registry.

#include "core/neighbours/SharedState.h"

#include <QChar>
#include <QString>
#include <functional>

class MidiOutput;
class QKeyEvent;
class QMimeData;

using Midi::DrumChannel;

const PlayerState &playerState();

// Player.
void midiPanic();
void stopSong();
void setMediaVolume(int volume, int pan);
void sendInstrument(int msb, int lsb, int program, int channel, int noEffects);
// The player's instrument names: "B:msb.lsb.program-" and the name for a bank above 0.0, else
// the name; the label of the selected channel (the drum kit on channel 9); empty without a
// player.
QString instrumentName(int msb, int lsb, int program);
bool channelHasBank(int channel);
QString channelInstrumentLabel(int msb, int lsb, int program);
bool songHasVocalist();
bool interruptAll();
// The tempo offset that scales the song's lyric deadlines.
void setSongTempoPercent(int percent);
// MidiOutput1 of the player; null while there is no player.
MidiOutput *playerMidiOutput();
void dropOnPlayer(const QMimeData *data, int effect, int button, int shift, double x, double y);

// Core and main window.
// False while the lyrics fill the screen or start-up books the command line.
bool focusMayMove();
// The dispatcher's keyboard mute mode (its drums-and-bass solo).
bool keyboardMuteMode();
// The dispatcher's command of shortcut position 15, which ends that mode.
void endKeyboardMuteMode();
void arrangeWindows();
void showStatusNotice(const QString &text);
// Item 6 of the main window's song menu: the quick select.
void runQuickSelect();

// Library.
bool databaseOpen();
void showSongList();
void selectQueryByKey(QChar key);
// The library's keys in a mixer window: F2 opens the quick title list; with a database open,
// Ctrl+S the quick select and Ctrl with a digit or letter the saved query of that key.
// True when the key was used.
bool handleSongListKeys(QKeyEvent *event);

// Options dialog.
bool optionsDialogAvailable();
void openOptionsOnMixerPage();
