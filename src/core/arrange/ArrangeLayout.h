#pragma once

#include "core/CoreState.h"
#include "core/neighbours/ChildWindow.h"

#include <array>
#include <optional>

// The tiling of the main window's children, as a pure function: every input is a value, every
// placement an output. All geometry is in twips, relative to the frame's client area.
//
// Left column, bottom up: the player, the chords window (while shown, no taller than the room
// above the player), the lyric window and the library filling the rest. Right column: the
// mixer, the recording window below it. A column too short for the lyric window at its own
// height and the library with its least rows (a small screen) gives the library those rows and
// the lyric window the rest, down to the least that shows its band and rows. While the lyrics
// are enlarged, lyrics, chords and library span the width, the mixer's master section sits
// beside the player (its channel strips hidden), a shown recording window stands at the top of
// the right column beside the library, and the lyric window takes the room a singer needs:
// whatever the windows above leave, and at least EnlargedLyricShare of the client height.

struct Geometry {
    double left = 0, top = 0, width = 0, height = 0;
};

struct ArrangeInput {
    double frameWidth = 0;  // W: outer width of the frame
    double frameHeight = 0; // H: outer height of the frame
    WindowState frameState = WindowState::Normal;
    double statusBarHeight = 0;
    WindowMetrics metrics; // pixels

    bool lyricFullScreen = false;
    bool karaokeEnlarged = false;
    bool video2Loaded = false; // the rows show on the second window: frmLyric keeps its band
    bool recordShown = false;
    bool chordsShown = false;
    long markersVisible = 1; // 0 never, 1 always, 2 only while the frame is maximized
    long playerFormHeight = 0;
    double picMarkerHeight = 0;
    int controllerUpperBound = -1; // upper bound of the mixer's master controllers

    // Current geometry of the windows (a missing window: all zero).
    Geometry play, chords, lyric, dataGrid, indic, record;

    // Mixer controls whose sizes the indicator row is built from.
    double sliMC0Left = 0;
    double picMelodyWidth = 0, picChordsWidth = 0, picChorusWidth = 0, cmdPanicWidth = 0;
    double indicatorRowHeight = 0; // the tallest of the row's controls

    // Inner height the library's controls take at their design size.
    double libraryDesignHeight = 0;

    // Outer heights for a short column; 0 where a window does not tell. The lyric window's own
    // height (its band and rows at its font size) and the least that still shows them; the
    // library's least, with its least rows of songs whole.
    double lyricOwnHeight = 0;
    double lyricLeastHeight = 0;
    double libraryLeastHeight = 0;
};

// New values for a window; unset fields are left as they are.
struct Placement {
    std::optional<double> left, top, width, height;
};

struct ControlPosition {
    double left = 0, top = 0;
};

struct ArrangeOutput {
    bool arranged = false; // false: minimized frame or full-screen lyrics, nothing moves
    bool result = false;   // the lyric window's top came out below 1800 twips

    Placement play, chords, lyric, dataGrid, indic, record;

    // Mixer controls.
    std::optional<double> sliMC0Width;
    // Master slider items 5, 6, 7 (with their lblMast captions): shown, hidden or untouched.
    std::array<std::optional<bool>, 3> masterVisible;
    std::optional<ControlPosition> picMelody, picChords, picChorus, cmdPanic;
    std::optional<double> channelStripWidth; // every picMidi item
    // The channel strips and the panel below them (picMidi, picMidiOut) shown or hidden.
    bool channelStripsVisible = true;
};

// Least share of the client height the enlarged lyric window takes.
inline constexpr double EnlargedLyricShare = 0.55;

// Whether the player's marker buttons take room: 0 never, 1 always, 2 or more only while the
// frame is maximized.
bool IsOptionShown(long n, WindowState frameState);

ArrangeOutput ArrangeLayout(const ArrangeInput &in);
