/*
 * Keeps what the builder writes to the karaoke window in plain fields. It returns set answers for
 * the countdown bars' maxima and widths. `RelocateLyrics` is logged and then passed to the
 * optional `onRelocate` hook, so a test can react while the call is still in progress.
 */
#pragma once

#include "playback/builder/LyricsDisplay.h"

#include <QList>
#include <QMap>

#include <functional>

// Keeps what the builder shows on the karaoke window.
class FakeLyricsDisplay : public LyricsDisplay {
public:
    // Logs the requested row and answers it unchanged as the row started.
    int StartLyric(int firstRow) override
    {
        startLyricCalls << firstRow;
        return firstRow;
    }
    void StartLyricA() override { ++startLyricACalls; }
    QString lblTitolo() const override { return title; }
    void setLblTitolo(const QString &caption) override { title = caption; }
    void setPicTime(int index, const QString &text) override { picTime[index] = text; }
    LyricRowStore &rows() override { return rowStore; }
    void RelocateLyrics(qint32 t) override
    {
        relocations << t;
        if (onRelocate)
            onRelocate(t);
    }
    // A bar with no entry in `countdownMaxes` reports 10000.
    int countdownMax(CountdownBar bar) const override { return countdownMaxes.value(bar, 10000); }
    // A bar with no entry in `widths` reports 10000 twips.
    long countdownWidth(CountdownBar bar) const override { return widths.value(bar, 10000); }
    void setCountdown(CountdownBar bar, int value) override { countdown[bar] = value; }

    QString title;
    LyricRowStore rowStore;
    QMap<int, QString> picTime;
    QList<int> startLyricCalls;
    QList<qint32> relocations;
    std::function<void(qint32)> onRelocate;
    // The countdown bars' values, maxima and picture widths (twips).
    QMap<CountdownBar, int> countdown, countdownMaxes;
    QMap<CountdownBar, long> widths;
    int startLyricACalls = 0;
};
