#pragma once

#include "playback/builder/LyricsDisplay.h"
#include "playback/player/PlayerControls.h"

#include <QList>

// What a player given no event handler or karaoke window uses in their place (a player that
// only plays, as the song book's replay and some tools make one): no event handler and a
// karaoke window that shows nothing.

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
