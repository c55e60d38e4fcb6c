/*
 * The second lyrics window, a separate top-level window that takes the karaoke drawing from the
 * main frmLyric while it is loaded. Its layout is a countdown strip on top, then lyric rows and a
 * word box placed by `LyricRowsLayout`. `Form_Load` registers it with the renderer and the shared
 * state, restores its place and lays it out; `Unload` hands drawing back to `m_main` and deletes
 * it. Sizes and places are kept in twips for the renderer and the settings file, and in pixels for
 * Qt. `m_positionLoading`, `m_written` and `m_writeFailureShown` govern when the place is written.
 * `m_relayout` and `m_main.LyricRelayout` mute the per-view redraws while a layout is running.
 */
#include "lyrics/window/frmVideo2.h"

#include "lyrics/window/KaraokeFontFamily.h"

#include "core/CoreState.h"
#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/PlayerServices.h"
#include "core/neighbours/SharedState.h"
#include "core/settings/DisplaySettings.h"
#include "lyrics/render/LyricRenderer.h"
#include "lyrics/surface/CountdownBar.h"
#include "lyrics/surface/WindowEffects.h"
#include "lyrics/window/LyricRowsLayout.h"
#include "lyrics/window/LyricWindowKeys.h"
#include "lyrics/window/PictureView.h"
#include "lyrics/window/frmLyric.h"
#include "platform/AppFolder.h"
#include "platform/ui/Twips.h"

#include <QDropEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

namespace {

// Twips to pixels: divide by Px; pixels to twips: multiply by Px. Integer division truncates.
constexpr int Px = TwipsPerPixel;
constexpr long LightBlue = 0xFF0000; // red 0, green 0, blue 255
constexpr int MsgPictureTip = 734;
constexpr int NextLyrHeight = 180 / Px;
constexpr int RowsGap = 90 / Px; // between the countdown bar and the first row
// `mnuplayer_Click` choices for F5 and Shift+F5.
constexpr int LoadCurrentSong = 2;
constexpr int FadeAndLoadCurrentSong = 3;

} // namespace

frmVideo2::frmVideo2(DisplaySettings &settings, LyricRenderer &renderer, frmLyric &main)
    : QWidget(nullptr), m_settings(settings), m_renderer(renderer), m_main(main)
{
    setWindowTitle(QStringLiteral("Zelvio"));
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    // An initial size in twips; `CaricaPosition` later sets the place and width, and the layout
    // sets the height.
    resize(8175 / Px, 2910 / Px);
    m_nextLyrView = new PictureView(m_nextLyr, this);
    m_lyrView = new PictureView(m_lyr, this);
    m_sysexView = new PictureView(m_sysex, this);
    m_nextLyrView->setGeometry(0, 0, width(), NextLyrHeight);
    m_nextLyr.setBackColor(0xC0C0C0);
    m_nextLyr.Cls();
    // Provisional geometry; `RelayoutLyricPictures` replaces it for the rows.
    m_lyrView->setGeometry(0, 1410 / Px, width(), 720 / Px);
    m_sysexView->setGeometry(0, 2130 / Px, width(), 780 / Px);
    m_sysex.setVisible(false);
    for (PictureView *view : {m_lyrView, m_sysexView}) {
        view->installEventFilter(this);
        // The event filter drags the window by these views, and a double click toggles maximised.
        view->onDoubleClicked = [this] { toggleMaximised(); };
    }
    // A resized view gets its fonts and text again, except inside this window's or the main
    // window's relayout, which both redraw once at their end.
    m_lyrView->onResized = [this] {
        if (!m_relayout && !m_main.LyricRelayout) {
            m_renderer.SetupLyricFonts();
            m_renderer.RefreshLyrics();
        }
    };
    m_sysexView->onResized = [this] {
        if (!m_relayout && !m_main.LyricRelayout) {
            m_renderer.SetupLyricFonts();
            m_renderer.RefreshWordBox();
        }
    };
}

frmVideo2::~frmVideo2()
{
    // Clears the shared flag if `Unload` never ran, and stops the renderer from drawing on a
    // deleted window.
    if (m_loaded)
        sharedState().lyrics.Video2Loaded = false;
    if (m_renderer.KaraokeForm() == this)
        m_renderer.setKaraokeForm(nullptr);
}

