#pragma once

#include <QString>
#include <QtGlobal>

// What the media player on its own thread tells the window of the media it plays, as it stood
// when sent.
struct MediaReport {
    enum class Answer { None, Loaded, Refused };

    quint64 generation = 0; // the open it belongs to
    quint64 command = 0;    // the last command of the window's the player had taken by then
    Answer answer = Answer::None; // an open's answer, sent once
    QString error;                // a refused open's text
    qint64 position = 0;          // ms
    qint64 length = 0;            // ms; 0 while the framework cannot tell
    bool playing = false;
    bool ended = false;
    bool failed = false;
    bool hasVideo = false;
    bool soundLost = false;
};
