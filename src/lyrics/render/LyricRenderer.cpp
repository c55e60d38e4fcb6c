/*
 * Paints the four lyric rows and the four word-box rows on the current karaoke window, and the
 * background beneath them. Row texts and the highlight state live in `rows`. printRow,
 * PaintLyricSung and PaintWordBoxSung place a row at rowTop and CentreOffset and print it in the
 * unsung and sung colours, or hand it to StretchPrint when it is wider than its picture.
 * StretchPrint prints on picWork, then squeezes that into the row in pixels. LoadBackground starts
 * a read through m_read; backgroundRead keeps the picture, puts it on picKar and picBackWork, and
 * PaintBackground copies from picBackWork under the rows.
 */
#include "lyrics/render/LyricRenderer.h"

#include "core/neighbours/SharedState.h"
#include "core/settings/DisplaySettings.h"
#include "lyrics/surface/Blits.h"
#include "lyrics/surface/KaraokeColors.h"
#include "lyrics/surface/KaraokeWindow.h"
#include "lyrics/surface/LyricPicture.h"
#include "platform/ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

// Twips per pixel: positions and sizes are divided by it before every bit copy, which works in
// pixels.
constexpr int Px = TwipsPerPixel;

// Each public row method that indexes the row arrays checks this first and does nothing for other
// rows.
bool validRow(int row)
{
    return row >= 1 && row <= 4;
}

// Switches a picture to pixels for a bit copy and back when it goes out of scope.
class PixelScale {
public:
    explicit PixelScale(LyricPicture &picture) : m_picture(picture), m_saved(picture.ScaleMode())
    {
        picture.setScaleMode(LyricPicture::Pixels);
    }
    ~PixelScale() { m_picture.setScaleMode(m_saved); }
    // The mode the picture had before, so PaintBackground knows whether its twip arguments still
    // need dividing by Px.
    int saved() const { return m_saved; }

private:
    LyricPicture &m_picture;
    int m_saved;
};

bool widerThan(const LyricPicture &picture, const QString &text)
{
    return picture.TextWidthWithin(text, double(picture.Width())) > double(picture.Width());
}

// A row is squeezed from at most this many times its picture's width. Past that, letters
// shrink below a pixel and the row reads as a band of its two colours, so the work picture,
// and the time to print it, stay those of a few rows however long the text.
constexpr int MaxSqueeze = 4;

// What StretchPrint prints on the work picture; `sung` counts characters of `text`, not of the row
// it came from.
struct SqueezedText {
    QString text;
    int sung = 0; // its first characters in the sung colour
};

// `count` characters spread evenly over `text`, the sung ones where the text has them. Each
// is taken at a fixed but scattered place of its stretch of the text, so that a text that
// repeats itself ("la la la ...") does not give a sample of one letter, or of blanks only.
SqueezedText evenSample(const QString &text, int sung, qsizetype count)
{
    SqueezedText sample;
    sample.text.reserve(count * 2);
    const qsizetype size = text.size();
    qsizetype last = -1;
    for (qsizetype j = 0; j < count; ++j) {
        // The product wraps modulo 2^32, so dividing by 2^32 gives a fraction in [0,1) that jumps
        // about from one j to the next.
        const double scatter = double(quint32(j) * 2654435761u) / 4294967296.0; // 0..1
        // Sample j falls inside the j-th of `count` equal stretches. For size 100, count 10, j 3
        // and scatter 0.5 this is 35. Because j + scatter stays below count, i is always a valid
        // index.
        qsizetype i = qsizetype((double(j) + scatter) * double(size) / double(count));
        // A low surrogate steps back to its high one, so a pair is never split.
        if (i > 0 && text[i].isLowSurrogate())
            --i; // the whole character
        // After that step back, or when stretches are shorter than a character, an index can
        // repeat or go backwards; such samples are dropped, so the result can hold fewer than
        // `count` characters.
        if (i <= last)
            continue;
        last = i;
        sample.text += text[i];
        // The low half goes with its high half, and `last` moves past it so no later sample takes
        // it alone.
        if (text[i].isHighSurrogate() && i + 1 < size)
            sample.text += text[++last];
        // Indices only rise, so the characters taken from before `sung` always form a prefix of
        // the sample.
        if (i < sung)
            sample.sung = int(sample.text.size());
    }
    return sample;
}

