#include "core/arrange/ArrangeWindows.h"

#include "core/CoreState.h"
#include "core/Settings.h"
#include "core/arrange/ArrangeLayout.h"
#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/ChordServices.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/MixerServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/PlayerServices.h"
#include "core/neighbours/SharedState.h"

#include <algorithm>

namespace {

Geometry geometryOf(const ChildWindow *w)
{
    if (!w)
        return {};
    return {w->left(), w->top(), w->width(), w->height()};
}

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

void moveTo(Control &c, const std::optional<ControlPosition> &pos)
{
    if (!pos)
        return;
    c.setLeft(pos->left);
    c.setTop(pos->top);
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
    in.chords = geometryOf(chordsShown() ? n.windows.frmChords : nullptr);
    in.lyric = geometryOf(n.windows.frmLyric);
    in.dataGrid = geometryOf(n.windows.frmDataGrid);
    in.indic = geometryOf(n.windows.frmIndic);
    in.record = geometryOf(n.windows.frmRecord);
    if (n.mixer) {
        in.sliMC0Left = n.mixer->sliMC(0).left();
        in.picMelodyWidth = n.mixer->picMelody().width();
        in.picChordsWidth = n.mixer->picChords().width();
        in.picChorusWidth = n.mixer->picChorus().width();
        in.indicatorRowHeight =
            std::max({n.mixer->picMelody().height(), n.mixer->picChords().height(),
                      n.mixer->picChorus().height(), n.mixer->cmdPanic().height()});
    }
    if (n.library)
        in.libraryDesignHeight = n.library->designHeight();
    return in;
}

void applyMixerControls(MixerServices &mixer, const ArrangeOutput &out)
{
    for (int item = 5; item <= 7; ++item) {
        const auto &visible = out.masterVisible[item - 5];
        if (visible && !*visible)
            mixer.lblMast(item).setVisible(false);
    }
    for (int item = 5; item <= 7; ++item) {
        const auto &visible = out.masterVisible[item - 5];
        if (visible && !*visible)
            mixer.sliMC(item).setVisible(false);
    }
    for (int item = 7; item >= 5; --item) {
        const auto &visible = out.masterVisible[item - 5];
        if (visible && *visible) {
            mixer.lblMast(item).setVisible(true);
            mixer.sliMC(item).setVisible(true);
        }
    }
    if (out.sliMC0Width)
        mixer.sliMC(0).setWidth(*out.sliMC0Width);
    moveTo(mixer.picMelody(), out.picMelody);
    moveTo(mixer.picChords(), out.picChords);
    moveTo(mixer.picChorus(), out.picChorus);
    moveTo(mixer.cmdPanic(), out.cmdPanic);
}

} // namespace

bool ArrangeWindows()
{
    Neighbours &n = neighbours();
    if (!n.frame)
        return false;
    const ArrangeOutput out = ArrangeLayout(gatherInput(n));
    if (!out.arranged)
        return false;

    apply(n.windows.frmPlay, out.play);
    if (chordsShown())
        apply(n.windows.frmChords, out.chords);
    apply(n.windows.frmLyric, out.lyric);
    apply(n.windows.frmDataGrid, out.dataGrid);
    if (n.library)
        n.library->Form_Resize();
    apply(n.windows.frmIndic, out.indic);
    apply(n.windows.frmRecord, out.record);
    if (n.mixer)
        applyMixerControls(*n.mixer, out);
    if (n.library)
        n.library->grdDataGrid_Refresh();
    if (n.mixer) {
        for (int ch = 0; ch < 16; ++ch) {
            if (out.channelStripWidth)
                n.mixer->picMidi(ch).setWidth(*out.channelStripWidth);
            n.mixer->picMidi(ch).setVisible(out.channelStripsVisible);
        }
        n.mixer->picMidiOut().setVisible(out.channelStripsVisible);
        n.mixer->picMidiOut().bringToFront();
    }
    return out.result;
}

bool IsOptionShown(long n)
{
    const MainFrame *frame = neighbours().frame;
    return IsOptionShown(n, frame ? frame->frameState() : WindowState::Normal);
}
