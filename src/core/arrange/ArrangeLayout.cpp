#include "core/arrange/ArrangeLayout.h"

#include "platform/ui/Twips.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double LeftColumnShare = 0.68;
constexpr double WideFrame = 12000; // beyond this width the left column grows faster
constexpr double WideShare = 0.3;
constexpr double RightMargin = 180;
constexpr double LowestLyricTop = 1800;
constexpr double IndicatorGap = 30;
constexpr double EnlargedIndicatorTop = 1245;
constexpr double NormalIndicatorTop = 660;

// Window geometry is held in single precision; every assignment goes through it.
double single(double v)
{
    return double(float(v));
}

// Rounds half to even, as the geometry code always did.
double roundEven(double v)
{
    return std::nearbyint(v);
}

// Writes one field of a window: the simulated geometry (read by later steps) and the output.
// A negative size is refused by the window system and skipped.
class Writer {
public:
    Writer(Geometry &g, Placement &p) : m_g(g), m_p(p) {}
    void left(double v) { m_p.left = m_g.left = single(v); }
    void top(double v) { m_p.top = m_g.top = single(v); }
    void width(double v)
    {
        if (v >= 0)
            m_p.width = m_g.width = single(v);
    }
    void height(double v)
    {
        if (v >= 0)
            m_p.height = m_g.height = single(v);
    }

private:
    Geometry &m_g;
    Placement &m_p;
};

// The lyric window's height in the normal layout, in a column of `room` above the player (and
// the chords window). It keeps its own height; where the library would then lose its least rows
// and the column holds both at their least, the library keeps that least and the lyric window
// takes the rest (its font follows the height it gets). A window left below its own height by
// such a column gets it back once the column holds it again.
void fitLyricToColumn(const ArrangeInput &in, double room, Writer &setLyric, const Geometry &lyric)
{
    const double own = std::max(lyric.height, in.lyricOwnHeight);
    const bool libraryShort = in.libraryLeastHeight > 0 && room - own < in.libraryLeastHeight;
    if (libraryShort && room >= in.libraryLeastHeight + in.lyricLeastHeight)
        setLyric.height(room - in.libraryLeastHeight);
    else if (lyric.height < in.lyricOwnHeight)
        setLyric.height(in.lyricOwnHeight);
}

} // namespace

bool IsOptionShown(long n, WindowState frameState)
{
    if (n < 1)
        return false;
    if (n == 1)
        return true;
    return frameState == WindowState::Maximized;
}

