/*
 * Lays out and runs the main karaoke window: a band of desktop, font, rows and second-window
 * controls with chord, lyric and countdown displays, above word-box and lyric pictures that
 * LyricRenderer draws. Handlers change DisplaySettings, save the changed keys to the settings file
 * and lay the window out again. A layout pass sets the font in CaricaKarFont and places the
 * pictures through LyricRowsLayout, repeating while arrangementFits fails. LyricRelayout mutes
 * resize repaints during a pass, and repaintRows draws once after it. While the second window is
 * loaded, layout goes to it.
 */
#include "lyrics/window/frmLyric.h"

#include "lyrics/window/KaraokeFontFamily.h"

#include "core/CoreState.h"
#include "core/SettingsNotice.h"
#include "core/ZelLocalize.h"
#include "core/settings/DisplaySettings.h"

#include "core/neighbours/Neighbours.h"
#include "core/neighbours/OptionsServices.h"
#include "core/neighbours/PermanentSubWindow.h"
#include "core/neighbours/PlayerServices.h"
#include "core/neighbours/SharedState.h"
#include "lyrics/KaraokeDesktopFile.h"
#include "lyrics/render/LyricRenderer.h"
#include "lyrics/surface/CountdownBar.h"
#include "lyrics/surface/KaraokeColors.h"
#include "lyrics/window/LyricRowsLayout.h"
#include "lyrics/window/LyricWindowKeys.h"
#include "lyrics/window/PictureView.h"
#include "lyrics/window/SecondLyricsWindow.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/ui/PanelFont.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace {

// Twips per pixel: twip values are divided by Px to get pixels, so TopBandTwips / Px is the normal
// band's height in pixels.
constexpr int Px = TwipsPerPixel;
constexpr long LightBlue = 0xFF0000; // red 0, green 0, blue 255
constexpr long LightRed = 0x0000FF;  // red 255
// Rows start this far down (in pixels, TopBandTwips / Px) unless the window is maximized or its
// rows are fitted to a short height.
constexpr int TopBandTwips = 1050;
constexpr int RowsMargin = 4; // pixels below the last row picture
constexpr int BandGap = 2;    // pixels between the top band's controls and rows fitted below them

// The desktop list at the top left and the three buttons after it, pixels.
constexpr int DesktopListLeft = 178;
// The widest desktop list; placeTopBand shrinks it on narrow windows, but never below
// NarrowestDesktopList.
constexpr int DesktopListWidth = 149;
constexpr int NarrowestDesktopList = 60;
constexpr int RefreshAfterList = 3;
constexpr int StretchedAfterList = 27;
constexpr int OptionsAfterList = 53;
constexpr int ButtonsAfterList = 77; // to the right edge of the options button
// The rows strip's top on the band's first line, and the band's third line below the title.
constexpr int StripTop = 2;
constexpr int ThirdLineTop = 45;
// The two chord labels, side by side.
constexpr int ChordLabelWidth = 58;
constexpr int ChordLabelGap = 2;

// Message numbers of the window's captions.
constexpr int MsgVideo2 = 1028;
constexpr int MsgNextChord = 1029;
constexpr int MsgNextLyric = 721;
constexpr int MsgEnlarge = 1031;
constexpr int MsgNormalWidth = 573;
constexpr int MsgSmaller = 1034;
constexpr int MsgLarger = 1035;
constexpr int MsgRows = 1036;
constexpr int MsgPictureTip = 734;

// Creates a child label at a fixed pixel geometry; as a Qt child, it is deleted with its parent.
QLabel *label(QWidget *parent, int x, int y, int w, int h)
{
    auto *l = new QLabel(parent);
    l->setGeometry(x, y, w, h);
    return l;
}

