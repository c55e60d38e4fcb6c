/*
 * Connects the pure tiling in ArrangeLayout to the live windows. gatherInput reads the frame,
 * shared state, settings and each neighbour into one ArrangeInput, and ArrangeLayout turns it into
 * an ArrangeOutput. ArrangeWindows then applies that output window by window and hands the mixer
 * its control placement. A missing window or neighbour is read as zeros and skipped when applying,
 * so the layout runs with whatever windows exist; the small helpers only convert between window
 * objects and the layout's value types.
 */
#include "core/arrange/ArrangeWindows.h"

#include "core/CoreState.h"
#include "core/Settings.h"
#include "core/arrange/ArrangeLayout.h"
#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/ChordServices.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/LyricsServices.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/MixerServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/PlayerServices.h"
#include "core/neighbours/SharedState.h"

#include <algorithm>

namespace {

// A null window gives an all-zero Geometry, which is the layout's sign of a missing window.
Geometry geometryOf(const ChildWindow *w)
{
    if (!w)
        return {};
    return {w->left(), w->top(), w->width(), w->height()};
}

// Writes only the fields the layout set, so a window keeps any value left unset; a null window is
// ignored.
void apply(ChildWindow *w, const Placement &p)
{
    if (!w)
        return;
    if (p.left)
        w->setLeft(*p.left);
    if (p.top)
        w->setTop(*p.top);
    if (p.width)
        w->setWidth(*p.width);
    if (p.height)
        w->setHeight(*p.height);
}

std::optional<MixerControlPlacement::Position> positionOf(const std::optional<ControlPosition> &p)
{
    if (!p)
        return std::nullopt;
    return MixerControlPlacement::Position{p->left, p->top};
}

ArrangeInput gatherInput(const Neighbours &n)
{
    const SharedState &shared = sharedState();
    ArrangeInput in;
    in.frameWidth = n.frame->frameWidth();
    in.frameHeight = n.frame->frameHeight();
    in.frameState = n.frame->frameState();
    in.statusBarHeight = n.frame->statusBarHeight();
    in.metrics = coreState().metrics;
    in.lyricFullScreen = shared.lyrics.LyricFullScreen;
    in.karaokeEnlarged = Settings::instance().display.KaraokeEnlarged;
    in.video2Loaded = shared.lyrics.Video2Loaded;
    in.recordShown = n.windows.frmRecord && n.windows.frmRecord->isVisible();
    in.chordsShown = chordsShown();
    in.markersVisible = Settings::instance().display.MarkersVisible;
    in.playerFormHeight = shared.player.PlayerFormHeight;
    in.picMarkerHeight = n.player ? n.player->picMarkerHeight() : 0;
    in.controllerUpperBound = masterControllers().upperBound();
    in.play = geometryOf(n.windows.frmPlay);
    // The chords window counts as missing while hidden, so the layout gets zeros rather than its
    // last geometry.
    in.chords = geometryOf(chordsShown() ? n.windows.frmChords : nullptr);
    in.lyric = geometryOf(n.windows.frmLyric);
    in.dataGrid = geometryOf(n.windows.frmDataGrid);
    in.indic = geometryOf(n.windows.frmIndic);
    in.record = geometryOf(n.windows.frmRecord);
    // Without the mixer the indicator row's sizes stay zero; likewise the library's and lyric
    // window's heights below, which the layout reads as "does not tell".
    if (n.mixer) {
        const MixerControlSizes sizes = n.mixer->controlSizes();
        in.sliMC0Left = sizes.sliMC0Left;
        in.picMelodyWidth = sizes.picMelodyWidth;
        in.picChordsWidth = sizes.picChordsWidth;
        in.picChorusWidth = sizes.picChorusWidth;
        in.cmdPanicWidth = sizes.cmdPanicWidth;
        in.indicatorRowHeight = sizes.indicatorRowHeight;
    }
    if (n.library) {
        in.libraryDesignHeight = n.library->designHeight();
        in.libraryLeastHeight = n.library->leastHeight();
    }
    if (n.lyrics) {
        in.lyricOwnHeight = n.lyrics->ownHeight();
        in.lyricLeastHeight = n.lyrics->leastHeight();
    }
    return in;
}

MixerControlPlacement mixerPlacement(const ArrangeOutput &out)
{
    MixerControlPlacement p;
    p.sliMC0Width = out.sliMC0Width;
    p.masterVisible = out.masterVisible;
    p.picMelody = positionOf(out.picMelody);
    p.picChords = positionOf(out.picChords);
    p.picChorus = positionOf(out.picChorus);
    p.cmdPanic = positionOf(out.cmdPanic);
    p.channelStripWidth = out.channelStripWidth;
    p.channelStripsVisible = out.channelStripsVisible;
    return p;
}

} // namespace

bool ArrangeWindows()
{
    Neighbours &n = neighbours();
    if (!n.frame)
        return false;
    // The input is gathered fresh on every call, so the layout always works from the windows'
    // current geometry.
    const ArrangeOutput out = ArrangeLayout(gatherInput(n));
    if (!out.arranged)
        return false;

    apply(n.windows.frmPlay, out.play);
    // The chords placement is applied only while shown, matching the zero input given for it when
    // hidden.
    if (chordsShown())
        apply(n.windows.frmChords, out.chords);
    apply(n.windows.frmLyric, out.lyric);
    apply(n.windows.frmDataGrid, out.dataGrid);
    // The library is told to resize right after its window gets its new geometry, before the
    // windows after it move.
    if (n.library)
        n.library->Form_Resize();
    apply(n.windows.frmIndic, out.indic);
    apply(n.windows.frmRecord, out.record);
    if (n.mixer)
        n.mixer->placeControls(mixerPlacement(out));
    // The grid is refreshed last, after every window and the mixer's controls have their places.
    if (n.library)
        n.library->grdDataGrid_Refresh();
    // True means the lyric window's top came out below 1800 twips; a missing frame or an
    // unarranged layout has already returned false.
    return out.result;
}

bool IsOptionShown(long n)
{
    // Without a frame the rule is read as for a normal window, so value 2 gives false.
    const MainFrame *frame = neighbours().frame;
    return IsOptionShown(n, frame ? frame->frameState() : WindowState::Normal);
}
