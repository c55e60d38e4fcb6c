#pragma once

#include <QRect>
#include <QString>
#include <QtGlobal>

#include <optional>

// Place and state of the second lyrics window as section [KaraokeWindow] of the settings file
// holds them: twips, and the state 0 normal, 1 minimised, 2 maximised. Values are 32-bit, so
// screens wider than 2184 pixels (32767 twips) keep their width.
struct KaraokeWindowPlace {
    qint32 X = 0;
    qint32 Y = 0;
    qint32 W = 0;
    qint32 State = 0;
};

class KaraokeWindowPosition {
public:
    static constexpr qint32 MinWidth = 1500; // twips
    static constexpr qint32 Maximised = 2;

    explicit KaraokeWindowPosition(QString settingsFile);

    // The stored place; W defaults to the screen width and is at least MinWidth.
    KaraokeWindowPlace read(qint32 screenWidthTwips) const;
    // Whether the settings hold any of the place's keys.
    bool hasPlace() const;
    // Where the window first opens, with no place stored: maximised on `otherScreen` (a
    // screen beside the main window's) when there is one, for the singers; otherwise in the
    // middle of the main window's screen (`ownScreen`, its work area), two thirds of its
    // width, clear of the menus at its top. `height` is the window's own, pixels.
    static KaraokeWindowPlace firstPlace(const QRect &ownScreen,
                                         const std::optional<QRect> &otherScreen, int height);
    // Writes State, and X, Y and W unless the window is maximised. False when the file could
    // not be written.
    bool write(const KaraokeWindowPlace &place) const;

    // A width wider than the screen becomes the screen's width.
    static std::optional<qint32> narrowed(qint32 width, qint32 screenWidthTwips);

private:
    QString m_file;
};

// One drag of the window by its lyrics: each mouse move is measured from the previous event,
// and only a move past the dead band (twips, on either axis) moves the window.
class WindowDrag {
public:
    static constexpr int LyricsDeadBand = 60; // picLyr: small shakes of a click move nothing
    static constexpr int WordBoxDeadBand = 0;

    struct Offset {
        qint32 dx = 0, dy = 0;
    };

    void press(qint32 x, qint32 y);
    // The window's offset for a move to (x, y), or nothing when it stays.
    std::optional<Offset> move(qint32 x, qint32 y, int deadBand);
    void release() { m_dragging = false; }
    bool dragging() const { return m_dragging; }

private:
    bool m_dragging = false;
    qint32 m_x = 0; // the mouse at the last step, twips within the picture
    qint32 m_y = 0;
};
