#pragma once

#include "playback/builder/LyricsDisplay.h"
#include "playback/builder/MarkerSink.h"
#include "playback/player/PlayerControls.h"

#include <QList>

// Stand-ins for the player's neighbours that are not part of the program yet: no event
// handler, a karaoke window that shows nothing, and a plain marker list.

class NoSongEvents : public SongEventHandler {
public:
    void ProcessSongEvents(qint32) override {}
};

class PlainLyricsDisplay : public LyricsDisplay {
public:
    int StartLyric(int firstRow) override { return firstRow; }
    void StartLyricA() override {}
    QString lblTitolo() const override { return m_title; }
    void setLblTitolo(const QString &caption) override { m_title = caption; }
    void setPicTime(int, const QString &) override {}
    LyricRowStore &rows() override { return m_rows; }

private:
    QString m_title;
    LyricRowStore m_rows;
};

class PlainMarkerList : public MarkerSink {
public:
    int AddMarker(const QString &text, int bar, int beat, qint64 time, int) override
    {
        m_markers.append({text, bar, beat, time});
        return int(m_markers.size());
    }
    int MarkerCount() const override { return int(m_markers.size()); }
    Marker MarkerAt(int k) const override { return m_markers.value(k - 1); }
    void SetMarkerTime(int k, qint64 time) override
    {
        if (k >= 1 && k <= m_markers.size())
            m_markers[k - 1].time = time;
    }

private:
    QList<Marker> m_markers;
};