void frmVideo2::Form_Load()
{
    // Blocks `WritePosition` while loading moves, resizes and changes state. `m_loaded` must be
    // set before `CaricaPosition`, because `Form_Resize` does nothing while the window is
    // unloaded.
    m_positionLoading = true;
    m_loaded = true;
    sharedState().lyrics.Video2Loaded = true;
    // The renderer points here before the main window lays out again, so the main window lays out
    // with the rows shown elsewhere.
    m_renderer.setKaraokeForm(this);
    m_renderer.LoadBackground(QString());
    m_main.LayoutLyricPictures();
    lMaxSize();
    SetTopMost(this, -1);
    CaricaPosition();
    m_renderer.SetupLyricFonts();
    m_renderer.RefreshLyrics();
    m_renderer.RefreshWordBox();
    // The loaded place counts as written, so the first resize after showing does not write it
    // again.
    m_written = currentPlace();
    m_positionLoading = false;
}

void frmVideo2::Unload()
{
    // Runs once; a later close or call returns here.
    if (!m_loaded)
        return;
    m_loaded = false;
    sharedState().lyrics.Video2Loaded = false;
    // While the program is closing, drawing is not handed back to the main window.
    if (!coreState().ProgramClosing) {
        // The lyrics go on in the main window at once, not at the next lyric event.
        m_renderer.setKaraokeForm(&m_main);
        m_main.LayoutLyricPictures();
        m_renderer.SetupLyricFonts();
        m_renderer.RefreshLyrics();
        m_renderer.RefreshWordBox();
    }
    hide();
    // Deleted later because `Unload` runs from this window's own `closeEvent`.
    deleteLater();
}

// ---- KaraokeWindow ----

long frmVideo2::Width() const
{
    // The karaoke-window interface works in twips.
    return long(width()) * Px;
}
long frmVideo2::Height() const
{
    return long(height()) * Px;
}
void frmVideo2::setHeight(long twips)
{
    resize(width(), int(twips / Px));
}
bool frmVideo2::isMaximized() const
{
    return windowState() & Qt::WindowMaximized;
}

void frmVideo2::setHSNextLyr(int value)
{
    DrawCountdownBar(m_nextLyr, value, LightBlue);
}

void frmVideo2::CaricaKarFont()
{
    settleKaraokeFontFamily(m_settings);
    // Maximised doubles the settings size: for example, 20 points becomes 40. The work picture
    // gets the font but not the colours.
    const double size =
        isMaximized() ? 2.0 * m_settings.KaraokeFontSize : double(m_settings.KaraokeFontSize);
    for (LyricPicture *pic : {&m_lyr, &m_sysex, &m_work}) {
        pic->setFontName(m_settings.KaraokeFont);
        pic->setFontItalic(false);
        pic->setFontBold(false);
        pic->setFontSize(size);
    }
    for (LyricPicture *pic : {&m_lyr, &m_sysex}) {
        pic->setForeColor(m_settings.KaraokeForeColor);
        pic->setBackColor(m_settings.KaraokeBackColor);
    }
}

// ---- place and layout ----

qint32 frmVideo2::screenWidthTwips()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // 1024 pixels stand in when there is no primary screen.
    return qint32(screen ? screen->geometry().width() : 1024) * Px;
}

void frmVideo2::CaricaPosition()
{
    // With no stored place, the first place uses the window's current height and the available
    // area of a screen other than the main window's, if there is one.
    const KaraokeWindowPosition position(AppFolder::settingsFile());
    if (position.hasPlace()) {
        m_stored = position.read(screenWidthTwips());
    } else {
        QScreen *own = m_main.screen() ? m_main.screen() : QGuiApplication::primaryScreen();
        QScreen *other = nullptr;
        for (QScreen *screen : QGuiApplication::screens())
            if (screen != own && !other)
                other = screen;
        m_stored = KaraokeWindowPosition::firstPlace(
            own->availableGeometry(),
            other ? std::optional<QRect>(other->availableGeometry()) : std::nullopt, height());
        setScreen(other ? other : own);
    }
    // Only X, Y and width are restored; the height comes from the row layout. State 1 is
    // minimised, 2 maximised and anything else normal, matching `currentPlace`.
    move(m_stored.X / Px, m_stored.Y / Px);
    resize(m_stored.W / Px, height());
    switch (m_stored.State) {
    case 1:
        setWindowState(Qt::WindowMinimized);
        break;
    case 2:
        setWindowState(Qt::WindowMaximized);
        break;
    default:
        setWindowState(Qt::WindowNoState);
        break;
    }
    Form_Resize();
}