// `text` as StretchPrint prints it: whole while it is at most `limit` wide, else an even
// sample of its letters about `limit` wide, sung where the text is sung.
SqueezedText squeezedText(const LyricPicture &work, const QString &text, int sung, double limit)
{
    const double width = work.TextWidthWithin(text, limit);
    if (width <= limit)
        return {text, sung};
    // A first guess from the width of the first letters, then fewer until the sample fits.
    const qsizetype first = std::min<qsizetype>(text.size(), 256);
    const double firstWidth = work.TextWidth(text.first(first));
    qsizetype count = text.size();
    if (firstWidth > 0)
        count = std::clamp<qsizetype>(qsizetype(first * limit / firstWidth), 1, text.size());
    for (;;) {
        SqueezedText sample = evenSample(text, sung, count);
        const double sampleWidth = work.TextWidth(sample.text);
        // A single character cannot be thinned further, so it is returned even when too wide.
        if (sampleWidth <= limit || count == 1)
            return sample;
        // The count shrinks in proportion to the overflow, and always by at least one, so the loop
        // ends. With 100 characters measuring 2500 against 2000, the next try is min(99, 80) = 80.
        count = std::min(count - 1, qsizetype(count * limit / sampleWidth));
        count = std::max<qsizetype>(count, 1);
    }
}

} // namespace

LyricRenderer::LyricRenderer(DisplaySettings &settings) : m_settings(settings) {}

// Top of a row in the picture's units. For row 3, with a row height of 300 and a margin of 150,
// this is 2 × 300 + 150 = 750.
long LyricRenderer::rowTop(int row) const
{
    return (row - 1) * rows.LyricRowHeight + rows.LyricTopMargin;
}

// ---- rows ----

void LyricRenderer::SetLyricRow(int row, const QString &text)
{
    if (!validRow(row))
        return;
    // The stored text is what RefreshLyrics prints again later.
    rows.LyricRows[row] = text;
    PaintLyricRow(row);
}

// Horizontal start that centres the text. It is 0 when centring is off or no window is set.
long LyricRenderer::CentreOffset(const QString &text) const
{
    if (!m_settings.KaraokeCenteredH || !m_form)
        return 0;
    const double width = double(m_form->Width());
    const double room = width - 120 - m_form->picLyr().TextWidthWithin(text, width);
    const long d = long(std::nearbyint(room)); // halves go to the even neighbour
    // The slack is halved, and integer division drops an odd twip. For a width of 6000 and text
    // 4000 wide, the slack is 1880 and the offset 940. Under 30 of slack, and any overfull text,
    // starts at the left edge.
    return d >= 30 ? d / 2 : 0;
}

// Passing 0 as the sung count prints a stretched row wholly in the unsung colour.
void LyricRenderer::PaintLyricRow(int row)
{
    if (!m_form || !validRow(row))
        return;
    printRow(m_form->picLyr(), row, rows.LyricRows[row], 0);
}

void LyricRenderer::PaintLyricSung(int row, int first, int count)
{
    if (!m_form || !validRow(row))
        return;
    // Stored so that RefreshLyrics can paint this highlight again after wiping the picture.
    rows.SungFirst = first;
    rows.SungCount = count;
    rows.HighlightRow = row;
    LyricPicture &pic = m_form->picLyr();
    const QString &text = rows.LyricRows[row];
    pic.setCurrentY(rowTop(row));
    pic.setCurrentX(CentreOffset(text));
    // The number of leading characters drawn in the play colour, counted from the start of the
    // row: first 1 and count 5 give 5.
    const int sung = first + count - 1;
    if (widerThan(pic, text)) {
        StretchPrint(pic, row, text, sung);
        return;
    }
    // For a row that fits, only the sung prefix is printed, over the row printPow already drew,
    // since the row has just been placed at the same X and Y.
    pic.setForeColor(m_settings.KaraokePlayColor);
    if (sung > 0)
        pic.Print(text.left(sung));
    pic.Refresh();
}

