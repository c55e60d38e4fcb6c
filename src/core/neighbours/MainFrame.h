#pragma once

#include "core/neighbours/ChildWindow.h"

#include <QString>

class QAction;
class QMdiArea;
class QMenu;

// The main window as its neighbours see it: its outer size and state (twips), the status bar
// sBar with its four panels, and the client area that holds the child windows.
class MainFrame {
public:
    virtual ~MainFrame() = default;

    virtual double frameWidth() const = 0;
    virtual double frameHeight() const = 0;
    virtual WindowState frameState() const = 0;
    // Normal or maximized; the frame lays out its child windows after the change.
    virtual void setFrameState(WindowState state) { Q_UNUSED(state); }
    virtual double statusBarHeight() const = 0;

    // Panels 1 transient messages, 2 song and player status, 3 database status, 4 Caps Lock.
    virtual QString panelText(int panel) const = 0;
    virtual void setPanelText(int panel, const QString &text) = 0;
    // Sets a panel's text and paints it at once, for a wait that holds the window's events.
    virtual void showPanelTextNow(int panel, const QString &text) { setPanelText(panel, text); }

    // Enables or disables the whole main window (while a capture file is finished).
    virtual void setFrameEnabled(bool enabled) { Q_UNUSED(enabled); }

    // Where MDI children are added; null in tests without a real frame.
    virtual QMdiArea *mdiArea() = 0;

    // An item of the menus by its array and Index ("mnuDataBase", 8), and a menu by its name
    // ("PopData"); null when there is none (a frame without menus).
    virtual QAction *menuItem(const QString &array, int index) const
    {
        Q_UNUSED(array);
        Q_UNUSED(index);
        return nullptr;
    }
    virtual QMenu *menuNamed(const QString &name) const
    {
        Q_UNUSED(name);
        return nullptr;
    }
    // Runs item `index` of the song popup for the library's selection, whether the item is
    // shown and available or not.
    virtual void mnupData_Click(int index) { Q_UNUSED(index); }
    // Runs item `index` of the Player menu (2 loads the current song, 3 fades out and loads it).
    virtual void mnuplayer_Click(int index) { Q_UNUSED(index); }
};
