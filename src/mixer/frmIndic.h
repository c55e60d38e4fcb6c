#pragma once

#include <functional>

#include "mixer/ControllerTable.h"
#include "mixer/MixerOutput.h"

#include <QWidget>

#include <QColor>

#include <array>
#include <memory>
#include <optional>

class ChannelMixer;
class ChannelStrip;
class EngineControl;
class MidiOutput;
class MixerSettings;
class PlayerSettings;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QSlider;

// The mixer window: one strip per MIDI channel and the master section (master sliders, tempo,
// key, melody, chorus and chord switches, panic). It shows the channel mixer and forwards the
// host's clicks and slider moves to it; the channel mixer sends. The strip handlers are in
// frmIndicStrips.cpp, the master section's in frmIndicMasters.cpp.
class frmIndic : public QWidget {
    Q_OBJECT
public:
    static constexpr int Channels = ControllerTable::Channels;

    // The vocalist emulator box writes `player`; the level bars follow `mixer`. Everything
    // the channels do goes through `channels`, and the window shows what it announces.
    frmIndic(PlayerSettings &player, MixerSettings &mixer, ChannelMixer &channels,
             QWidget *parent = nullptr);
    ~frmIndic() override;

    // The output object the instrument menus send through (not owned); without one, the
    // player's MidiOutput1.
    void setMidiOutput(MidiOutput *output) { m_output.setDevice(output); }
    // The engine the vocalist-emulator box re-initialises (not owned).
    void setEngine(EngineControl *engine) { m_engine = engine; }

    // The load sequence; run once, when the window is first used.
    void Form_Load();
    void CaricaCaptionEMenu();

    // The player's calls at song start and stop.
    void ResetChannelIndicators();
    void SetChannelLabels();
    void ResetMixerControls();
    // Each channel's light takes the strip's colour; ProgBar shows the level bars in place of
    // the lights.
    void ApplyChannelDisplays();

    // What the player's event handler shows while a song plays: a channel's level.
    void setChannelLevel(int ch, int level);
    // The activity light lblOn (shown instead of the level display): a colour, or dark (the
    // strip's own colour).
    void setChannelLight(int ch, std::optional<QColor> colour);
    // The player's captions: a channel's instrument, the vocalist picture, the song's key and
    // tempo read-outs.
    void setLblProgram(int ch, const QString &caption);
    void setImgVocVisible(bool visible);
    void setLblKey(const QString &text);
    void setLblTempo(const QString &text);

    // Strip and switch handlers: the channel mixer acts, the focus moves on.
    void cmdOn_Click(int ch);
    void cmdSolo_Click(int ch);
    void cmdMelody_Click();
    void cmdChorus_Click();
    void chkVocal_Click();
    void cmdPanic_Click();

    // Instruments: the label's popup of the main window's instrument or drum-kit menu, and
    // the instrument those menus choose for the selected channel (a program, or -1 for the song's
    // own), sent at once and shown on the label.
    void lblProgram_Click(int ch);
    void SetProgram(int program);

    // Master section.
    void cmdChords_Click();
    // Shows or unloads the chord window for the Chords button; true: it is shown now.
    std::function<bool()> onChordsToggled;
    void cmdOptions_Click();

    const ControllerTable &controllers() const { return m_table; }

    // Controls, by the names the rest of the program uses.
    ChannelStrip *picMidi(int ch) const { return m_strips[std::size_t(ch)]; }
    QSlider *sliMC(int i) const { return m_sliMC[std::size_t(i)]; }
    QLabel *lblMast(int i) const { return m_lblMast[std::size_t(i)]; }
    QScrollBar *udTempo() const { return m_udTempo; }
    QScrollBar *udTrans() const { return m_udTrans; }
    QLabel *lblpTempo() const { return m_lblpTempo; }
    QLabel *lblTrans() const { return m_lblTrans; }
    QLabel *lblTempo() const { return m_lblTempo; }
    QLabel *lblKey() const { return m_lblKey; }
    QLabel *Label1() const { return m_label1; }
    QLabel *Label2() const { return m_label2; }
    QWidget *picMelody() const { return m_picMelody; }
    QWidget *picChorus() const { return m_picChorus; }
    QWidget *picChords() const { return m_picChords; }
    QPushButton *cmdMelody() const { return m_cmdMelody; }
    QPushButton *cmdChorus() const { return m_cmdChorus; }
    QPushButton *cmdChords() const { return m_cmdChords; }
    QPushButton *cmdPanic() const { return m_cmdPanic; }
    QPushButton *cmdOptions() const { return m_cmdOptions; }
    QCheckBox *chkVocal() const { return m_chkVocal; }
    QLabel *imgVoc() const { return m_imgVoc; }
    QWidget *picMidiOut() const { return m_picMidiOut; }

protected:
    void closeEvent(QCloseEvent *event) override;
    // Dropped files and text go to the player's drop handler.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildMasterSection();
    // The master items after the first stand in a column right of the first; a mixer too
    // narrow for a caption and a slider there puts the column out of sight, past its right edge.
    void placeMasterColumn();
    void buildSwitchRow();
    void buildStrips();
    void buildBottomPanel();

    // Strips.
    void sliControllerChange(QSlider *slider, int ch, int entry);
    // A slider's tool tip: the controller's name and the value shown.
    void showValueTip(QSlider *slider, int entry);
    // The channel mixer changed a channel's value of an entry: its slider follows, silently.
    void showController(int ch, int entry, int value);
    // A channel switched, sounded or left out of a solo: the strip's colour, whether it
    // takes input, and its sliders at the channel's values.
    void showChannel(int ch);
    void showSolo(int solo);
    void reinitialiseEngine();
    void moveFocusToPanic();

    // Master section.
    void sliMC_Change(int i);
    // The channel mixer moved master `i`: the slider follows.
    void showMaster(int i, int value);
    void sliMC_MousePress(int i, Qt::MouseButton button);
    void udTempo_Change();
    void udTrans_Change();
    void showTempo(int percent);
    void showKey(int semitones);
    bool handleKeyDown(QKeyEvent *event);

    PlayerSettings &m_player;
    MixerSettings &m_mixer;
    ChannelMixer &m_channels;
    ControllerTable m_table;
    MixerOutput m_output;
    EngineControl *m_engine = nullptr;
    bool m_loaded = false;
    bool m_mixerLoading = false; // code fills the sliders: they store and send nothing
    bool m_applyingTempo = false;
    bool m_applyingTrans = false;

    std::array<ChannelStrip *, Channels> m_strips{};
    std::array<QSlider *, ControllerTable::MaxEntries> m_sliMC{};
    std::array<QLabel *, ControllerTable::MaxEntries> m_lblMast{}; // item 0 is never used
    QScrollBar *m_udTempo = nullptr;
    QScrollBar *m_udTrans = nullptr;
    QLabel *m_lblpTempo = nullptr;
    QLabel *m_lblTrans = nullptr;
    QLabel *m_lblTempo = nullptr;
    QLabel *m_lblKey = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_label2 = nullptr;
    QWidget *m_picMelody = nullptr;
    QWidget *m_picChords = nullptr;
    QWidget *m_picChorus = nullptr;
    QPushButton *m_cmdMelody = nullptr;
    QPushButton *m_cmdChords = nullptr;
    QPushButton *m_cmdChorus = nullptr;
    QPushButton *m_cmdPanic = nullptr;
    QPushButton *m_cmdOptions = nullptr;
    QCheckBox *m_chkVocal = nullptr;
    QLabel *m_imgVoc = nullptr;
    QWidget *m_picMidiOut = nullptr;
};