// Makes a strip button 18 pixels high on the strip's top line. NoFocus keeps keyboard focus on the
// window, so its key handling still gets the keys.
QPushButton *button(QWidget *parent, int x, int w)
{
    auto *b = new QPushButton(parent);
    b->setGeometry(x, 0, w, 18);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// The order matters here. Controls exist before CaricaCaptionEMenu captions them, saved values are
// loaded under LoadingControls, lMaxSize sets the bounds before the font buttons are checked
// against them, and applyWindowState runs the first layout.
frmLyric::frmLyric(DisplaySettings &settings, LyricRenderer &renderer, QWidget *parent)
    : QWidget(parent), m_settings(settings), m_renderer(renderer)
{
    // A save that changed the display values shows them at once.
    connect(&m_settings, &SettingsPart::changed, this, [this] { applySavedDisplay(); });
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    usePanelFont(*this);
    resize(600, 200);
    m_lyrView = new PictureView(m_lyr, this);
    m_sysexView = new PictureView(m_sysex, this);
    m_nextLyrAView = new PictureView(m_nextLyrA, this);
    m_nextLyrView = new PictureView(m_nextLyr, this);
    m_nextLyrAView->setGeometry(2, 10, 68, 9);
    m_nextLyrView->setGeometry(2, 32, 68, 9);
    // Each bar's picture is sized to its view's 68×9 pixels and cleared to its back colour, so it
    // can be drawn before the view's first resize event.
    for (LyricPicture *bar : {&m_nextLyr, &m_nextLyrA}) {
        bar->resizePixels(68, 9);
        bar->setBackColor(0xC0C0C0);
        bar->Cls();
    }
    // The word box starts hidden; placePictures shows it once the renderer reports WordBoxShown.
    m_sysex.setVisible(false);
    m_sysexView->hide();

    m_title = label(this, 176, 22, 350, 19);
    lblNLyr = label(this, 76, 20, 100, 14);
    Label1 = label(this, 76, 2, 100, 14);
    for (int i = 0; i < 2; ++i)
        lblAccordoLabels[std::size_t(i)] = label(this, 0, StripTop, ChordLabelWidth, 16);
    picTime1 = label(this, 0, 0, 50, 16);
    picTime2 = label(this, 0, 0, 50, 16);
    picBar1 = label(this, 0, 0, 50, 16);
    // The time and bar labels appear only while maximized (applyWindowState).
    for (QLabel *l : {picTime1, picTime2, picBar1})
        l->hide();

    cmbKarDesk = new QComboBox(this);
    cmbKarDesk->setGeometry(DesktopListLeft, 0, DesktopListWidth, 21);
    cmdRefresh = new QPushButton("R", this);
    cmdRefresh->setGeometry(DesktopListLeft + DesktopListWidth + RefreshAfterList, 0, 24, 22);
    chkStretched = new QCheckBox(this);
    chkStretched->setGeometry(DesktopListLeft + DesktopListWidth + StretchedAfterList, 0, 24, 22);
    cmdOptions = new QPushButton("...", this);
    cmdOptions->setGeometry(DesktopListLeft + DesktopListWidth + OptionsAfterList, 0, 24, 22);

    m_picCmd = new QWidget(this);
    // Wider than the boxes of an 8-point system font: the panel font's captions need it.
    m_picCmd->setGeometry(406, StripTop, 167, 19);
    auto *rowsCaption = label(m_picCmd, 0, 0, 38, 18);
    rowsCaption->setObjectName("rowsCaption");
    HSRows = new QScrollBar(Qt::Horizontal, m_picCmd);
    HSRows->setGeometry(38, 0, 27, 18);
    // The scrollbar's 2 to 4 range is the same range the layout clamps KaraokeRows to.
    HSRows->setRange(2, 4);
    lblRows = label(m_picCmd, 65, 0, 13, 18);
    cmdCharP = button(m_picCmd, 79, 26);
    cmdCharM = button(m_picCmd, 105, 22);
    cmdVideo2 = button(m_picCmd, 127, 20);
    cmdMinMax = button(m_picCmd, 147, 20);

    // Object names make the controls findable by name; CaricaCaptionEMenu finds rowsCaption this
    // way.
    const std::pair<QWidget *, const char *> names[] = {
        {m_title, "lblTitolo"},     {lblNLyr, "lblNLyr"},           {Label1, "Label1"},
        {picTime1, "picTime1"},     {picTime2, "picTime2"},         {picBar1, "picBar1"},
        {cmdRefresh, "cmdRefresh"}, {chkStretched, "chkStretched"}, {cmdOptions, "cmdOptions"},
        {lblRows, "lblRows"},       {cmdCharP, "cmdCharP"},         {cmdCharM, "cmdCharM"},
        {cmdVideo2, "cmdVideo2"},   {cmdMinMax, "cmdMinMax"},       {cmbKarDesk, "cmbKarDesk"},
        {m_picCmd, "picCmd"}};
    for (const auto &[control, name] : names)
        control->setObjectName(QString::fromLatin1(name));
    for (int i = 0; i < 2; ++i)
        lblAccordoLabels[std::size_t(i)]->setObjectName(QStringLiteral("lblAccordo(%1)").arg(i));

    QObject::connect(cmdCharM, &QPushButton::clicked, this, [this] { cmdCharM_Click(); });
    QObject::connect(cmdCharP, &QPushButton::clicked, this, [this] { cmdCharP_Click(); });
    QObject::connect(cmdVideo2, &QPushButton::clicked, this, [this] { cmdVideo2_Click(); });
    QObject::connect(HSRows, &QScrollBar::valueChanged, this, [this](int v) { HSRows_Change(v); });
    QObject::connect(cmbKarDesk, &QComboBox::activated, this, [this] { cmbKarDesk_Click(); });
    // The refresh button reruns the desktop handler, so the selected desktop's file is read again.
    QObject::connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmbKarDesk_Click(); });
    QObject::connect(chkStretched, &QCheckBox::clicked, this, [this] { chkStretched_Click(); });
    QObject::connect(cmdOptions, &QPushButton::clicked, this, [this] { cmdOptions_Click(); });

    // Resize-driven repaints run only outside a relayout. During one, LayoutLyricPictures or
    // relayoutToHeight repaints once through repaintRows at the end.
    auto repaintLyrics = [this] {
        if (!LyricRelayout) {
            m_renderer.SetupLyricFonts();
            m_renderer.RefreshLyrics();
        }
    };
    auto repaintWordBox = [this] {
        if (!LyricRelayout) {
            m_renderer.SetupLyricFonts();
            m_renderer.RefreshWordBox();
        }
    };
    m_lyrView->onResized = repaintLyrics;
    m_sysexView->onResized = repaintWordBox;
    // The XOR flips only the maximized bit of the frame's state and keeps its other bits.
    auto toggleMaximised = [this] {
        if (QWidget *frame = parentWidget())
            frame->setWindowState(frame->windowState() ^ Qt::WindowMaximized);
    };
    m_lyrView->onDoubleClicked = toggleMaximised;
    m_sysexView->onDoubleClicked = toggleMaximised;

    CaricaCaptionEMenu();
    m_renderer.setKaraokeForm(this);
    // HSRows_Change returns at once while LoadingControls is set, so loading the saved row count
    // neither saves it again nor lays the window out.
    LoadingControls = true;
    HSRows->setValue(std::clamp(m_settings.KaraokeRows, 2, 4));
    lblRows->setText(QString::number(HSRows->value()));
    chkStretched->setChecked(m_settings.KaraokeStretched);
    LoadingControls = false;
    // The bounds come from the primary screen's width and must be set before the font buttons are
    // enabled against them.
    lMaxSize();
    cmdCharP->setEnabled(m_settings.KaraokeFontSize < MaxKaraokeFontSize);
    cmdCharM->setEnabled(m_settings.KaraokeFontSize > MinKaraokeFontSize);
    FillDesktops();
    CaricaKarFont();
    m_renderer.LoadBackground(QString());
    // The window starts in the normal state, and applyWindowState also runs the first full layout.
    applyWindowState(false);
}

