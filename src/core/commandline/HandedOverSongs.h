#pragma once

#include "platform/guarded/OffWindowCall.h"
#include "platform/guarded/SongFileStatus.h"

#include <QList>
#include <QString>
#include <QStringList>

// The running copy's steps for the texts other copies hand over (lblDDE_Change): a leading
// "/QUEUE" and the one character after it are dropped, and every file of a known type is
// booked, in order, never played. Only files that are there are booked: the names are looked at
// away from the window, with the guard of a song's read, so a server that stopped answering
// never holds the window; their bookings follow the answer. A text that comes while one is
// looked at waits for it.
//
// What is not booked is said in status panel 2: names of a type the program does not play,
// files that did not answer within the read time limit and files whose name is not UTF-8
// text. Other missing files are passed over.
class HandedOverSongs {
public:
    void lblDDE_Change(const QString &item);

private:
    void lookAtNext();
    void book(const QStringList &paths, const QList<SongFileStatus> &found);

    OffWindowCall m_look;
    QList<QStringList> m_waiting; // the known-type names of each text not looked at yet
};