void LyricRenderer::ClearLyricRow(int row)
{
    if (!m_form || !validRow(row))
        return;
    rows.LyricRows[row].clear();
    clearRow(m_form->picLyr(), row);
}

void LyricRenderer::PaintWordBoxRow(int row)
{
    // Word-box methods do nothing while picSysex is hidden.
    if (!m_form || !validRow(row) || !m_form->picSysex().Visible())
        return;
    // WordBoxSyllable is the 1-based position of the first unsung character, so one less is the
    // sung count; RefreshWordBox relies on the same meaning.
    printRow(m_form->picSysex(), row, rows.WordBoxRows[row], rows.WordBoxSyllable - 1);
}

void LyricRenderer::PaintWordBoxSung(int row)
{
    if (!m_form || !validRow(row) || !m_form->picSysex().Visible())
        return;
    LyricPicture &pic = m_form->picSysex();
    const QString &text = rows.WordBoxRows[row];
    pic.setCurrentY(rowTop(row));
    if (widerThan(pic, text)) {
        PrintWordBoxStretched(row, text);
        return;
    }
    pic.setCurrentX(CentreOffset(text));
    printTwoColours(pic, text, rows.WordBoxSyllable - 1);
    pic.Refresh();
}

// Continues from the picture's current position. The sung prefix goes in the play colour and the
// rest in the fore colour. A sung count of 0 or less prints everything unsung, and std::max keeps
// mid from getting a negative start.
void LyricRenderer::printTwoColours(LyricPicture &picture, const QString &text, int sung)
{
    if (sung > 0) {
        picture.setForeColor(m_settings.KaraokePlayColor);
        picture.Print(text.left(sung));
    }
    picture.setForeColor(m_settings.KaraokeForeColor);
    picture.Print(text.mid(std::max(sung, 0)));
}

void LyricRenderer::ClearWordBoxRow(int row)
{
    if (!m_form || !validRow(row))
        return;
    rows.WordBoxRows[row].clear();
    if (m_form->picSysex().Visible())
        clearRow(m_form->picSysex(), row);
}

void LyricRenderer::printRow(LyricPicture &pic, int row, const QString &text, int stretchedSung)
{
    pic.setCurrentX(CentreOffset(text));
    pic.setCurrentY(rowTop(row));
    if (widerThan(pic, text)) {
        StretchPrint(pic, row, text, stretchedSung);
        return;
    }
    pic.setForeColor(m_settings.KaraokeForeColor);
    pic.Print(text);
    pic.Refresh();
}

// FillBox gets the row's bottom edge, rowTop + height, while PaintBackground gets the height
// itself.
void LyricRenderer::clearRow(LyricPicture &pic, int row)
{
    pic.setCurrentX(0);
    pic.setCurrentY(rowTop(row));
    if (!hasBackPicture())
        pic.FillBox(0, rowTop(row), pic.Width(), rowTop(row) + rows.LyricRowHeight,
                    m_settings.KaraokeBackColor);
    else
        PaintBackground(false, pic, 0, rowTop(row), pic.Width(), rows.LyricRowHeight);
    pic.Refresh();
}

void LyricRenderer::PrintLyricStretched(int row, const QString &text)
{
    if (m_form)
        StretchPrint(m_form->picLyr(), row, text, 0);
}

void LyricRenderer::PrintWordBoxStretched(int row, const QString &text)
{
    if (m_form)
        StretchPrint(m_form->picSysex(), row, text, rows.WordBoxSyllable - 1);
}

