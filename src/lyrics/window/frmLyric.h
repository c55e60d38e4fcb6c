#pragma once

#include "lyrics/surface/KaraokePictures.h"

#include <QWidget>

#include <array>
#include <functional>

class LyricRenderer;
class PictureView;
class SecondLyricsWindow;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;
class DisplaySettings;
struct DisplayValues;

// The karaoke window inside the main frame: lyric and word-box rows, the countdown bars, the
// title and chord labels, and the strip of controls for the desktop, the background fit, the
// font size, the number of rows and the enlarged window.
class frmLyric : public QWidget, public KaraokePictures {
public:
    frmLyric(DisplaySettings &settings, LyricRenderer &renderer, QWidget *parent = nullptr);
    ~frmLyric() override;

    // ---- KaraokeWindow ----
    long Width() const override;
    long Height() const override;
    void setHeight(long twips) override;
    bool isMaximized() const override { return m_maximized; }
    bool isEnlarged() const override;
    QString lblTitolo() const override;
    void setLblTitolo(const QString &caption) override;
    void setHSNextLyr(int value) override;
    void setHSNextLyrA(int value) override;
    void CaricaKarFont() override;

    // Font bounds for a screen width in pixels: below 800, exactly 800, above 800.
    static std::pair<int, int> fontBounds(int screenWidthPixels);
    void lMaxSize(int screenWidthPixels = 0);
    int MinKaraokeFontSize = 16;
    int MaxKaraokeFontSize = 44;
    long SavedFontSize = -1;

    void cmdCharM_Click();
    void cmdCharP_Click();
    // Moves the lyrics to the second window, or gives them back.
    void cmdVideo2_Click();
    void HSRows_Change(int rows);
    void cmbKarDesk_Click();
    void chkStretched_Click();
    // Fills the desktop list from the *.KDT files of the Service folder.
    void FillDesktops();
    // A desktop saved elsewhere joins the list, selected, without being loaded.
    void addDesktop(const QString &name);
    // The options dialog on its karaoke page.
    void cmdOptions_Click();
    static constexpr long OptionsPage = 3;
    // The maximised state: doubled font, time displays shown, no enlarge button.
    void applyWindowState(bool maximized);
    // The enlarge button's caption and tooltip as KaraokeEnlarged stands.
    void showEnlargeState();
    // Enlarged lyrics are drawn at up to this many times KaraokeFontSize, as large as the
    // rows fit in the window's height.
    static constexpr int EnlargedFontScale = 4;
    // Inner heights (pixels) in the normal layout: the window's own, for its top band and rows
    // at KaraokeFontSize (the top band alone while the rows show on the second window), and
    // the least that shows both, at SmallestFittedFontSize. 0 maximised or enlarged.
    int ownHeight();
    int leastHeight();
    // A window the arrangement leaves below its own height (a short column) draws its rows as
    // large as they fit in the height it has, down to this size (points).
    static constexpr int SmallestFittedFontSize = 6;
    void RefreshLyricLayout();
    // Both karaoke windows redrawn with a new look (desktop, stretching).
    void ReinitLyricWindow();
    // After a save changed the display values: the windows are prepared again with the look,
    // and the desktop list and stretch box show it while their handlers are muted (an empty
    // or unknown desktop name leaves the list's selection).
    void applySavedDisplay();
    // Lays out the pictures for the rows and the window state; while the main window's
    // arrangement does not fit, the font shrinks, down to MinKaraokeFontSize.
    void LayoutLyricPictures();
    void setLblAccordo(int index, const QString &text);
    QString lblAccordo(int index) const;
    void setLblNLyr(const QString &text);
    void setPicTime(int index, const QString &text);
    void setPicBar(int index, const QString &text, long colour);

    // Rebuilds the rows at the playing position after the number of rows changed.
    std::function<void()> relocateLyrics;
    // The second lyrics window, when the program has one.
    SecondLyricsWindow *frmVideo2 = nullptr;
    bool Video2Loaded() const;
    // The main window's arrangement fits (ArrangeWindows); tests replace it.
    std::function<bool()> arrangementFits;

    QComboBox *cmbKarDesk = nullptr;
    QCheckBox *chkStretched = nullptr;
    QPushButton *cmdCharM = nullptr;
    QPushButton *cmdCharP = nullptr;
    QPushButton *cmdMinMax = nullptr;
    QPushButton *cmdVideo2 = nullptr;
    QPushButton *cmdOptions = nullptr;
    QPushButton *cmdRefresh = nullptr;
    QScrollBar *HSRows = nullptr;
    QLabel *lblRows = nullptr;
    QLabel *lblNLyr = nullptr;
    QLabel *Label1 = nullptr;
    std::array<QLabel *, 2> lblAccordoLabels{};
    QLabel *picBar1 = nullptr;
    QLabel *picTime1 = nullptr;
    QLabel *picTime2 = nullptr;
    bool LoadingControls = false;
    bool LyricRelayout = false;

protected:
    void resizeEvent(QResizeEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    // Songs dropped on the window or its pictures go to the player's drop handler.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void CaricaCaptionEMenu();
    // The lyric font size in points for the window's state and, enlarged or below its own
    // height, its height.
    double lyricFontSize();
    // The largest size from `smallest` to `largest` at which the rows fit from `rowsTop` down.
    double fittedFontSize(int smallest, int largest, int rowsTop);
    // Below the top band's lowest control: where rows fitted to a short height start (pixels).
    int bandBottom() const;
    // The row height (pixels) of the lyric font at `points`.
    int rowHeightAt(double points);
    // In the normal layout and lower than its own height.
    bool belowOwnHeight();
    // Given a height below its own from outside (a short column): the rows fill it, their font
    // as large as they fit.
    bool rowsFitHeight();
    // The rows and their font follow the height the arrangement gave the window: enlarged, or
    // below its own height.
    void relayoutToHeight();
    void repaintRows();
    void placePictures();
    void placeTopBand();
    void showSavedDesktop();
    template <class Member> void saveSetting(Member DisplayValues::*member);

    DisplaySettings &m_settings;
    LyricRenderer &m_renderer;
    PictureView *m_lyrView = nullptr;
    PictureView *m_sysexView = nullptr;
    PictureView *m_nextLyrView = nullptr;
    PictureView *m_nextLyrAView = nullptr;
    QLabel *m_title = nullptr;
    QWidget *m_picCmd = nullptr;
    bool m_maximized = false;
    bool m_reinitialising = false;
    bool m_rowsFitHeight = false; // see rowsFitHeight()
};
