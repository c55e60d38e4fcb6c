/*
 * Gives renderer tests a KaraokeWindow whose eight pictures are plain public LyricPicture members,
 * so a test can inspect what was drawn on each one. Width, height, title and the two next-lyric
 * scroll values live in fields that the test can read or set. CaricaKarFont only counts its calls.
 * The window starts 9000 twips wide and 3000 high.
 */
#pragma once

#include "lyrics/surface/KaraokeWindow.h"
#include "lyrics/surface/LyricPicture.h"

// A karaoke window made of bare pictures, sized like a lyrics window, for renderer tests.
class FakeKaraokeWindow : public KaraokeWindow {
public:
    // Only lyr, sysex, work and stretch get DejaVu Sans; the other four keep LyricPicture's
    // default font. lyr and sysex are 120 twips narrower than the window, so 9000 gives 8880.
    explicit FakeKaraokeWindow(long widthTwips = 9000) : m_width(widthTwips)
    {
        for (LyricPicture *picture : {&lyr, &sysex, &work, &stretch})
            picture->setFontName("DejaVu Sans");
        lyr.setWidth(widthTwips - 120);
        sysex.setWidth(widthTwips - 120);
    }

    LyricPicture &picLyr() override { return lyr; }
    LyricPicture &picSysex() override { return sysex; }
    LyricPicture &picNextLyr() override { return nextLyr; }
    LyricPicture &picNextLyrA() override { return nextLyrA; }
    LyricPicture &picWork() override { return work; }
    LyricPicture &picStretch() override { return stretch; }
    LyricPicture &picBackWork() override { return backWork; }
    LyricPicture &picKar() override { return kar; }

    long Width() const override { return m_width; }
    long Height() const override { return m_height; }
    void setHeight(long twips) override { m_height = twips; }
    bool isMaximized() const override { return maximized; }
    QString lblTitolo() const override { return m_title; }
    void setLblTitolo(const QString &caption) override { m_title = caption; }
    void setHSNextLyr(int value) override { hsNextLyr = value; }
    void setHSNextLyrA(int value) override { hsNextLyrA = value; }
    // Loads no font; tests read fontLoads to see how often the renderer asked for one.
    void CaricaKarFont() override { ++fontLoads; }

    // This is not an override, so only a test can change the window's width after construction.
    void setWidth(long twips) { m_width = twips; }

    LyricPicture lyr, sysex, nextLyr, nextLyrA, work, stretch, backWork, kar;
    bool maximized = false;
    int hsNextLyr = 0;
    int hsNextLyrA = 0;
    int fontLoads = 0;

private:
    long m_width;
    long m_height = 3000;
    QString m_title;
};
