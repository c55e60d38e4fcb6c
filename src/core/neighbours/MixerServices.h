#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class Control;
struct SongRequest;

// How a fade-out ended: it ran its time and stopped the song; a pause cut it short; or the
// song was stopped, replaced or left scan mode meanwhile. The master volume is back in every
// case.
enum class FadeOutEnd { Completed, Paused, Cancelled };
using FadeOutDone = std::function<void(FadeOutEnd)>;

// What the application core uses of the mixer, instruments and chords. The mixer window
// frmIndic and, while shown, the chords window frmChords register themselves in the
// child-window registry.
class MixerServices {
public:
    virtual ~MixerServices() = default;

    // Load handler of frmIndic: reads [CONTROLLERS] and the channel keys.
    virtual void frmIndic_Load() = 0;
    // Reads the chord table of the program folder.
    virtual void LoadChords() = 0;

    virtual void cmdMelody_Click() = 0;
    virtual void cmdChorus_Click() = 0;
    virtual void cmdOn_Click(int channel) = 0;
    // Lowers the master volume over `ms` (at most FadeOutTime seconds), then stops the song;
    // returns at once and calls `done` when the fade has ended. A call while a fade runs is
    // ignored, and its `done` never runs.
    virtual void FadeOut(long ms, FadeOutDone done = {}) = 0;
    virtual void cmdChords_Click() = 0;
    virtual void SetProgram(int program) = 0;
    virtual void frmWaveSound_Show() = 0;
    virtual void frmBank_Show() = 0;
    // Prints the song book (chords over lyrics) of `song`: its file, under its title.
    virtual void frmChords_cmdPrint_Click(const SongRequest &song) = 0;

    // Chord recognition of the song's texts, as the event table builder uses it.
    // Enters the chord of `text` (beginning with "%") found in event record `index` into the
    // song's chord list and returns the text to store; sets ChordMark and ChordShift.
    virtual QString ParseChordSymbol(const QString &text, qint32 index, int track) = 0;
    virtual int ChordMark() const = 0;  // number of the chord last parsed; 0 none
    virtual int ChordShift() const = 0; // its character offset
    // A chord type code; 0 when the text does not read as a chord.
    virtual int ChordType(const QString &text) = 0;
    virtual int SongChordCount() const = 0;

    // What a song's stored parameters set in the mixer window (the library's ApplySongParams
    // and RestoreMasterVolume); tempo, key, mutes and locks go to the mixer's channels. The
    // mixer window overrides them; the controls' own change handlers then send, as a user's
    // change would.
    // Each channel shows its level bar (ProgBar on) or its on/off light in the strip's colour.
    virtual void ApplyChannelDisplays() {}
    // Tool tip of the melody button cmdMelody.
    virtual void setMelodyToolTip(const QString &text) { (void)text; }
    // Colour (console palette 0..15) of a channel's switch picture picBut.
    virtual void setChannelButtonColour(int channel, int paletteColour)
    {
        (void)channel, (void)paletteColour;
    }
    // A channel's program label lblProgram.
    virtual void setProgramLabel(int channel, const QString &text) { (void)channel, (void)text; }
    // A channel's volume slider sliOut (0..127); its change handler sends the first controller.
    virtual void setChannelVolume(int channel, int value) { (void)channel, (void)value; }

    // Mixer controls the arrangement places (items that do not exist are never asked for:
    // sliMC 0 and 5..7, lblMast 5..7, picMidi 0..15).
    virtual Control &sliMC(int item) = 0;
    virtual Control &lblMast(int item) = 0;
    virtual Control &picMelody() = 0;
    virtual Control &picChords() = 0;
    virtual Control &picChorus() = 0;
    virtual Control &cmdPanic() = 0;
    virtual Control &picMidi(int channel) = 0;
    virtual Control &picMidiOut() = 0;

