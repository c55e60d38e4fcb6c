#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

struct SongRequest;

// The sizes of the mixer's controls that the arrangement builds the indicator row from, in
// twips: the master volume slider's left edge and the widths of the melody, chords and
// vocalist switches.
struct MixerControlSizes {
    double sliMC0Left = 0;
    double picMelodyWidth = 0, picChordsWidth = 0, picChorusWidth = 0, cmdPanicWidth = 0;
    double indicatorRowHeight = 0; // the tallest of melody, chords, chorus and panic
};

// Where the arrangement puts the mixer's controls, in twips; unset fields are left as they
// are.
struct MixerControlPlacement {
    struct Position {
        double left = 0, top = 0;
    };
    std::optional<double> sliMC0Width;
    // Master slider items 5, 6, 7 (with their captions): shown, hidden or untouched.
    std::array<std::optional<bool>, 3> masterVisible;
    std::optional<Position> picMelody, picChords, picChorus, cmdPanic;
    std::optional<double> channelStripWidth; // every channel strip
    bool channelStripsVisible = true;        // the 16 strips and the output strip
};

// What the application core, the player and the lyrics use of the mixer's window, its
// instruments and its chords: what the window shows and the dialogs it opens. The channels
// themselves (switches, controller values, masters, fade-out) are ChannelMixerServices. The
// mixer window frmIndic and, while shown, the chords window frmChords register themselves in
// the child-window registry.
class MixerServices {
public:
    virtual ~MixerServices() = default;

    // Loads the mixer window: reads [CONTROLLERS] and the channel keys.
    virtual void loadMixer() = 0;
    // Reads the chord table of the program folder.
    virtual void LoadChords() = 0;

    // The chords window shown, or unloaded, as the mixer's Chords button does it.
    virtual void toggleChordWindow() = 0;
    virtual void SetProgram(int program) = 0;
    virtual void showSoundPad() = 0;
    virtual void showBankDialog() = 0;
    // Prints the song book (chords over lyrics) of `song`: its file, under its title.
    virtual void printSongBook(const SongRequest &song) = 0;

    // Chord recognition of the song's texts, as the event table builder uses it.
    // Enters the chord of `text` (beginning with "%") found in event record `index` into the
    // song's chord list and returns the text to store; sets ChordMark and ChordShift.
    virtual QString ParseChordSymbol(const QString &text, qint32 index, int track) = 0;
    virtual int ChordMark() const = 0;  // number of the chord last parsed; 0 none
    virtual int ChordShift() const = 0; // its character offset
    // A chord type code; 0 when the text does not read as a chord.
    virtual int ChordType(const QString &text) = 0;
    virtual int SongChordCount() const = 0;

    // Applies the song's stored parameters (the player calls it once the MIDI file is open):
    // melody channel, mutes, locks, the melody instrument, tempo, key and volume go to the
    // mixer's channels, which send them, and the window shows them. `vocalist`: the file has
    // a vocalist part.
    virtual void ApplySongParams(const SongRequest &song, bool vocalist)
    {
        (void)song, (void)vocalist;
    }
    // Each channel shows its level bar (ProgBar on) or its on/off light in the strip's colour.
    virtual void ApplyChannelDisplays() {}

    // The arrangement: the sizes it reads and the places it gives the mixer's controls.
    virtual MixerControlSizes controlSizes() const { return {}; }
    virtual void placeControls(const MixerControlPlacement &placement) { (void)placement; }

    // What the player calls at song start, panic and stop. Each has a plain default until
    // the mixer overrides it.
    // Every strip disabled and shown off, the level indicators at 0 in the idle colour.
    virtual void ResetChannelIndicators() {}
    // The channel captions lblProgram empty, channel 9 with the drums caption.
    virtual void SetChannelLabels() {}
    // Sliders, check boxes and buttons back to their defaults; the vocalist picture hidden.
    virtual void ResetMixerControls() {}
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

    // The mixer's side of the player's event handler (its DispatchHost): a channel's
    // activity light lblOn (a colour 0xBBGGRR, or dark) and its level display pgrMidi
    // (0..127).
    virtual void setLblOnColour(int channel, long colour) { (void)channel, (void)colour; }
    virtual void clearLblOn(int channel) { (void)channel; }
    virtual int pgrMidi(int channel) const
    {
        (void)channel;
        return 0;
    }
    virtual void setPgrMidi(int channel, int value) { (void)channel, (void)value; }
};
