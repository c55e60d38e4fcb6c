/*
 * Stores position, size, visibility, window state and focus in plain fields, so each getter
 * returns what the last accepted setter wrote. Position setters accept any value, negative ones
 * included; size setters return false and keep the old size for a negative value. bringToFront and
 * setFocus only leave traces in the public frontCount and hasFocus.
 */
#pragma once

#include "core/neighbours/ChildWindow.h"

// A window or control that only holds its values: the base of the recording fakes' windows.
// Negative sizes are refused, as a real window refuses them.
class MemoryWindow : public ChildWindow {
public:
    MemoryWindow() = default;
    // Sizes given here are stored as they are, without the setters' check for negative values.
    MemoryWindow(double left, double top, double width, double height)
        : m_left(left), m_top(top), m_width(width), m_height(height)
    {
    }

    double left() const override { return m_left; }
    double top() const override { return m_top; }
    double width() const override { return m_width; }
    double height() const override { return m_height; }

    bool setLeft(double twips) override
    {
        m_left = twips;
        return true;
    }
    bool setTop(double twips) override
    {
        m_top = twips;
        return true;
    }
    bool setWidth(double twips) override
    {
        if (twips < 0)
            return false;
        m_width = twips;
        return true;
    }
    bool setHeight(double twips) override
    {
        if (twips < 0)
            return false;
        m_height = twips;
        return true;
    }

    bool isVisible() const override { return m_visible; }
    void setVisible(bool visible) override { m_visible = visible; }
    void bringToFront() override { ++frontCount; }

    WindowState windowState() const override { return m_state; }
    void setWindowState(WindowState state) override { m_state = state; }
    void setFocus() override { hasFocus = true; }

    int frontCount = 0;
    bool hasFocus = false;

private:
    double m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    bool m_visible = false;
    WindowState m_state = WindowState::Normal;
};
