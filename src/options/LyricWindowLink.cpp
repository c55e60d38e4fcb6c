/*
 * Passes a save of the options on to the lyric window: it prepares the look again and sets the
 * window's desktop and stretch controls.
 */
#include "options/LyricWindowLink.h"

#include "lyrics/window/frmLyric.h"

#include <QCheckBox>
#include <QComboBox>

void FrmLyricLink::ReinitLyricWindow()
{
    m_window.ReinitLyricWindow();
}

void FrmLyricLink::showDesktop(const QString &desktop, bool stretched)
{
    // LoadingControls is set while the controls change so that the window's own handlers ignore
    // these changes.
    m_window.LoadingControls = true;
    if (!desktop.isEmpty()) {
        const int row =
            m_window.cmbKarDesk->findText(desktop, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (row >= 0)
            m_window.cmbKarDesk->setCurrentIndex(row);
    }
    m_window.chkStretched->setChecked(stretched);
    m_window.LoadingControls = false;
}
