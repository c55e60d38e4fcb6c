#pragma once

#include "core/neighbours/MixerServices.h"
#include "core/neighbours/WidgetWindow.h"
#include "mixer/SongParams.h"
#include "mixer/chords/MixerChords.h"
#include "mixer/frmIndic.h"
#include "mixer/songbook/SongBookCollector.h"

#include <QPointer>

#include <array>
#include <memory>

class ChannelMixer;
class EngineControl;
class MidiOutput;
class QScrollBar;
class DisplaySettings;
class PlayerSettings;
class TimerHost;
class Clock;
struct Settings;

// The mixer as the rest of the program reaches it: the window frmIndic inside the main frame,
// what it shows for the player, the song's stored parameters, and the places the arrangement
// gives its controls.
class MixerWindow : public MixerServices, private SongParamsView {
public:
    // The song book steps on `timers` (the player's) and times itself by `clock` (the
    // engine's). The switches, chords and song book read and set the groups of `settings`.
    // The channels belong to `channels`; the window shows and calls it.
    MixerWindow(Settings &settings, ChannelMixer &channels, TimerHost &timers, const Clock &clock);
    ~MixerWindow() override;

    frmIndic &window() { return *m_window; }

    // An output object of its own (tests; the player's MidiOutput1 otherwise) and the engine
    // that the vocalist-emulator box re-initialises.
    void setMidiOutput(MidiOutput *output);
    void setEngine(EngineControl *engine);

    void loadMixer() override;
    void ApplyChannelDisplays() override;
    void LoadChords() override { m_chords.LoadChords(); }
    // The program's song, whose chord records the symbol parser marks.
    void setSong(SongState *song) { m_chords.setSong(song); }
    MixerChords &chords() { return m_chords; }

    void ResetChannelIndicators() override;
    void SetChannelLabels() override;
    void ResetMixerControls() override;
    void setLblOnColour(int channel, long colour) override;
    void clearLblOn(int channel) override;
    int pgrMidi(int channel) const override;
    void setPgrMidi(int channel, int value) override;
    void ChannelLightsOff() override;
    void setLblProgram(int channel, const QString &caption) override;
    void setImgVocVisible(bool visible) override;
    void setLblKey(const QString &text) override;
    void setLblTempo(const QString &text) override;

    // The song's stored parameters, with the player's settings of the moment.
    void ApplySongParams(const SongRequest &song, bool vocalist) override;

    void toggleChordWindow() override;
    void SetProgram(int program) override { m_window->SetProgram(program); }
    // The sound-effects pad and the bank dialog (for the selected channel), each modal.
    void showSoundPad() override;
    void showBankDialog() override;
    // The song book comes with its own window.
    void printSongBook(const SongRequest &song) override;
    void AddSongBookLyric(const QString &text, qint32 time, int line, int position) override
    {
        m_songBook->AddSongBookLyric(text, time, line, position);
    }
    void AddSongBookChord(qint32 time) override { m_songBook->AddSongBookChord(time); }
    SongBookCollector &songBook() { return *m_songBook; }

    QString ParseChordSymbol(const QString &text, qint32 index, int) override
    {
        return m_chords.symbols().ParseChordSymbol(text, index);
    }
    int ChordMark() const override { return m_chords.symbols().ChordMark(); }
    int ChordShift() const override { return m_chords.symbols().ChordShift(); }
    int ChordType(const QString &text) override;
    int SongChordCount() const override { return m_chords.symbols().SongChordCount(); }
    QString SongChord(int n) const override { return m_chords.symbols().SongChord(n); }
    void ResetSongChords() override { m_chords.symbols().ResetSongChords(); }
    QString TranslateChordText(const QString &coded) const override
    {
        return ChordSymbols::TranslateChordText(coded, italianNotation(), transpose());
    }
    void ResetNoteStates() override { m_chords.engine().ResetNoteStates(); }
    void ChordNoteEvent(int channel, int note, int value) override
    {
        m_chords.engine().ChordNoteEvent(channel, note, value);
    }
    void RecognizeChord() override { m_chords.engine().RecognizeChord(); }
    void ClearKeyboard() override;
    void clearPrevChords() override;
    void resetChordChannelButtons() override;
    QString LastChordName() const override { return m_chords.engine().LastChordName(); }

    MixerControlSizes controlSizes() const override;
    void placeControls(const MixerControlPlacement &placement) override;

private:
    void wrapControls();
    bool italianNotation() const;
    int transpose() const;
    void placeMasters(const MixerControlPlacement &placement);

    // SongParamsView.
    void setMelodyToolTip(const QString &text) override;
    void setProgramLabel(int channel, const QString &text) override;

    const DisplaySettings &m_display;
    const PlayerSettings &m_player;
    ChannelMixer &m_channels;

    MixerChords m_chords;
    std::unique_ptr<SongBookCollector> m_songBook;
    QPointer<frmIndic> m_window; // owned by its sub-window once loaded, by this object before
    bool m_loaded = false;
    WidgetWindow m_frame;
    // The controls the arrangement places, in twips.
    std::array<WidgetWindow, 8> m_sliMC;
    std::array<WidgetWindow, 8> m_lblMast;
    std::array<WidgetWindow, 16> m_picMidi;
    WidgetWindow m_picMelody, m_picChords, m_picChorus, m_cmdPanic, m_picMidiOut;
};
