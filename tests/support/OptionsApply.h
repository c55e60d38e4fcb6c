#pragma once

#include "options/frmOptions.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <functional>

// Opens the options dialog with `show` (it runs modal), lets `change` set its controls, then
// presses Apply and Cancel. False when no dialog opened.
inline bool applyOptions(const std::function<void()> &show,
                         const std::function<void(frmOptions &)> &change)
{
    bool applied = false;
    QTimer::singleShot(frmOptions::StartDelayMs + 100, [&] {
        auto *dialog = dynamic_cast<frmOptions *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        change(*dialog);
        dialog->button("cmdApply")->click();
        applied = true;
        dialog->button("cmdCancel")->click();
    });
    show();
    return applied;
}