frmLyric::~frmLyric()
{
    // The renderer's form is cleared only if it still points here, since the second window may
    // have become the current form.
    if (m_renderer.KaraokeForm() == this)
        m_renderer.setKaraokeForm(nullptr);
}

void frmLyric::CaricaCaptionEMenu()
{
    cmdVideo2->setText(GetMessageText(MsgVideo2));
    Label1->setText(GetMessageText(MsgNextChord));
    lblNLyr->setText(GetMessageText(MsgNextLyric));
    showEnlargeState();
    cmdCharM->setText(GetMessageText(MsgSmaller));
    cmdCharP->setText(GetMessageText(MsgLarger));
    if (auto *caption = m_picCmd->findChild<QLabel *>("rowsCaption"))
        caption->setText(GetMessageText(MsgRows));
}

// ---- KaraokeWindow ----

long frmLyric::Width() const
{
    // Sizes are reported in twips: the pixel size times Px.
    return long(width()) * Px;
}
long frmLyric::Height() const
{
    return long(height()) * Px;
}

bool frmLyric::isEnlarged() const
{
    // Enlargement applies only to a normal window that shows its own rows. When maximized, or
    // while the second window is loaded, the setting is ignored.
    return m_settings.KaraokeEnlarged && !m_maximized && !Video2Loaded();
}

void frmLyric::setHeight(long twips)
{
    // Converting twips to pixels truncates by integer division.
    const int pixels = int(twips / Px);
    // Inside an MDI sub-window, the frame is resized instead, with its title bar and borders
    // added, so that the contents end up `pixels` high.
    if (QWidget *frame = parentWidget();
        frame && frame->isWindow() == false && frame->inherits("QMdiSubWindow")) {
        // The sub-window's title bar and borders are its contents margins. The contents' own
        // height is no measure: it follows the sub-window only once that is shown.
        frame->resize(frame->width(), pixels + subWindowFrameHeight(*this));
    } else
        resize(width(), pixels);
}

QString frmLyric::lblTitolo() const
{
    return m_title->text();
}
void frmLyric::setLblTitolo(const QString &caption)
{
    m_title->setText(caption);
}

void frmLyric::setHSNextLyr(int value)
{
    // Light blue for the bar under the next-lyric label; setHSNextLyrA draws the upper bar in
    // light red.
    DrawCountdownBar(m_nextLyr, value, LightBlue);
}
void frmLyric::setHSNextLyrA(int value)
{
    DrawCountdownBar(m_nextLyrA, value, LightRed);
}

void frmLyric::CaricaKarFont()
{
    settleKaraokeFontFamily(m_settings);
    // The family is settled first, then copied to all three pictures with italic and bold cleared.
    for (LyricPicture *pic : {&m_lyr, &m_sysex, &m_work}) {
        pic->setFontName(m_settings.KaraokeFont);
        pic->setFontItalic(false);
        pic->setFontBold(false);
    }
    QFont titleFont = m_title->font();
    titleFont.setFamily(m_settings.KaraokeFont);
    m_title->setFont(titleFont);
    // Only the lyric and word-box pictures get the computed size, which depends on full screen,
    // enlargement and fitting (lyricFontSize).
    const double size = lyricFontSize();
    m_lyr.setFontSize(size);
    m_sysex.setFontSize(size);
    // Fore and back colours come from the settings only when the renderer has no back picture.
    if (m_renderer.backPicture().isEmpty()) {
        for (LyricPicture *pic : {&m_lyr, &m_sysex}) {
            pic->setForeColor(m_settings.KaraokeForeColor);
            pic->setBackColor(m_settings.KaraokeBackColor);
        }
    }
}

