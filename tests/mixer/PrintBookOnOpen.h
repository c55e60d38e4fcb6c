#pragma once

#include "mixer/songbook/frmChansonnier.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

// Prints the song book once its window has opened and drawn its preview, then closes the
// window: what a host does in the modal window the next book command opens. With
// `sizeEntry` 0 or more the host first picks that entry of the character sizes.
inline void printBookWhenItsWindowOpens(int sizeEntry = -1)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, sizeEntry] {
        auto *window = dynamic_cast<frmChansonnier *>(QApplication::activeModalWidget());
        if (!window || window->Timer1->isActive())
            return;
        poll->deleteLater();
        if (sizeEntry >= 0)
            window->optChar[std::size_t(sizeEntry)]->click();
        window->cmdPrint->click();
        window->cmdAnnulla->click();
    });
    poll->start(20);
}
