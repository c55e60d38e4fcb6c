#pragma once

#include "options/frmOptions.h"

#include <QApplication>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <functional>

// Opens the options dialog with `show` (it runs modal), lets `change` set its controls, then
// presses the buttons named in `buttons` in turn. False when no dialog opened.
inline bool pressOptions(const std::function<void()> &show,
                         const std::function<void(frmOptions &)> &change,
                         const QStringList &buttons)
{
    bool pressed = false;
    QTimer::singleShot(frmOptions::StartDelayMs + 100, [&] {
        auto *dialog = dynamic_cast<frmOptions *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        change(*dialog);
        for (const QString &name : buttons)
            dialog->button(name)->click();
        pressed = true;
    });
    show();
    return pressed;
}

// Apply, then Cancel.
inline bool applyOptions(const std::function<void()> &show,
                         const std::function<void(frmOptions &)> &change)
{
    return pressOptions(show, change, {"cmdApply", "cmdCancel"});
}
