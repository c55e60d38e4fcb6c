#pragma once

#include "support/MemoryWindow.h"
#include "support/PlaceholderNeighbours.h"
#include "support/fakes/CallLog.h"

#include <QString>

// The lyrics window as the core reaches it: each call in the log.
class FakeLyrics : public PlaceholderLyrics {
public:
    explicit FakeLyrics(CallLog &log) : m_log(log) {}
    // Out of line: the fake's virtual functions are compiled once, in its own file.
    ~FakeLyrics() override;

    MemoryWindow frmLyric{0, 0, 6000, 3000};

    void frmLyric_Load() override;
    void cmdMinMax_Click() override { m_log.add("cmdMinMax_Click"); }
    void showEnlargeState() override { m_log.add("showEnlargeState"); }
    void ShowSongScreen() override { m_log.add("ShowSongScreen"); }
    void cmdCharP_Click() override { m_log.add("cmdCharP_Click"); }
    void cmdCharM_Click() override { m_log.add("cmdCharM_Click"); }
    bool cmdCharPEnabled() const override { return charPEnabled; }
    bool cmdCharMEnabled() const override { return charMEnabled; }
    bool charPEnabled = true, charMEnabled = true;
    ChildWindow *KaraokeForm() override { return &frmLyric; }
    void cmdVideo2_Click() override { m_log.add("cmdVideo2_Click"); }
    void LayoutLyricPictures() override { m_log.add("LayoutLyricPictures"); }
    void Unload_frmVideo2() override { m_log.add("Unload frmVideo2"); }
    void Unload_frmMidiInfo() override { m_log.add("Unload frmMidiInfo"); }
    void frmMidiInfo_Show() override { m_log.add("frmMidiInfo_Show"); }
    void ClearHighlightRow() override { highlightRow = 0; }
    int highlightRow = 0; // the lyric row marked as sung

private:
    CallLog &m_log;
};
