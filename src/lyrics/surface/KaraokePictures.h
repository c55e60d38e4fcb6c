#pragma once

#include "lyrics/surface/KaraokeWindow.h"
#include "lyrics/surface/LyricPicture.h"

// A karaoke window's eight surfaces, owned here: the lyrics window and the second lyrics
// window paint the same set and differ only in how they show it.
class KaraokePictures : public KaraokeWindow {
public:
    LyricPicture &picLyr() override { return m_lyr; }
    LyricPicture &picSysex() override { return m_sysex; }
    LyricPicture &picNextLyr() override { return m_nextLyr; }
    LyricPicture &picNextLyrA() override { return m_nextLyrA; }
    LyricPicture &picWork() override { return m_work; }
    LyricPicture &picStretch() override { return m_stretch; }
    LyricPicture &picBackWork() override { return m_backWork; }
    LyricPicture &picKar() override { return m_kar; }

protected:
    LyricPicture m_lyr, m_sysex, m_nextLyr, m_nextLyrA, m_work, m_stretch, m_backWork, m_kar;
};
