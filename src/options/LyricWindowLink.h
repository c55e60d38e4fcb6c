#pragma once

#include <QString>

class frmLyric;

// The lyric window as a save of the options reaches it: the look is prepared again, and its
// desktop list and stretch box are set while its handlers are muted.
class LyricWindowLink {
public:
    virtual ~LyricWindowLink() = default;
    virtual void ReinitLyricWindow() = 0;
    // Selects the first entry equal to `desktop` (case counting; an empty name or no match
    // leaves the selection) and sets the stretch box.
    virtual void showDesktop(const QString &desktop, bool stretched) = 0;
};

// The link to the program's lyric window.
class FrmLyricLink : public LyricWindowLink {
public:
    explicit FrmLyricLink(frmLyric &window) : m_window(window) {}
    void ReinitLyricWindow() override;
    void showDesktop(const QString &desktop, bool stretched) override;

private:
    frmLyric &m_window;
};
