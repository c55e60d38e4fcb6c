#pragma once

#include "core/IndexMarkerHost.h"
#include "core/neighbours/SongRequest.h"

#include <QByteArray>
#include <QString>

class EngineControl;
class MidiOutput;
class QMimeData;

// What the application core uses of song playback. The player window frmPlay registers itself
// in the child-window registry (Neighbours::windows) when it loads. The play position, the
// event table and the markers come through IndexMarkerHost.
class PlayerServices : public IndexMarkerHost {
public:
    // sliOut, the position slider, is enabled exactly while a loaded song can play.
    enum Button { cmdPlay, cmdPause, cmdStop, cmdForward, cmdRewind, cmdInizio, sliOut };
    enum CheckBox { chKAll, chkScan, chkRandom };

    virtual ~PlayerServices() = default;

    // Load handler: reads [LOAD] MIDIDEVICE and opens that output device.
    virtual void frmPlay_Load() = 0;

    // The steps of the unload handler; frmPlay_Unload runs them in their order.
    virtual void InterrompiTutto() = 0;   // stops timers, engine and output
    virtual void MPEGClose() = 0;         // closes the media player
    virtual void MidiReset(int kind) = 0; // kind 0: all reset messages
    virtual void CloseMidiOutput() = 0;   // closes the MIDI output when it is open

    // The player window's unload handler: stop everything, close the media player, reset and
    // close the output, then release the engine.
    void frmPlay_Unload(EngineControl &engine);

    // Makes `request` the current song, then loads and starts it by its file type.
    virtual void PlaySong(const SongRequest &request) = 0;
    // The song PlaySong was last given (its file is cleared when it cannot be opened).
    virtual SongRequest currentSong() const { return {}; }
    // The library could not hand over the song it was to play (its file is missing, or the
    // file system did not answer): the song in play goes on, and with All on the next song
    // follows, counted with the songs the player refuses itself.
    virtual void songUnavailable() {}
    // The player's error label lblErrore.
    virtual void setLblErrore(const QString &text) = 0;
    // Stops whatever plays and resets the play state, the displays and the lyric windows.
    virtual void StopSong() = 0;
    // Fills the table of the GM, GS and XG reset messages.
    virtual void InitResetSysex() = 0;

    // Transport buttons: their actions and their Enabled state (cmdInizio, go to start, is
    // enabled exactly while a song is loaded).
    virtual void cmdPlay_Click() = 0;
    virtual void cmdPause_Click() = 0;
    virtual void cmdStop_Click() = 0;
    virtual void cmdForward_Click() = 0;
    virtual void cmdRewind_Click() = 0;
    virtual bool isEnabled(Button button) const = 0;

    // The check boxes chKAll, chkScan and chkRandom: setting the value (1 or 0) runs their
    // click handlers, which switch KAllMode, ScanMode and RandomMode.
    virtual int value(CheckBox box) const = 0;
    virtual void setValue(CheckBox box, int value) = 0;

    // Jumps to marker n when it is set (0 is the index marker).
    virtual void GoToMarker(int n) = 0;
    // Resolves and reads ahead the song selected in the library; returns its size.
    virtual long LoadSelectedSongFile() = 0;
    // Position of the media song, ms.
    virtual long MPEGGetPosition() = 0;
    // The player window's drop handler; the frame hands its drops on unchanged.
    virtual void Form_OLEDragDrop(const QMimeData *data, int effect, int button, int shift,
                                  double x, double y) = 0;
    // Shows the MIDI information window, or beeps when the player forbids it now.
    virtual void ShowMidiInfo() = 0;
    // The ID3v1 and Lyrics3 v2 fields of a media file, ready for a message box.
    virtual QString ShowMP3Info(const QString &path) = 0;
    // A song is being loaded (its table is being built): the song book waits for it.
    virtual bool LoadingControls() const { return false; }
    // The 988-byte header record of the last MIDI file opened.
    virtual QByteArray MidiFileHeader() const = 0;
    // Product name of the player's MIDI output device (MidiOutput1.ProductName).
    virtual QString MidiOutput1ProductName() const = 0;
    // Height of the marker button panel picMarker, twips.
    virtual double picMarkerHeight() const = 0;

    // The channel messages the mixer, the chord window and the options send through the
    // player; plain defaults send nothing.
    // All notes off and all sound off on every channel; the mixer's lights go dark.
    virtual void MidiPanic() {}
    // Bank select MSB and LSB and the program on a channel; with noEffects 0 also the
    // chorus and reverb sends.
    virtual void SendInstrument(int msb, int lsb, int program, int channel, int noEffects)
    {
        (void)msb, (void)lsb, (void)program, (void)channel, (void)noEffects;
    }
    // The name of an instrument ("B:msb.lsb.program-" and the name for a bank above 0.0).
    virtual QString InstrumentName(int msb, int lsb, int program)
    {
        (void)msb, (void)lsb;
        return QString::number(program);
    }
    // The channel's instrument has a bank other than 0.0.
    virtual bool ChannelHasBank(int channel)
    {
        (void)channel;
        return false;
    }
    // The mixer's label of the selected channel's instrument (the drum kit on channel 9).
    virtual QString ChannelInstrumentLabel(int msb, int lsb, int program)
    {
        return InstrumentName(msb, lsb, program);
    }
    // The player's one MIDI output object; null while there is no player.
    virtual MidiOutput *midiOutput1() { return nullptr; }

    // What the mixer reads and calls besides: the stop-everything request InterruptAll, the
    // vocalist part of the loaded song (Midifile1.Vocalist), the tempo offset in percent that
    // scales the song's lyric deadlines (the mixer's udTempo; PlayBackRate goes to
    // MidiOutput1), and the volume (0..127) and balance (-100..100) of the media song.
    virtual bool InterruptAll() const { return false; }
    // What is left of the MIDI song in the player, ms: from the record the pump handled last
    // to its last record.
    virtual long remainingSongMs() { return 0; }
    // The song in play ends early (the dispatch starts the fade-out) once its play time
    // reaches `seconds`; NoEarlyEnd lets it play to its end.
    static constexpr long NoEarlyEnd = 99999;
    virtual void endSongAfter(long seconds) { (void)seconds; }
    virtual bool Vocalist() const { return false; }
    virtual void setTempoPercent(int percent) { (void)percent; }
    virtual void MPEGSetVolume(int volume, int pan) { (void)volume, (void)pan; }

    // What a save of the options changes in the player: the play timer Timer2 (it pumps the
    // song while the player is timer-driven), and the output device, reopened from
    // MidiOutDevice (a device that fails is reported, and the mapper -1 is opened instead).
    virtual void setTimer2Enabled(bool enabled) { (void)enabled; }
    virtual int MidiOutDevice() const { return -1; }
    virtual void setMidiOutDevice(int device) { (void)device; }
    virtual void OpenMidiOutDevice() {}

    // The marker buttons take the karaoke font (the lyrics window's font loading).
    virtual void SetKarFont(const QString &name) { (void)name; }
};
