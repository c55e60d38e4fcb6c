#pragma once

#include "mixer/chords/ChordEngine.h"
#include "mixer/chords/ChordSymbols.h"

#include "core/neighbours/WidgetWindow.h"

#include <QPointer>
#include <QString>

class DisplaySettings;
class PlayerSettings;
class QMdiSubWindow;
class frmChords;

struct SongState;

// The mixer's chords: the chord symbols of the loaded song and the chord engine with its
// table, as the mixer's services hand them to the player and the start-up.
class MixerChords {
public:
    // The chord names follow `display`; the chord window's keyboard resets by `player`.
    MixerChords(const DisplaySettings &display, const PlayerSettings &player);
    ~MixerChords();
    MixerChords(const MixerChords &) = delete;
    MixerChords &operator=(const MixerChords &) = delete;

    ChordSymbols &symbols() { return m_symbols; }
    ChordEngine &engine() { return m_engine; }
    ChordState &state() { return m_engine.state(); }
    const ChordSymbols &symbols() const { return m_symbols; }
    const ChordEngine &engine() const { return m_engine; }

    void setSong(SongState *song) { m_symbols.setSong(song); }

    // Reads Chords.bin of the program folder read-only; a damaged file is named once in
    // status panel 2.
    void LoadChords();

    // The chord window, loaded on first use (also hidden, for the song book's pass).
    frmChords &window();
    // Null while not loaded.
    frmChords *loadedWindow() const;

private:
    // Shows the window in the main frame and registers it, or unloads it, as the state's
    // shown flag changes.
    void showWindow(bool shown);

    const PlayerSettings &m_player;
    ChordSymbols m_symbols;
    ChordEngine m_engine;
    QPointer<frmChords> m_window;
    QPointer<QMdiSubWindow> m_sub;
    WidgetWindow m_frame;
};