ArrangeOutput ArrangeLayout(const ArrangeInput &in)
{
    ArrangeOutput out;
    if (in.lyricFullScreen || in.frameState == WindowState::Minimized)
        return out;
    out.arranged = true;

    const double W = in.frameWidth;
    const double H = in.frameHeight;
    const double allowance = TwipsPerPixel * in.metrics.frameAllowance();
    const double clientHeight = H - in.statusBarHeight - allowance;
    // A child window's title bar and lower frame around its contents.
    const double childFrame =
        TwipsPerPixel * double(in.metrics.CaptionHeight + in.metrics.FrameHeight);
    const bool enlarged = in.karaokeEnlarged;

    Geometry play = in.play, chords = in.chords, lyric = in.lyric, grid = in.dataGrid;
    Geometry indic = in.indic, record = in.record;
    Writer setPlay(play, out.play), setChords(chords, out.chords), setLyric(lyric, out.lyric);
    Writer setGrid(grid, out.dataGrid), setIndic(indic, out.indic), setRecord(record, out.record);

    // Player: bottom of the left column. Its top uses the height the last call left.
    setPlay.left(0);
    setPlay.top(H - in.statusBarHeight - play.height - allowance);
    setPlay.width(LeftColumnShare * W);
    if (roundEven(W) > WideFrame)
        setPlay.width(play.width + roundEven((W - WideFrame) * WideShare));
    if (IsOptionShown(in.markersVisible, in.frameState))
        setPlay.height(double(in.playerFormHeight));
    else
        setPlay.height(in.playerFormHeight - in.picMarkerHeight);

    // Enlarged: the mixer's master section stands beside the player on the same foot, as
    // tall as the player or as its indicator row needs. The bands above span both.
    double rowTop = play.top;
    if (enlarged) {
        const double masterSection =
            EnlargedIndicatorTop + in.indicatorRowHeight + IndicatorGap + childFrame;
        setIndic.height(std::max(play.height, masterSection));
        setIndic.top(play.top + play.height - indic.height);
        rowTop = std::min(play.top, indic.top);
    }

    // Chords window above the player (and the mixer), while shown.
    double chordsBand = 0;
    if (in.chordsShown) {
        setChords.left(0);
        setChords.width(play.width);
        // Taller than the room above the player (a small screen), it is cut to that room: its
        // title bar, and with it its close box, stays inside the frame.
        if (chords.height > rowTop && rowTop > 0)
            setChords.height(rowTop);
        setChords.top(rowTop - chords.height);
        chordsBand = roundEven(chords.height);
    }

    // Enlarged, a shown recording window stands at the top of the right column, beside the
    // library.
    const bool recordBesideLibrary = enlarged && in.recordShown;
    if (recordBesideLibrary) {
        setRecord.left(play.width);
        setRecord.top(0);
    }

    // Lyric window above. It keeps its own height, except enlarged with its rows on it: then
    // it takes what the windows above need leave, at least its share of the client height.
    setLyric.left(0);
    if (enlarged && !in.video2Loaded) {
        const double room = rowTop - chordsBand;
        const double recordHeight = recordBesideLibrary ? record.height : 0;
        const double above = std::max(in.libraryDesignHeight + childFrame, recordHeight);
        const double share = std::max(room - above, EnlargedLyricShare * clientHeight);
        setLyric.height(std::min(room - recordHeight, share));
    } else if (!enlarged) {
        fitLyricToColumn(in, rowTop - chordsBand, setLyric, lyric);
    }
    setLyric.top(rowTop - chordsBand - lyric.height);
    if (lyric.top < LowestLyricTop)
        out.result = true;
    if (enlarged) {
        setLyric.width(W - RightMargin);
        if (in.chordsShown)
            setChords.width(lyric.width);
    } else {
        setLyric.width(play.width);
    }

    // Library fills the rest of the left column (or the width).
    setGrid.left(0);
    setGrid.top(0);
    setGrid.height(lyric.top);
    setGrid.width(enlarged && !recordBesideLibrary ? W - RightMargin : play.width);

    // The rest of the mixer, the recording window, and the mixer's indicator row.
    double indicatorTop;
    double sliMC0Width;
    double melodyLeft;
    if (enlarged) {
        out.masterVisible = {false, false, false};
        out.channelStripsVisible = false;
        sliMC0Width = 1425;
        melodyLeft = in.sliMC0Left + sliMC0Width;
        indicatorTop = EnlargedIndicatorTop;
    } else {
        setRecord.left(play.width);
        setIndic.height(H - record.height - in.statusBarHeight - allowance);
        setIndic.top(0);
        setRecord.top(indic.height);
        for (int item = 7; item >= 5; --item) {
            if (in.controllerUpperBound > item - 1)
                out.masterVisible[item - 5] = true;
        }
        sliMC0Width = 1755;
        melodyLeft = IndicatorGap;
        indicatorTop = NormalIndicatorTop;
    }
    out.sliMC0Width = sliMC0Width;

    // Right column widths.
    setIndic.left(play.width);
    setIndic.width(W - indic.left - RightMargin);
    setRecord.width(indic.width);

    // The indicator row. Enlarged, a mixer too narrow for it beside the first master slider
    // has it at its left edge, as in the normal layout: below the slider, where nothing else
    // stands then.
    const double row = in.picMelodyWidth + in.picChordsWidth + in.picChorusWidth +
                       in.cmdPanicWidth + 3 * IndicatorGap;
    const double mixerInside = indic.width - 2 * TwipsPerPixel * double(in.metrics.FrameWidth);
    if (enlarged && melodyLeft + row > mixerInside)
        melodyLeft = IndicatorGap;
    out.picMelody = ControlPosition{melodyLeft, indicatorTop};
    out.picChords = ControlPosition{melodyLeft + in.picMelodyWidth + IndicatorGap, indicatorTop};
    out.picChorus =
        ControlPosition{out.picChords->left + in.picChordsWidth + IndicatorGap, indicatorTop};
    out.cmdPanic =
        ControlPosition{out.picChorus->left + in.picChorusWidth + IndicatorGap, indicatorTop};
    const double stripWidth = indic.width - TwipsPerPixel * (in.metrics.FrameWidth + 2);
    if (stripWidth >= 0)
        out.channelStripWidth = single(stripWidth);
    return out;
}