void frmVideo2::WritePosition()
{
    if (m_positionLoading)
        return;
    const KaraokeWindowPlace place = currentPlace();
    // Showing the window repeats the resize of its load; an unchanged place is not rewritten.
    if (m_written && place.X == m_written->X && place.Y == m_written->Y &&
        place.W == m_written->W && place.State == m_written->State)
        return;
    m_written = place;
    const KaraokeWindowPosition position(AppFolder::settingsFile());
    // A write failure is shown once, until the next press on a picture clears
    // `m_writeFailureShown`.
    if (position.write(place) || m_writeFailureShown)
        return;
    m_writeFailureShown = true;
    if (MainFrame *frame = neighbours().frame)
        frame->setPanelText(1, GetMessageText(MessageNumber::SettingsNotWritten) +
                                   AppFolder::settingsFile());
}

KaraokeWindowPlace frmVideo2::currentPlace() const
{
    KaraokeWindowPlace place;
    place.State = isMaximized() ? 2 : (windowState() & Qt::WindowMinimized) ? 1 : 0;
    place.X = qint32(pos().x()) * Px;
    place.Y = qint32(pos().y()) * Px;
    place.W = qint32(width()) * Px;
    return place;
}

void frmVideo2::PreparaPicVideo2()
{
    CaricaKarFont();
    RelayoutLyricPictures();
}

void frmVideo2::RelayoutLyricPictures()
{
    // Muted so each view's geometry change does not redraw; the window is redrawn once at the end.
    m_relayout = true;
    m_nextLyrView->setGeometry(0, 0, width(), NextLyrHeight);
    m_nextLyr.resizePixels(width(), NextLyrHeight);
    LyricRowsLayout::Input in;
    in.top = NextLyrHeight + RowsGap;
    in.width = width();
    in.height = height();
    // The row height comes from the lyric picture's current font, so `CaricaKarFont` must run
    // first, as `PreparaPicVideo2` orders it.
    in.rowHeight = int(m_lyr.TextHeight("A") / Px);
    in.rows = m_settings.KaraokeRows;
    in.fillWindow = isMaximized();
    in.lyricShown = m_renderer.LyricShown;
    in.wordBoxShown = m_renderer.WordBoxShown;
    const LyricRowsLayout layout = LyricRowsLayout::place(in);
    const std::pair<PictureView *, LyricRowsLayout::Box> boxes[] = {{m_sysexView, layout.sysex},
                                                                    {m_lyrView, layout.lyr}};
    for (const auto &[view, box] : boxes) {
        // A hidden box keeps its old geometry; both the picture and its view are hidden.
        if (box.shown) {
            view->setGeometry(box.x, box.y, box.w, box.h);
            view->picture().resizePixels(box.w, box.h);
        }
        view->picture().setVisible(box.shown);
        view->setVisible(box.shown);
    }
    // In the normal state the window's height follows the rows: the layout's bottom plus 4 pixels.
    // The resize this causes re-enters `Form_Resize`, where `m_inResize` stops it.
    if (!isMaximized())
        setHeight(long(layout.bottom + 4) * Px);
    m_relayout = false;
    m_renderer.SetupLyricFonts();
    m_renderer.RefreshLyrics();
    m_renderer.RefreshWordBox();
}

void frmVideo2::lMaxSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The same bounds the main window uses, taken from the primary screen's width in pixels.
    std::tie(MinKaraokeFontSize, MaxKaraokeFontSize) =
        frmLyric::fontBounds(screen ? screen->geometry().width() : 1024);
}

