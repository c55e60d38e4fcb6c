#pragma once

#include "playback/player/SongPlayer.h"
#include "playback/player/SongPlayerView.h"

#include <QFont>
#include <QWidget>

#include <array>
#include <memory>

class MarkerStrip;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class WidgetWindow;

// The player window: the view of a SongPlayer. It builds the transport, the modes, the
// displays and the marker strip, shows what the player sets, and hands the user's clicks,
// keys and drops to the player.
class frmPlay : public QWidget, public SongPlayerView {
    Q_OBJECT
public:
    // The window's design size, twips.
    static constexpr int DesignWidth = 6000;
    static constexpr int DesignHeight = 1800;

    explicit frmPlay(SongPlayer &player, QWidget *parent = nullptr);
    ~frmPlay() override;

    SongPlayer &player() { return m_player; }
    // The font of the marker buttons, and of the window's own text measures for them.
    const QFont &markerFont() const { return m_markerFont; }

    // The marker strip's layout for the window's width.
    void Form_Resize();
    // The buttons of the window that are not the player's.
    void cmdOptions_Click();
    void cmdPrint_Click();
    // Captions and tool tips in the current language.
    void CaricaCaptionEMenu();

    // SongPlayerView.
    bool isEnabled(Control control) const override;
    void setEnabled(Control control, bool enabled) override;
    void setSliOutValue(int value) override;
    int sliOutValue() const override;
    void moveSlider(int value) override;
    QString lblErroreText() const override;
    void setLblErrore(const QString &text) override;
    void setPicTime(int index, const QString &text) override;
    void setPicBar(int index, const QString &text) override;
    void setPicBarColour(long colour) override;
    void setLblWarnEnabled(bool enabled) override;
    bool boxTicked(CheckBox box) const override;
    void setBoxTicked(CheckBox box, bool ticked) override;
    void setAllBoxQuietly(bool ticked) override;
    void setAllBoxEnabled(bool enabled) override;
    void setLamp(int lamp, int paletteColour) override;
    void loadWindow() override;
    double markerStripHeight() const override;
    void setMarkerFont(const QString &family) override;

    // The controls, by their names.
    QPushButton *cmdPlay, *cmdPause, *cmdStop, *cmdForward, *cmdRewind, *cmdInizio;
    QPushButton *cmdNext, *cmdFadeOut, *cmdPrint, *cmdOptions;
    QSlider *sliOut;
    QCheckBox *chkLoop;
    QCheckBox *chKAll, *chkRandom, *chkScan;
    QFrame *picAll, *picRandom, *picScan; // the mode lamps
    QLabel *lblErrore, *lblWarn;
    std::array<QLabel *, 2> picTime, picBar; // index 1 and 2 of the displays
    MarkerStrip *picMarker = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildModeControls();
    void connectControls();
    void buildMarkerStrip();
    QWidget *controlOf(Control control) const;
    QCheckBox *boxOf(CheckBox box) const;

    SongPlayer &m_player;
    QFont m_markerFont;
    std::unique_ptr<WidgetWindow> m_window;
};
