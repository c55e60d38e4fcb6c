#pragma once

#include "playback/builder/LyricsDisplay.h"

#include <QList>
#include <QMap>

// Keeps what the builder shows on the karaoke window.
class FakeLyricsDisplay : public LyricsDisplay {
public:
    int StartLyric(int firstRow) override
    {
        startLyricCalls << firstRow;
        return firstRow;
    }
    void StartLyricA() override { ++startLyricACalls; }
    QString lblTitolo() const override { return title; }
    void setLblTitolo(const QString &caption) override { title = caption; }
    void setPicTime(int index, const QString &text) override { picTime[index] = text; }

    QString title;
    QMap<int, QString> picTime;
    QList<int> startLyricCalls;
    int startLyricACalls = 0;
};