    // What the player calls at song start, panic and stop. Each has a plain default until
    // the mixer overrides it.
    // A running fade-out ends at once, with the master volume back (its `done` hears
    // Cancelled): another song is loading, or the song was stopped.
    virtual void CancelFadeOut() {}
    // The 16 level indicators to 0 in the idle colour; the per-channel note states cleared.
    virtual void ResetChannelIndicators() {}
    // The channel captions lblProgram empty, channel 9 with the drums caption.
    virtual void SetChannelLabels() {}
    // Sliders, check boxes and buttons back to their defaults; the vocalist picture hidden.
    virtual void ResetMixerControls() {}
    // Every channel's value of controller 7 at 127, of 10 at 64, of the others at 0.
    virtual void ResetControllerTable() {}
    // The chord engine forgets every held note.
    virtual void ResetNoteStates() {}
    // Every channel's activity light lblOn goes dark (takes its meter picture's colour).
    virtual void ChannelLightsOff() {}
    // The caption lblProgram of one channel, and the vocalist picture imgVoc.
    virtual void setLblProgram(int channel, const QString &caption)
    {
        (void)channel, (void)caption;
    }
    virtual void setImgVocVisible(bool visible) { (void)visible; }
    // The key and tempo labels of the mixer.
    virtual void setLblKey(const QString &text) { (void)text; }
    virtual void setLblTempo(const QString &text) { (void)text; }
    // The chord window: its keyboard released and its labels emptied, its list of previous
    // chords emptied, and its channel buttons (all but the drums) back to black.
    virtual void ClearKeyboard() {}
    virtual void clearPrevChords() {}
    virtual void resetChordChannelButtons() {}
    // A new song: no chord parsed yet and none in the song's list.
    virtual void ResetSongChords() {}
    // The chord engine as the player's event handler feeds it: a note held (value 1) or
    // released (0) on a channel, a recognition pass, and the name the last pass found while
    // the song book collects chords.
    virtual void ChordNoteEvent(int channel, int note, int value)
    {
        (void)channel, (void)note, (void)value;
    }
    virtual void RecognizeChord() {}
    virtual QString LastChordName() const { return {}; }
    // While the song book collects the song: a syllable just sung (its text, time, lyric line
    // and 1-based position in it), and the chord last recognised, heard at `time`.
    virtual void AddSongBookLyric(const QString &text, qint32 time, int line, int position)
    {
        (void)text, (void)time, (void)line, (void)position;
    }
    virtual void AddSongBookChord(qint32 time) { (void)time; }
    // Display text of a coded chord text, in the user's notation and the current key.
    virtual QString TranslateChordText(const QString &coded) const { return coded; }
    // The n-th chord of the song (1-based) in coded form; empty outside the list.
    virtual QString SongChord(int n) const
    {
        (void)n;
        return {};
    }

    // The Value of a master slider sliMC (item 0: the master volume, 0..127); setting it
    // applies the new level.
    virtual int sliMCValue(int item) const = 0;
    virtual void setSliMCValue(int item, int value) = 0;

    // The mixer's side of the player's event handler (its DispatchHost): a channel's
    // activity light lblOn (a colour 0xBBGGRR, or dark), its level display pgrMidi (0..127),
    // its strip starting to take input, one of its sliders (0 sliOut .. 3 sliC3; the change
    // handler stores and sends), and whether a fade-out runs. The song's own values of the
    // listed controllers (a reset-all-controllers message resets the channel's values).
    virtual void setLblOnColour(int channel, long colour) { (void)channel, (void)colour; }
    virtual void clearLblOn(int channel) { (void)channel; }
    virtual int pgrMidi(int channel) const
    {
        (void)channel;
        return 0;
    }
    virtual void setPgrMidi(int channel, int value) { (void)channel, (void)value; }
    virtual void enablePicMidi(int channel) { (void)channel; }
    virtual void setChannelSlider(int slider, int channel, int value)
    {
        (void)slider, (void)channel, (void)value;
    }
    virtual void StoreControllerValue(int channel, int controller, int value)
    {
        (void)channel, (void)controller, (void)value;
    }
    virtual void ResetChannelControllers(int channel) { (void)channel; }
};