double frmLyric::lyricFontSize()
{
    const int size = m_settings.KaraokeFontSize;
    // Full screen doubles the setting: 16 becomes 32.
    if (sharedState().lyrics.LyricFullScreen)
        return 2.0 * size;
    // When enlarged, sizes are searched from EnlargedFontScale times the setting down to the
    // setting, with the rows starting at the fixed band height.
    if (isEnlarged())
        return fittedFontSize(size, EnlargedFontScale * size, TopBandTwips / Px);
    // A window below its own height searches from the setting down to SmallestFittedFontSize, with
    // the rows starting under the band's lowest control.
    if (rowsFitHeight())
        return fittedFontSize(SmallestFittedFontSize, size, bandBottom());
    return size;
}

double frmLyric::fittedFontSize(int smallest, int largest, int rowsTop)
{
    // The rows fill the window below the top band (the word boxes, four rows, when the song
    // has no lyrics); the font is measured on the lyric picture.
    const int rows = m_renderer.LyricShown ? std::clamp(m_settings.KaraokeRows, 2, 4) : 4;
    // For example, height 300 with rowsTop 70 leaves 226 pixels. Three rows of 70 (210) fit there,
    // but three of 76 (228) do not.
    const int room = height() - rowsTop - RowsMargin;
    return LyricRowsLayout::fittedFontSize(smallest, largest, rows, room,
                                           [this](int points) { return rowHeightAt(points); });
}

int frmLyric::rowHeightAt(double points)
{
    // The lyric picture is measured at the trial size, and its old size is restored, so its font
    // is unchanged afterwards.
    const double size = m_lyr.FontSize();
    m_lyr.setFontSize(points);
    // TextHeight is in twips, so it is divided by Px to give pixels.
    const int row = int(m_lyr.TextHeight("A") / Px);
    m_lyr.setFontSize(size);
    return row;
}

int frmLyric::ownHeight()
{
    // Zero when maximized or enlarged, because then the window takes whatever height it is given.
    if (m_maximized || isEnlarged())
        return 0;
    // With the rows on the second window only the top band stays (cmdVideo2_Click).
    if (Video2Loaded())
        return m_nextLyrView->y() + 240 / Px;
    // The same LyricRowsLayout that placePictures uses, but without filling the window, so the
    // result is the band plus the word box and the rows at the set font.
    LyricRowsLayout::Input in;
    in.top = TopBandTwips / Px;
    in.width = width();
    // The row height is measured at the set font size, not at the current, possibly fitted one.
    in.rowHeight = rowHeightAt(m_settings.KaraokeFontSize);
    in.rows = m_settings.KaraokeRows;
    in.lyricShown = m_renderer.LyricShown;
    in.wordBoxShown = m_renderer.WordBoxShown;
    return LyricRowsLayout::place(in).bottom + RowsMargin;
}

int frmLyric::leastHeight()
{
    // Like ownHeight, this is zero when maximized or enlarged.
    if (m_maximized || isEnlarged())
        return 0;
    if (Video2Loaded())
        return ownHeight();
    // The rows fill the window (fittedFontSize): the lyric rows, or the word boxes alone.
    const int rows = m_renderer.LyricShown ? std::clamp(m_settings.KaraokeRows, 2, 4) : 4;
    // The smallest height at which fitted rows still reach SmallestFittedFontSize: the band's
    // bottom, the rows at that size and the margin.
    return bandBottom() + rows * rowHeightAt(SmallestFittedFontSize) + RowsMargin;
}

int frmLyric::bandBottom() const
{
    // Every control of the band is listed, so the result follows placeTopBand when it moves the
    // strip or the chord labels down to the third line.
    const QWidget *band[] = {
        m_title,       lblNLyr,       Label1,     lblAccordoLabels[0], lblAccordoLabels[1],
        m_picCmd,      cmbKarDesk,    cmdRefresh, chkStretched,        cmdOptions,
        m_nextLyrView, m_nextLyrAView};
    int bottom = 0;
    for (const QWidget *control : band)
        bottom = std::max(bottom, control->y() + control->height());
    return bottom + BandGap;
}

bool frmLyric::belowOwnHeight()
{
    // True only for a normal window, showing its own rows, that is shorter than the height those
    // rows need at the set font.
    return !m_maximized && !isEnlarged() && !Video2Loaded() && height() < ownHeight();
}

bool frmLyric::rowsFitHeight()
{
    // This only ever clears the flag, once the window is no longer short; resizeEvent sets it when
    // the height changes from outside.
    m_rowsFitHeight = m_rowsFitHeight && belowOwnHeight();
    return m_rowsFitHeight;
}

// ---- font size and rows ----

std::pair<int, int> frmLyric::fontBounds(int screenWidthPixels)
{
    // For example, 1024 pixels wide gives 16 to 44, exactly 800 gives 14 to 32, and 640 gives 10
    // to 22.
    if (screenWidthPixels < 800)
        return {10, 22};
    if (screenWidthPixels == 800)
        return {14, 32};
    return {16, 44};
}

