/*
 * A LyricsDisplay fake that answers the player's queries from public fields and writes what it is
 * told into them, so a test can read the player's effect afterwards. Row texts go into a
 * LyricRowStore that the player also reaches through rows(). Sung paintings and word-box paintings
 * are appended to lists in call order. Syllable advances, refreshes and layouts only bump
 * counters. ClearLyrics empties the store but keeps every recorded list and counter.
 */
#pragma once

#include "playback/builder/LyricsDisplay.h"

#include <QList>
#include <QMap>
#include <QStringList>

// A lyrics display that keeps the rows as texts and records the sung paintings, for the
// player's lyric printing and dispatch tests.
class RecordingLyricsDisplay : public LyricsDisplay {
public:
    // One PaintLyricSung call; the defaulted == lets a test compare the whole sung list with a
    // literal list.
    struct Sung {
        int row, first, count;
        bool operator==(const Sung &) const = default;
    };

    // The first row asked for is the row the player gets back.
    int StartLyric(int firstRow) override { return firstRow; }
    void StartLyricA() override {}
    QString lblTitolo() const override { return title; }
    void setLblTitolo(const QString &caption) override { title = caption; }
    void setPicTime(int index, const QString &text) override { picTime[index] = text; }

    int LyricLineCount() const override { return int(lines.size()); }
    // Lines are numbered from 1: n = 1 reads lines[0]. Any n outside 1..size, 0 included, gives an
    // empty string.
    QString LyricLine(int n) const override { return lines.value(n - 1); }
    LyricRowStore &rows() override { return store; }
    int KaraokeRows() const override { return karaokeRows; }
    void SetLyricRow(int row, const QString &text) override { store.LyricRows[row] = text; }
    void ClearLyricRow(int row) override { store.LyricRows[row].clear(); }
    void PaintLyricSung(int row, int first, int count) override
    {
        // The highlight follows the last painted row, as well as being logged.
        store.HighlightRow = row;
        sung << Sung{row, first, count};
    }
    void PaintWordBoxSung(int row) override
    {
        // Pairs the row with the store's WordBoxSyllable at the moment of the call, so a later
        // syllable change does not alter earlier entries.
        wordBoxSung << qMakePair(row, store.WordBoxSyllable);
    }
    void ClearWordBoxRow(int row) override { store.WordBoxRows[row].clear(); }
    void ClearLyrics() override
    {
        // Only the store is reset; sung, wordBoxSung and the counters keep their contents across a
        // clear.
        store.LyricRows = {};
        store.WordBoxRows = {};
        store.HighlightRow = 0;
    }
    void RefreshWordBox() override { ++wordBoxRefreshes; }
    void LayoutLyricPictures() override { ++layouts; }
    // Ignores its arguments and reports one syllable advanced on each call.
    int AdvanceWordBoxSyllable(const SongTable &, qint32, int) override
    {
        ++wordBoxAdvances;
        return 1;
    }
    void AdvanceLyricSyllable(const SongTable &, qint32, int, int, int &) override
    {
        ++lyricAdvances;
    }
    QString lblAccordo(int index) const override { return accordo.value(index); }
    void setLblAccordo(int index, const QString &text) override { accordo[index] = text; }
    void setLblNLyr(const QString &text) override { lblNLyr = text; }
    // Texts are kept per index, but one colour is shared by all bars: the last call's colour wins.
    void setPicBar(int index, const QString &text, long colour) override
    {
        picBar[index] = text;
        picBarColour = colour;
    }

    // Rows 1..n as a list, for comparisons.
    QStringList shownRows(int n) const
    {
        // For n of 0 or less the list is empty.
        QStringList result;
        for (int r = 1; r <= n; ++r)
            result << store.LyricRows[r];
        return result;
    }

    QStringList lines;
    // What KaraokeRows() reports; a test sets it before the player asks.
    int karaokeRows = 3;
    LyricRowStore store;
    QList<Sung> sung;
    QList<QPair<int, int>> wordBoxSung;
    int wordBoxRefreshes = 0;
    int layouts = 0;
    int wordBoxAdvances = 0;
    int lyricAdvances = 0;
    QMap<int, QString> accordo;
    QString lblNLyr;
    QString title;
    QMap<int, QString> picTime;
    QMap<int, QString> picBar;
    // Stays -1 until setPicBar is first called.
    long picBarColour = -1;
};