// Prints the text, thinned to at most MaxSqueeze picture widths, on picWork with a 60-twip margin,
// then stretches it into the row's full width less 4 pixels. Only the sung count, not CurrentX,
// decides its colours.
void LyricRenderer::StretchPrint(LyricPicture &target, int, const QString &text, int sung)
{
    LyricPicture &work = m_form->picWork();
    work.setBackColor(m_settings.KaraokeBackColor);
    work.setFontName(m_settings.KaraokeFont);
    const SqueezedText squeezed =
        squeezedText(work, text, sung, double(MaxSqueeze) * double(target.Width()));
    work.setWidth(long(work.TextWidth(squeezed.text)) + 60);
    work.setHeight(long(work.TextHeight(squeezed.text)) + 60);
    work.Cls();
    printTwoColours(work, squeezed.text, squeezed.sung);

    // Destination and source in pixels; 2 pixels of border come off each side.
    const int y =
        int(long(target.CurrentY()) / (target.ScaleMode() == LyricPicture::Pixels ? 1 : Px));
    const int dw = int(target.Width() / Px) - 4;
    const int h = int(work.Height() / Px) - 4;
    const int sw = int(work.Width() / Px) - 4;
    // A target under 4 pixels wide, or work text under 4 pixels high, leaves nothing to copy.
    if (dw < 0 || h < 0)
        return;
    if (!hasBackPicture()) {
        // Without a background picture the work picture's back colour fills between the letters,
        // so a straight stretch is enough.
        stretchBlt(target.image(), 0, y, dw, h, work.image(), 0, 0, sw, h);
    } else {
        // The squeezed text goes through picStretch so that the background shows between
        // the letters: pixels of exactly the back colour are transparent.
        LyricPicture &stretch = m_form->picStretch();
        stretch.setBackColor(m_settings.KaraokeBackColor);
        // picStretch is sized in twips, 4 pixels larger each way than the area copied into it.
        stretch.setWidth(long(dw + 4) * Px);
        stretch.setHeight(long(h + 4) * Px);
        stretch.Cls();
        stretchBlt(stretch.image(), 0, 0, dw, h, work.image(), 0, 0, sw, h);
        transparentBlt(target.image(), target.image(), stretch.image(), 0, 0, dw, h - 1, 0, y,
                       pixelFromWin(m_settings.KaraokeBackColor));
    }
    target.Refresh();
}

void LyricRenderer::ClearLyrics()
{
    // Clearing HighlightRow keeps RefreshLyrics from painting a stale sung part over the empty
    // rows.
    for (int row = 1; row <= 4; ++row) {
        rows.LyricRows[row].clear();
        rows.WordBoxRows[row].clear();
    }
    rows.HighlightRow = 0;
    if (m_form) {
        PaintBackground(true, m_form->picLyr(), 0, 0, 0, 0);
        m_form->picLyr().Refresh();
        PaintBackground(true, m_form->picSysex(), 0, 0, 0, 0);
        m_form->picSysex().Refresh();
    }
    if (ShowSongScreen)
        ShowSongScreen();
}

// Wipes picLyr and prints each shown row again, up to KaraokeRows but never past 4.
void LyricRenderer::RefreshLyrics()
{
    if (!m_form || !m_form->picLyr().Visible())
        return;
    PaintBackground(true, m_form->picLyr(), 0, 0, 0, 0);
    for (int row = 1; row <= std::min(m_settings.KaraokeRows, 4); ++row) {
        PaintLyricRow(row);
        // The highlight is painted right after its own row, so the sung colour lands over the
        // unsung print of that row.
        if (row == rows.HighlightRow)
            PaintLyricSung(rows.HighlightRow, rows.SungFirst, rows.SungCount);
    }
    // During a frame repaint the idle screen is left out of the captured frame.
    if (!FrameRepaint && ShowSongScreen)
        ShowSongScreen();
    m_form->picLyr().Refresh();
}

// Paints the word box again from the stored rows. It borrows WordBoxSyllable, which the paint
// methods read, and puts it back at the end.
void LyricRenderer::RefreshWordBox()
{
    if (!m_form || !m_form->picSysex().Visible())
        return;
    PaintBackground(true, m_form->picSysex(), 0, 0, 0, 0);
    const int saved = rows.WordBoxSyllable;
    for (int row = 1; row <= 4; ++row) {
        // With WordBoxRow 3, the current row is 2. Row 1 is painted wholly sung, row 2 with the
        // saved progress, and rows 3 and 4 unsung.
        if (row < rows.WordBoxRow - 1) {
            rows.WordBoxSyllable = int(rows.WordBoxRows[row].size()) + 1;
            PaintWordBoxSung(row);
        } else if (row == rows.WordBoxRow - 1) {
            rows.WordBoxSyllable = saved;
            PaintWordBoxSung(row);
        } else {
            rows.WordBoxSyllable = 1;
            PaintWordBoxRow(row);
        }
    }
    rows.WordBoxSyllable = saved;
    if (!FrameRepaint && ShowSongScreen)
        ShowSongScreen();
    m_form->picSysex().Refresh();
}

