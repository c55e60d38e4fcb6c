#pragma once

#include "mixer/songbook/frmChansonnier.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

// Prints the song book once its window has opened and drawn its preview, then closes the
// window: what a host does in the modal window the next book command opens.
inline void printBookWhenItsWindowOpens()
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        auto *window = dynamic_cast<frmChansonnier *>(QApplication::activeModalWidget());
        if (!window || window->Timer1->isActive())
            return;
        poll->deleteLater();
        window->cmdPrint->click();
        window->cmdAnnulla->click();
    });
    poll->start(20);
}