void frmLyric::lMaxSize(int screenWidthPixels)
{
    // Zero or a negative width means asking the primary screen; with no screen, 1024 is assumed,
    // giving 16 to 44.
    if (screenWidthPixels <= 0) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        screenWidthPixels = screen ? screen->size().width() : 1024;
    }
    std::tie(MinKaraokeFontSize, MaxKaraokeFontSize) = fontBounds(screenWidthPixels);
}

void frmLyric::cmdCharM_Click()
{
    // Forgets any size kept while the font was shrunk to fit the arrangement, so a later maximize
    // keeps the size the user chose.
    SavedFontSize = -1;
    // The step is 2. Reaching or passing the minimum disables this button, and the other button is
    // enabled again.
    m_settings.KaraokeFontSize -= 2;
    if (m_settings.KaraokeFontSize <= MinKaraokeFontSize)
        cmdCharM->setEnabled(false);
    cmdCharP->setEnabled(true);
    // With the second window loaded, only that window is laid out again, since this one shows only
    // its band.
    if (Video2Loaded())
        frmVideo2->PreparaPicVideo2();
    else
        RefreshLyricLayout();
    // Only the font-size key is written.
    saveSetting(&DisplayValues::KaraokeFontSize);
}

void frmLyric::cmdCharP_Click()
{
    SavedFontSize = -1;
    m_settings.KaraokeFontSize += 2;
    if (m_settings.KaraokeFontSize >= MaxKaraokeFontSize)
        cmdCharP->setEnabled(false);
    cmdCharM->setEnabled(true);
    if (Video2Loaded())
        frmVideo2->PreparaPicVideo2();
    else
        RefreshLyricLayout();
    saveSetting(&DisplayValues::KaraokeFontSize);
}

bool frmLyric::Video2Loaded() const
{
    return frmVideo2 && frmVideo2->isLoaded();
}

void frmLyric::cmdVideo2_Click()
{
    // Without a second-window object the button does nothing, and the cursor is not touched.
    if (!frmVideo2)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (frmVideo2->isLoaded())
        frmVideo2->Unload();
    else
        frmVideo2->Show();
    // Tested after the toggle, so only a window that is now loaded shrinks this one down to its
    // band.
    if (frmVideo2->isLoaded()) {
        // Only the top band stays: the rows show on the second window.
        m_lyr.setVisible(false);
        m_lyrView->hide();
        m_sysex.setVisible(false);
        m_sysexView->hide();
        // The next-lyric bar's top in twips plus 240; this is also the height ownHeight reports in
        // this state.
        setHeight(long(m_nextLyrView->y()) * Px + 240);
        if (arrangementFits)
            arrangementFits();
    }
    QApplication::restoreOverrideCursor();
}

// The change is applied with the scrollbar disabled, and it is enabled again once the save and
// relocateLyrics are done.
void frmLyric::HSRows_Change(int rows)
{
    if (LoadingControls)
        return;
    HSRows->setEnabled(false);
    m_settings.KaraokeRows = rows;
    lblRows->setText(QString::number(rows));
    if (Video2Loaded())
        frmVideo2->PreparaPicVideo2();
    // This runs even with the second window loaded; LayoutLyricPictures then forwards to that
    // window's RelayoutLyricPictures.
    RefreshLyricLayout();
    saveSetting(&DisplayValues::KaraokeRows);
    if (relocateLyrics)
        relocateLyrics();
    HSRows->setEnabled(true);
}

// ---- desktops ----