// ---- surfaces ----

void LyricRenderer::SetupLyricFonts()
{
    if (!m_form)
        return;
    LyricPicture &lyr = m_form->picLyr();
    // One row is as high as a capital on picLyr. picWork takes the same font, so stretched rows
    // measure as the rows themselves.
    rows.LyricRowHeight = long(lyr.TextHeight("A"));
    LyricPicture &work = m_form->picWork();
    work.setFontName(lyr.FontName());
    work.setFontSize(lyr.FontSize());
    work.setBackColor(lyr.BackColor());

    const LyricsState &state = sharedState().lyrics;
    const bool rowsFillWindow = (m_form->isMaximized() && state.Video2Loaded) ||
                                state.LyricFullScreen || m_form->isEnlarged();
    // Vertical centring applies only while the rows fill the window.
    const bool centring = rowsFillWindow && m_settings.KaraokeCenteredV;
    rows.LyricTopMargin = 0;
    if (!centring)
        return;
    long room = 0;
    long count = 0;
    if (lyr.Visible()) {
        room = lyr.Height() - 1350;
        count = m_settings.KaraokeRows;
    } else {
        room = m_form->picSysex().Height() - 1350;
        count = 4;
    }
    // For a picture 6000 high with 4 rows of 400 this is (6000 − 1350 − 1600) / 2 = 1525. A
    // negative result becomes 0.
    rows.LyricTopMargin = std::max(0L, (room - rows.LyricRowHeight * count) / 2);
}

QString LyricRenderer::backPicture() const
{
    return m_songPicture.isEmpty() ? m_settings.KaraokeBackPicture : m_songPicture;
}

void LyricRenderer::LoadBackground(const QString &path)
{
    if (CaptureBackground || !m_form)
        return;
    // A new song path drops the cached image, so that file is read again.
    if (!path.isEmpty() && path != m_songPicture) {
        m_songPicture = path;
        m_songImage = QImage();
    }
    const QString file = path.isEmpty() ? backPicture() : path;
    if (file.isEmpty())
        return;
    // A song picture already read is shown without another read.
    if (file == m_songPicture && !m_songImage.isNull()) {
        showBackground(m_songImage);
        return;
    }
    // A read of the same file under way answers for this load too.
    if (!(m_read.busy() && m_reading == file)) {
        m_reading = file;
        // While m_loading is set, an answer that arrives inside start() marks m_answeredInLoad and
        // leaves the painting of the rows to this caller.
        m_loading = true;
        m_answeredInLoad = false;
        m_read.start(file, [this, file](const std::optional<QImage> &picture) {
            backgroundRead(file, picture);
        });
        m_loading = false;
        // That answer has already decided what shows, so the older picture is not put back over
        // it.
        if (m_answeredInLoad)
            return;
    }
    // Until the read answers, the picture as last read from the file.
    if (file == m_backFile && !m_backImage.isNull())
        showBackground(m_backImage);
}

void LyricRenderer::backgroundRead(const QString &file, const std::optional<QImage> &picture)
{
    m_answeredInLoad = m_loading;
    // A picture that is no longer the one in use, or a window gone meanwhile, is passed over.
    if (!picture || CaptureBackground || !m_form || backPicture() != file)
        return;
    // The picture goes to the song's cache or the stored one, depending on which file it is.
    if (file == m_songPicture) {
        m_songImage = *picture;
    } else {
        m_backFile = file;
        m_backImage = *picture;
    }
    showBackground(*picture);
    // A later answer repaints the rows over the new background itself.
    if (m_loading)
        return;
    RefreshLyrics();
    RefreshWordBox();
}

// Takes a picture already read, so no read starts, and the rows are not painted again.
void LyricRenderer::ShowSongPicture(const QString &path, const QImage &picture)
{
    if (CaptureBackground || !m_form || path.isEmpty())
        return;
    m_songPicture = path;
    m_songImage = picture;
    showBackground(picture);
}