void frmVideo2::Form_Resize()
{
    // Guards against the resizes made inside this method, and against resize events before
    // loading.
    if (m_inResize || !m_loaded)
        return;
    m_inResize = true;
    if (!isMaximized()) {
        // When `narrowed` returns a width for this screen, the window takes it.
        if (const auto narrow = KaraokeWindowPosition::narrowed(Width(), screenWidthTwips()))
            resize(*narrow / Px, height());
        m_lyrView->setToolTip(GetMessageText(MsgPictureTip));
        m_sysexView->setToolTip(GetMessageText(MsgPictureTip));
    } else {
        // When maximised, a positive font size saved by the main window is put back into the
        // settings.
        if (m_main.SavedFontSize > 0)
            m_settings.KaraokeFontSize = int(m_main.SavedFontSize);
        m_lyrView->setToolTip(QString());
        m_sysexView->setToolTip(QString());
    }
    // Fonts and layout come before writing the place, so the height the layout sets is already in
    // place.
    PreparaPicVideo2();
    WritePosition();
    m_inResize = false;
}

void frmVideo2::toggleMaximised()
{
    setWindowState(isMaximized() ? Qt::WindowNoState : Qt::WindowMaximized);
}

void frmVideo2::resizeEvent(QResizeEvent *)
{
    Form_Resize();
}

void frmVideo2::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
    else if (event->type() == QEvent::ActivationChange && isActiveWindow())
        lMaxSize();
    QWidget::changeEvent(event);
}

void frmVideo2::closeEvent(QCloseEvent *event)
{
    Unload();
    QWidget::closeEvent(event);
}

// ---- dragging by the pictures ----

bool frmVideo2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_lyrView && watched != m_sysexView)
        return QWidget::eventFilter(watched, event);
    // Only the lyric and word-box views drag the window.
    auto *view = watched == m_lyrView ? m_lyrView : m_sysexView;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const QPointF p = static_cast<QMouseEvent *>(event)->position();
        // WindowDrag works in twips. A new press allows a write failure to be shown again.
        m_drag.press(qint32(p.x() * Px), qint32(p.y() * Px));
        m_writeFailureShown = false;
        break;
    }
    case QEvent::MouseMove:
        dragStep(view, static_cast<QMouseEvent *>(event)->position());
        break;
    case QEvent::MouseButtonRelease:
        m_drag.release();
        break;
    default:
        break;
    }
    // Events are passed on, not consumed, so double clicks still reach the views.
    return QWidget::eventFilter(watched, event);
}

void frmVideo2::dragStep(PictureView *view, const QPointF &mouse)
{
    // Each view has its own dead band; within it `move` returns no offset and the window stays.
    const int band = view == m_lyrView ? WindowDrag::LyricsDeadBand : WindowDrag::WordBoxDeadBand;
    const auto offset = m_drag.move(qint32(mouse.x() * Px), qint32(mouse.y() * Px), band);
    if (!offset)
        return;
    // The offset is in twips and is converted to pixels for `move`.
    move(pos().x() + offset->dx / Px, pos().y() + offset->dy / Px);
    WritePosition();
}

// ---- keys and drops ----

void frmVideo2::keyPressEvent(QKeyEvent *event)
{
    // Only Shift, Ctrl and Alt count, so other modifier flags do not block F5.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (event->key() == Qt::Key_F5) {
        MainFrame *frame = neighbours().frame;
        if (frame && modifiers == Qt::NoModifier)
            frame->mnuplayer_Click(LoadCurrentSong);
        else if (frame && modifiers == Qt::ShiftModifier)
            frame->mnuplayer_Click(FadeAndLoadCurrentSong);
        // F5 is consumed even with no frame or another modifier combination.
        return;
    }
    if (HandleSongListKey(*event, m_renderer))
        return;
    // Esc leaves the maximised state only when the song-list keys did not take it.
    if (event->key() == Qt::Key_Escape && isMaximized()) {
        setWindowState(Qt::WindowNoState);
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmVideo2::dragEnterEvent(QDragEnterEvent *event)
{
    // Every proposed drag is accepted; `dropEvent` passes the drop to the player's handler.
    event->acceptProposedAction();
}

void frmVideo2::dropEvent(QDropEvent *event)
{
    HandDropToPlayer(*event);
}
