#pragma once

// Geometry of windows and controls, in twips (15 per pixel), as the arrangement and start-up
// read and write it. The owners implement these over their widgets; tests use MemoryWindow
// (tests/support).

enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

// A control or window with a place, a size and a visibility.
class Control {
public:
    virtual ~Control() = default;

    virtual double left() const = 0;
    virtual double top() const = 0;
    virtual double width() const = 0;
    virtual double height() const = 0;

    // Each setter returns false when the window system refuses the value (a negative size);
    // the control then keeps its old value.
    virtual bool setLeft(double twips) = 0;
    virtual bool setTop(double twips) = 0;
    virtual bool setWidth(double twips) = 0;
    virtual bool setHeight(double twips) = 0;

    virtual bool isVisible() const = 0;
    virtual void setVisible(bool visible) = 0;

    // Brings the control to the front of its parent's z-order (z-order position 0).
    virtual void bringToFront() = 0;
};

// A child window of the main frame (or a top-level window such as the video lyrics window).
class ChildWindow : public Control {
public:
    virtual WindowState windowState() const = 0;
    virtual void setWindowState(WindowState state) = 0;
    virtual void setFocus() = 0;
};