// picKar holds the picture at its own size. In stretched mode picBackWork holds it too, and
// PaintBackground scales from it. Otherwise picBackWork is sized to the primary screen, or
// 1024×768 without one, and tiled with picKar. Callers check m_form first.
void LyricRenderer::showBackground(const QImage &picture)
{
    LyricPicture &backWork = m_form->picBackWork();
    LyricPicture &kar = m_form->picKar();
    kar.AutoSize = true;
    kar.setPicture(picture);
    if (m_settings.KaraokeStretched) {
        backWork.AutoSize = true;
        backWork.setPicture(picture);
        return;
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->size() : QSize(1024, 768);
    backWork.AutoSize = false;
    backWork.resizePixels(size.width(), size.height());
    TileBackground(backWork, kar);
}

void LyricRenderer::DropSongBackground()
{
    if (m_songPicture.isEmpty())
        return;
    m_songPicture.clear();
    m_songImage = QImage();
    // An empty path loads the stored background again.
    LoadBackground(QString());
}

// x, y, w and h are in the picture's own units and become pixels here. The picture's scale mode is
// restored when `pixels` goes out of scope.
void LyricRenderer::PaintBackground(bool whole, LyricPicture &picture, long x, long y, long w,
                                    long h)
{
    if (!m_form)
        return;
    PixelScale pixels(picture);
    if (pixels.saved() != LyricPicture::Pixels) {
        x /= Px;
        y /= Px;
        w /= Px;
        h /= Px;
    }
    if (!hasBackPicture()) {
        if (whole) {
            // Cls may move the print position, so it is saved and put back for the caller, in the
            // pixel units both reads and writes use here.
            const double cx = picture.CurrentX(), cy = picture.CurrentY();
            picture.setBackColor(m_settings.KaraokeBackColor);
            picture.Cls();
            picture.setCurrentX(cx);
            picture.setCurrentY(cy);
        } else {
            picture.FillBox(x, y, w, y + h, m_settings.KaraokeBackColor);
        }
        return;
    }
    if (whole) {
        x = y = 0;
        // The scale is now in pixels, so the whole picture is measured in pixels.
        w = long(picture.ScaleWidth());
        h = long(picture.ScaleHeight());
    }
    const LyricPicture &back = m_form->picBackWork();
    const int bw = back.image().width(), bh = back.image().height();
    if (m_settings.KaraokeStretched) {
        if (whole) {
            stretchBlt(picture.image(), 0, 0, int(w), int(h), back.image(), 0, 0, bw, bh);
            return;
        }
        const int ph = picture.image().height();
        if (ph == 0) // no band of a zero-high picture
            return;
        // The band's source rows keep their share of the back picture's height. A 600-high picture
        // over a 1200-high back, with y 150 and h 50, reads from row 300, 100 rows high. The
        // height is cut so it never runs past the back picture's bottom.
        const int sy = int(std::lround(double(y) * bh / ph));
        int sh = int(std::lround(double(h) * bh / ph));
        if (sh > bh - sy)
            sh = bh - sy;
        stretchBlt(picture.image(), int(x), int(y), int(w), int(h), back.image(), 0, sy, bw, sh);
        return;
    }
    // The tiled back picture is screen-sized, so a band copies from the same coordinates it
    // covers.
    bitBlt(picture.image(), int(x), int(y), int(w), int(h), back.image(), int(x), int(y));
}

void LyricRenderer::TileBackground(LyricPicture &destination, const LyricPicture &tile)
{
    const int tw = tile.image().width(), th = tile.image().height();
    if (tw == 0 || th == 0) // an empty tile covers nothing
        return;
    const int nx = destination.image().width() / tw;
    const int ny = destination.image().height() / th;
    // nx + 1 by ny + 1 copies also cover a partial tile at the right and bottom edges. A picture
    // 1024 wide with tiles 300 wide gets copies at 0, 300, 600 and 900.
    for (int i = 0; i <= nx; ++i)
        for (int j = 0; j <= ny; ++j)
            bitBlt(destination.image(), i * tw, j * th, tw, th, tile.image(), 0, 0);
    destination.Refresh();
}