void frmLyric::FillDesktops()
{
    // LoadingControls is saved and restored rather than cleared, so a caller that already set it
    // keeps it set.
    const bool saved = LoadingControls;
    LoadingControls = true;
    cmbKarDesk->clear();
    cmbKarDesk->addItems(KaraokeDesktopFile::list(coreState().ServiceFolder));
    cmbKarDesk->setCurrentIndex(-1); // the combo would take the first entry by itself
    // A saved name that is not in the list leaves no entry selected.
    if (!m_settings.KaraokeDesktop.isEmpty()) {
        const int index = cmbKarDesk->findText(m_settings.KaraokeDesktop,
                                               Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            cmbKarDesk->setCurrentIndex(index);
    }
    LoadingControls = saved;
}

void frmLyric::addDesktop(const QString &name)
{
    const bool saved = LoadingControls;
    // The new entry becomes current while LoadingControls is set, so cmbKarDesk_Click ignores it
    // and no look is read.
    LoadingControls = true;
    cmbKarDesk->addItem(name);
    cmbKarDesk->setCurrentIndex(cmbKarDesk->count() - 1);
    LoadingControls = saved;
}

void frmLyric::cmbKarDesk_Click()
{
    // Nothing happens while controls load, with an empty list or with no entry selected.
    if (LoadingControls || cmbKarDesk->count() == 0 || cmbKarDesk->currentIndex() < 0)
        return;
    const QString name = cmbKarDesk->currentText();
    const KaraokeDesktopLook look =
        KaraokeDesktopFile::read(KaraokeDesktopFile::pathOf(coreState().ServiceFolder, name));
    // Every look value replaces its setting, and the desktop's name is remembered, before the
    // whole look is written in one batch.
    m_settings.KaraokeBackColor = int(look.BackColor);
    m_settings.KaraokeForeColor = int(look.ForeColor);
    m_settings.KaraokePlayColor = int(look.PlayColor);
    m_settings.KaraokeCenteredH = look.CenteredH;
    m_settings.KaraokeCenteredV = look.CenteredV;
    m_settings.KaraokeStretched = look.Stretched;
    m_settings.KaraokeFont = look.FontName;
    m_settings.KaraokeBackPicture = look.BackPicture;
    m_settings.KaraokeDesktop = name;

    IniFile ini(AppFolder::settingsFile());
    IniFile::Batch batch(ini);
    m_settings.writeKaraokeLook(batch);
    noticeUnlessWritten(batch.commit(), ini);

    // The check box is set under LoadingControls, so chkStretched_Click would return without
    // saving again.
    LoadingControls = true;
    chkStretched->setChecked(m_settings.KaraokeStretched);
    LoadingControls = false;
    ReinitLyricWindow();
}

void frmLyric::cmdOptions_Click()
{
    if (OptionsServices *options = neighbours().options) {
        // The caller page is stored before the options window is shown.
        coreState().OptionsCaller = OptionsPage;
        options->frmOptions_Show();
    }
}

void frmLyric::chkStretched_Click()
{
    if (LoadingControls)
        return;
    m_settings.KaraokeStretched = chkStretched->isChecked();
    saveSetting(&DisplayValues::KaraokeStretched);
    ReinitLyricWindow();
}

void frmLyric::ReinitLyricWindow()
{
    // m_reinitialising turns a nested call into a no-op until the outer call finishes.
    if (m_reinitialising)
        return;
    m_reinitialising = true;
    m_renderer.LoadBackground(QString());
    if (Video2Loaded()) {
        // The second window shows the rows; frmLyric's own background is loaded as well.
        frmVideo2->PreparaPicVideo2();
        // LoadBackground works on the renderer's current form, so this window becomes the form
        // briefly and the second window is put back afterwards.
        KaraokeWindow *current = m_renderer.KaraokeForm();
        m_renderer.setKaraokeForm(this);
        m_renderer.LoadBackground(QString());
        m_renderer.setKaraokeForm(current);
    } else {
        RefreshLyricLayout();
    }
    m_reinitialising = false;
}

void frmLyric::applySavedDisplay()
{
    // With the second window the rows are prepared there; this window's title keeps the font.
    if (Video2Loaded())
        CaricaKarFont();
    // Settings saved elsewhere reach the window through the changed signal connected in the
    // constructor.
    ReinitLyricWindow();
    showSavedDesktop();
}

void frmLyric::showSavedDesktop()
{
    // The controls are updated without running their handlers. A desktop name not in the list
    // leaves the selection as it is, and LoadingControls ends cleared.
    LoadingControls = true;
    const QString &desktop = m_settings.KaraokeDesktop;
    if (!desktop.isEmpty()) {
        const int row = cmbKarDesk->findText(desktop, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (row >= 0)
            cmbKarDesk->setCurrentIndex(row);
    }
    chkStretched->setChecked(m_settings.KaraokeStretched);
    LoadingControls = false;
}

template <class Member> void frmLyric::saveSetting(Member DisplayValues::*member)
{
    IniFile ini(AppFolder::settingsFile());
    // Writes the one DisplayValues key chosen by the member pointer to the settings file.
    noticeUnlessWritten(m_settings.saveKey(ini, member), ini);
}

// ---- layout ----

void frmLyric::showEnlargeState()
{
    // The button offers the other state: its caption is the normal-width one while the window is
    // enlarged.
    const QString text = GetMessageText(m_settings.KaraokeEnlarged ? MsgNormalWidth : MsgEnlarge);
    cmdMinMax->setText(text);
    cmdMinMax->setToolTip(text);
}

void frmLyric::applyWindowState(bool maximized)
{
    // Stored first, because placeTopBand, isEnlarged and the layout below all read it.
    m_maximized = maximized;
    const int w = width();
    if (maximized) {
        // The second window cannot be toggled while maximized.
        cmdVideo2->setEnabled(false);
        for (QLabel *l : {picBar1, picTime1, picTime2}) {
            l->show();
            l->move(l->x(), m_title->y() + 2);
        }
        // The labels go right to left from the right edge minus 8. At width 600 with 50-pixel
        // labels, the bar sits at 542, time 2 at 492 and time 1 at 442.
        picBar1->move(w - picBar1->width() - 8, picBar1->y());
        picTime2->move(w - picBar1->width() - picTime2->width() - 8, picTime2->y());
        picTime1->move(w - picBar1->width() - picTime2->width() - picTime1->width() - 8,
                       picTime1->y());
        m_lyrView->setToolTip(QString());
        m_sysexView->setToolTip(QString());
        placeTopBand();
        // A font that was shrunk to fit the arrangement gets back the size kept before the first
        // shrink.
        if (SavedFontSize > 0)
            m_settings.KaraokeFontSize = int(SavedFontSize);
        cmdMinMax->hide();
        // The flag is shared, and lyricFontSize doubles the font while it is set.
        sharedState().lyrics.LyricFullScreen = true;
    } else {
        cmdVideo2->setEnabled(true);
        for (QLabel *l : {picBar1, picTime1, picTime2})
            l->hide();
        m_lyrView->setToolTip(GetMessageText(MsgPictureTip));
        m_sysexView->setToolTip(GetMessageText(MsgPictureTip));
        placeTopBand();
        cmdMinMax->show();
        sharedState().lyrics.LyricFullScreen = false;
    }
    RefreshLyricLayout();
}

void frmLyric::RefreshLyricLayout()
{
    // The font comes first, because placePictures measures the rows with the picture's current
    // font.
    CaricaKarFont();
    LayoutLyricPictures();
}

// The rows strip keeps to the right edge. A window narrower than the band's design takes the
// difference from the desktop list; one too narrow for the list, its buttons and the strip on
// the top line puts the strip on the band's third line, below the title, so that no control
// covers another. The chord labels follow the buttons when the top line has room for them, else
// they open the third line.
void frmLyric::placeTopBand()
{
    const int w = width();
    const int stripX = std::max(0, w - m_picCmd->width() - 8);
    // For example, width 600 gives stripX 425 and topRoom 168, so the strip stays on top and the
    // list keeps its full 149 pixels.
    const int topRoom = stripX - 2 - DesktopListLeft - ButtonsAfterList;
    const bool stripOnTop = topRoom >= NarrowestDesktopList;
    m_picCmd->move(stripX, stripOnTop ? StripTop : ThirdLineTop);
    // With the strip moved down, the list may use the line up to the right margin: width 400 gives
    // 137 pixels.
    const int listRoom = stripOnTop ? topRoom : w - 8 - DesktopListLeft - ButtonsAfterList;
    const int listWidth = std::clamp(listRoom, NarrowestDesktopList, DesktopListWidth);
    cmbKarDesk->resize(listWidth, cmbKarDesk->height());
    const int listEnd = DesktopListLeft + listWidth;
    cmdRefresh->move(listEnd + RefreshAfterList, 0);
    chkStretched->move(listEnd + StretchedAfterList, 0);
    cmdOptions->move(listEnd + OptionsAfterList, 0);

    const int chordsWidth = 2 * ChordLabelWidth + ChordLabelGap;
    const int afterButtons = listEnd + ButtonsAfterList + ChordLabelGap;
    // At width 600, the labels would end at 526, past stripX 425, so they go to the third line.
    const bool chordsOnTop = stripOnTop && afterButtons + chordsWidth + ChordLabelGap <= stripX;
    const QPoint chords = chordsOnTop ? QPoint(afterButtons, StripTop) : QPoint(2, ThirdLineTop);
    for (int i = 0; i < 2; ++i)
        lblAccordoLabels[std::size_t(i)]->move(chords.x() + i * (ChordLabelWidth + ChordLabelGap),
                                               chords.y());

    // The title ends where the maximized window's time and bar displays begin.
    const int titleEnd = m_maximized ? picTime1->x() - 4 : w - 6;
    // Clamped at 0, so that a title starting past titleEnd gets no negative width.
    m_title->resize(std::max(0, titleEnd - m_title->x()), m_title->height());
}

void frmLyric::placePictures()
{
    LyricRowsLayout::Input in;
    // Read once, because rowsFitHeight may clear the flag and both the top and fillWindow depend
    // on the result.
    const bool fitted = rowsFitHeight();
    if (m_maximized)
        in.top = 70 + 20;
    else
        in.top = fitted ? bandBottom() : TopBandTwips / Px;
    in.width = width();
    in.height = height();
    // The row height comes from the lyric picture's current font, which CaricaKarFont set before
    // this call.
    in.rowHeight = int(m_lyr.TextHeight("A") / Px);
    in.rows = m_settings.KaraokeRows;
    in.fillWindow = m_maximized || isEnlarged() || fitted;
    in.lyricShown = m_renderer.LyricShown;
    in.wordBoxShown = m_renderer.WordBoxShown;
    const LyricRowsLayout layout = LyricRowsLayout::place(in);
    // A hidden word box keeps its old geometry; only its visibility is updated below.
    if (in.wordBoxShown) {
        const LyricRowsLayout::Box &box = layout.sysex;
        m_sysexView->setGeometry(box.x, box.y, box.w, box.h);
        m_sysex.resizePixels(box.w, box.h);
    }
    m_sysex.setVisible(layout.sysex.shown);
    m_sysexView->setVisible(layout.sysex.shown);
    if (layout.lyr.shown) {
        const LyricRowsLayout::Box &box = layout.lyr;
        m_lyrView->setGeometry(box.x, box.y, box.w, box.h);
        m_lyr.resizePixels(box.w, box.h);
    }
    m_lyr.setVisible(layout.lyr.shown);
    m_lyrView->setVisible(layout.lyr.shown);
    // Only a window that is not filled sets its own height; a filled one keeps the height it was
    // given.
    if (!in.fillWindow)
        setHeight(long(layout.bottom + RowsMargin) * Px);
}

void frmLyric::LayoutLyricPictures()
{
    if (Video2Loaded()) {
        // The rows stand on the second window; this window keeps its top band.
        frmVideo2->RelayoutLyricPictures();
        return;
    }
    // Kept so that a window that stops being fitted during this pass is laid out once more at its
    // own font.
    const bool fittedBefore = m_rowsFitHeight;
    // Set for all passes, so picture resizes do not repaint and resizeEvent does not start another
    // relayout.
    LyricRelayout = true;
    placePictures();
    if (!m_maximized && arrangementFits && isEnlarged()) {
        // The arrangement sizes the enlarged window; the font and the rows follow its height.
        arrangementFits();
        CaricaKarFont();
        placePictures();
    } else if (!m_maximized && arrangementFits) {
        // Shrink the font until the main window's arrangement fits, not below the minimum.
        while (!arrangementFits() && m_settings.KaraokeFontSize > MinKaraokeFontSize) {
            if (SavedFontSize < 0)
                SavedFontSize = m_settings.KaraokeFontSize;
            m_settings.KaraokeFontSize =
                std::max(m_settings.KaraokeFontSize - 4, MinKaraokeFontSize);
            CaricaKarFont();
            placePictures();
        }
        // A short column leaves the window below its own height, or gives that back: the font
        // and the rows follow the height the arrangement gave.
        if (m_rowsFitHeight || fittedBefore) {
            CaricaKarFont();
            placePictures();
        }
    }
    LyricRelayout = false;
    // One repaint after all passes.
    repaintRows();
}

void frmLyric::relayoutToHeight()
{
    // A single pass at the current height, without asking the arrangement; resizeEvent uses it
    // after an outside height change.
    LyricRelayout = true;
    CaricaKarFont();
    placePictures();
    LyricRelayout = false;
    repaintRows();
}

void frmLyric::repaintRows()
{
    // The fonts are set up before both pictures are redrawn.
    m_renderer.SetupLyricFonts();
    m_renderer.RefreshLyrics();
    m_renderer.RefreshWordBox();
}

void frmLyric::setLblAccordo(int index, const QString &text)
{
    // Only indexes 0 and 1 exist; other indexes are ignored here, and lblAccordo returns an empty
    // string for them.
    if (index == 0 || index == 1)
        lblAccordoLabels[std::size_t(index)]->setText(text);
}

QString frmLyric::lblAccordo(int index) const
{
    return index == 0 || index == 1 ? lblAccordoLabels[std::size_t(index)]->text() : QString();
}

void frmLyric::setLblNLyr(const QString &text)
{
    lblNLyr->setText(text);
}

void frmLyric::setPicTime(int index, const QString &text)
{
    // Index 1 is picTime1 and index 2 is picTime2; other indexes are ignored.
    if (index == 1)
        picTime1->setText(text);
    else if (index == 2)
        picTime2->setText(text);
}

// There is only one bar label, so the index is unused. The colour goes through colorFromWin into
// the label's text colour.
void frmLyric::setPicBar(int, const QString &text, long colour)
{
    picBar1->setText(text);
    QPalette palette = picBar1->palette();
    palette.setColor(QPalette::WindowText, colorFromWin(colour));
    picBar1->setPalette(palette);
}

void frmLyric::resizeEvent(QResizeEvent *event)
{
    // A change in the frame's maximized state goes through applyWindowState, whose full layout
    // replaces the rest of this handler.
    const bool maximized = parentWidget() && parentWidget()->isMaximized();
    if (maximized != m_maximized) {
        applyWindowState(maximized);
        return;
    }
    placeTopBand();
    if (event->size().height() != event->oldSize().height()) {
        // Another height from outside: the arrangement's (or the host's) below the window's
        // own, the rows fit it; back at its own, they take their font size again.
        const bool fittedBefore = m_rowsFitHeight;
        // Recomputed on every height change, since rowsFitHeight can only clear the flag.
        m_rowsFitHeight = belowOwnHeight();
        // The window is laid out again when enlarged, fitted or no longer fitted. Inside a
        // relayout this is skipped, because that relayout's own setHeight causes this event.
        if (!LyricRelayout && (isEnlarged() || m_rowsFitHeight || fittedBefore)) {
            relayoutToHeight();
            return;
        }
    }
    // Width changes made during a relayout are handled by that relayout.
    if (LyricRelayout)
        return;
    // Same width rule as LyricRowsLayout: width minus 8, at least 1. The pictures are resized with
    // repaints muted, then drawn once.
    const int w = std::max(1, width() - 8);
    if (m_lyrView->width() != w || m_sysexView->width() != w) {
        LyricRelayout = true;
        m_lyrView->resize(w, m_lyrView->height());
        m_sysexView->resize(w, m_sysexView->height());
        LyricRelayout = false;
        repaintRows();
    }
}

void frmLyric::keyPressEvent(QKeyEvent *event)
{
    // Escape leaves full screen by restoring the frame. Other keys try the shared song-list keys
    // first, then Qt's default handling.
    if (event->key() == Qt::Key_Escape && m_maximized && parentWidget()) {
        parentWidget()->showNormal();
        return;
    }
    if (HandleSongListKey(*event, m_renderer))
        return;
    QWidget::keyPressEvent(event);
}

void frmLyric::dragEnterEvent(QDragEnterEvent *event)
{
    // Any drag is accepted, and the drop is passed to the player.
    event->acceptProposedAction();
}

void frmLyric::dropEvent(QDropEvent *event)
{
    HandDropToPlayer(*event);
}
