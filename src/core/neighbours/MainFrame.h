#pragma once

#include "core/neighbours/ChildWindow.h"

#include <QString>

class QMdiArea;

// The main window as its neighbours see it: its outer size and state (twips), the status bar
// sBar with its four panels, and the client area that holds the child windows.
class MainFrame {
public:
    virtual ~MainFrame() = default;

    virtual double frameWidth() const = 0;
    virtual double frameHeight() const = 0;
    virtual WindowState frameState() const = 0;
    virtual double statusBarHeight() const = 0;

    // Panels 1 transient messages, 2 song and player status, 3 database status, 4 Caps Lock.
    virtual QString panelText(int panel) const = 0;
    virtual void setPanelText(int panel, const QString &text) = 0;

    // Where MDI children are added; null in tests without a real frame.
    virtual QMdiArea *mdiArea() = 0;
};
