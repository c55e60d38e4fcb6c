#pragma once

#include "platform/ui/Twips.h"

#include <QWidget>

#include <array>
#include <functional>

class MarkerJump;
class MarkerList;
class QCheckBox;
class QPushButton;

// The marker strip of the player window (picMarker): "Index" (button 0), the scroll buttons
// and marker buttons 1..11, which show what the MarkerList holds; and the look of the loop
// box chkLoop. Geometry is in twips, 15 to a pixel.
class MarkerStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int Left = 60; // twips from the window's left edge
    static constexpr int Height = 360;
    static constexpr int ButtonWidth = 1050;
    static constexpr int ScrollWidth = 300;

    MarkerStrip(MarkerList &markers, MarkerJump &jump, QCheckBox &chkLoop, QWidget *parent);

    // Left edge and width of marker button i (0..11) inside the strip, twips.
    static int buttonLeft(int i);
    // The number of marker buttons 1..11 whose right edge lies within `widthTwips`.
    static int buttonsFitting(int widthTwips);

    // Widens the strip to the window (ScaleWidth twips) less the frame, shows the buttons
    // that fit and tells the list how many.
    void Form_Resize(int scaleWidthTwips, int frameHeightPx);
    int widthTwips() const { return width() * TwipsPerPixel; }

    // Repaints the buttons and the loop box from the list.
    void refresh();

    // The scroll buttons give the keyboard back to the song list.
    std::function<void()> FocusSongList;

    std::array<QPushButton *, 12> cmdMarker{};
    QPushButton *cmdMarkerPrev = nullptr;
    QPushButton *cmdMarkerNext = nullptr;

private:
    void cmdMarker_MouseDown(int i);
    void cmdMarker_MouseUp(int i);
    void chkLoop_Click();

    MarkerList &m_markers;
    MarkerJump &m_jump;
    QCheckBox &m_chkLoop;
    int m_held = -1; // the button the mouse holds down
};
