/*
 * Owns the lyric renderer, the song screen and the karaoke display, creates the lyric window on
 * demand and forwards the rest of the program's requests to it. The constructor wires the renderer
 * to the screen. frmLyric_Load creates the window once, puts it in the main frame's MDI area when
 * there is one, and registers m_child as the neighbours' lyric window. Most other methods do
 * nothing until that window exists. The MIDI-info window is also created on its first show, and
 * its callbacks read the song, chords and lyric lines at the moment they are called.
 */
#include "lyrics/LyricsWindowServices.h"

#include "core/CoreState.h"
#include "core/MessageNumbers.h"
#include "core/SettingsNotice.h"
#include "core/ZelLocalize.h"
#include "core/arrange/ArrangeWindows.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/PermanentSubWindow.h"
#include "core/neighbours/PlayerServices.h"
#include "core/neighbours/SongRequest.h"
#include "core/settings/DisplaySettings.h"
#include "core/shortcuts/ShortcutKeyFilter.h"
#include "lyrics/display/KaraokeDisplay.h"
#include "lyrics/render/LyricRenderer.h"
#include "lyrics/render/SongScreen.h"
#include "lyrics/window/SecondLyricsWindow.h"
#include "lyrics/window/Video2Loader.h"
#include "lyrics/window/frmLyric.h"
#include "lyrics/window/frmMidiInfo.h"
#include "lyrics/window/frmVideo2.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/ui/Twips.h"
#include "playback/SongState.h"

#include <QMdiArea>
#include <QPushButton>

namespace {

// The lyric window's design size in twips, handed to PermanentSubWindow::add.
constexpr double DesignWidth = 8250;
constexpr double DesignHeight = 3000;

} // namespace

// The screen and the display take *m_renderer, so m_renderer must be declared before them for the
// initialisation order to hold.
LyricsWindowServices::LyricsWindowServices(DisplaySettings &settings)
    : m_settings(settings), m_renderer(std::make_unique<LyricRenderer>(settings)),
      m_screen(std::make_unique<SongScreen>(*m_renderer, settings)),
      m_display(std::make_unique<KaraokeDisplay>(*m_renderer, lines, settings))
{
    m_renderer->ShowSongScreen = [this] { m_screen->ShowSongScreen(); };
    m_display->setSongScreen(m_screen.get());
}

LyricsWindowServices::~LyricsWindowServices()
{
    // Deleting a null pointer does nothing, so this also covers an info window that was never
    // shown.
    delete m_midiInfo.data();
    m_video2.reset();
    m_display->setWindow(nullptr);
    m_renderer->setKaraokeForm(nullptr);
    // The window may outlive the renderer (its frame deletes it): it follows the settings no more.
    if (m_window)
        QObject::disconnect(&m_settings, nullptr, m_window, nullptr);
    // The registration is cleared only while it still points at this object's child.
    if (neighbours().windows.frmLyric == &m_child)
        neighbours().windows.frmLyric = nullptr;
}

frmLyric *LyricsWindowServices::window() const
{
    return m_window;
}

void LyricsWindowServices::frmLyric_Load()
{
    // Only the first call creates the window, so later calls leave the existing window and its
    // connections alone.
    if (m_window)
        return;
    m_window = new frmLyric(m_settings, *m_renderer);
    m_video2 = std::make_unique<Video2Loader>(m_settings, *m_renderer, *m_window);
    m_window->frmVideo2 = m_video2.get();
    m_window->arrangementFits = [] { return ArrangeWindows(); };
    MainFrame *frame = neighbours().frame;
    if (frame && frame->mdiArea()) {
        // Inside the MDI area the window is wrapped in a permanent sub-window. Without a frame,
        // the window itself is the child.
        m_child.setWidget(PermanentSubWindow::add(frame->mdiArea(), m_window,
                                                  GetMessageText(MessageNumber::LyricsWindowTitle),
                                                  DesignWidth, DesignHeight));
    } else {
        m_child.setWidget(m_window);
    }
    ShortcutKeyFilter::install(m_window);
    m_display->setWindow(m_window);
    // relocateLyrics is read when the window calls it, so a handler set after loading is still
    // used.
    m_window->relocateLyrics = [this] {
        if (relocateLyrics)
            relocateLyrics();
    };
    QObject::connect(m_window->cmdMinMax, &QPushButton::clicked, m_window,
                     [this] { cmdMinMax_Click(); });
    neighbours().windows.frmLyric = &m_child;
    m_screen->ShowCredits();
}

void LyricsWindowServices::cmdMinMax_Click()
{
    if (!m_window)
        return;
    // Enlarging sets the width to the MDI area's width in twips minus 180. Shrinking takes the
    // player window's width, and is skipped while there is no player window.
    m_settings.KaraokeEnlarged = !m_settings.KaraokeEnlarged;
    const ChildWindow *player = neighbours().windows.frmPlay;
    MainFrame *frame = neighbours().frame;
    if (m_settings.KaraokeEnlarged) {
        if (frame && frame->mdiArea())
            m_child.setWidth(frame->mdiArea()->width() * TwipsPerPixel - 180);
    } else if (player) {
        m_child.setWidth(player->width());
    }
    m_window->showEnlargeState();
    // The rows take the enlarged window's room, or the window its rows' height again; the
    // layout arranges the frame's windows for it.
    m_window->RefreshLyricLayout();
    IniFile ini(AppFolder::settingsFile());
    // Only the KaraokeEnlarged key is written back to the settings file.
    noticeUnlessWritten(m_settings.saveKey(ini, &DisplayValues::KaraokeEnlarged), ini);
}

void LyricsWindowServices::showEnlargeState()
{
    if (m_window)
        m_window->showEnlargeState();
}

namespace {

// An inner height of the lyric window (pixels) as the arrangement measures it: outer, twips.
double outerTwips(const frmLyric *window, int inner)
{
    // A missing window or a non-positive inner height gives 0. Otherwise, for example, an inner
    // height of 200 px and a frame of 30 px give 230 × TwipsPerPixel.
    if (!window || inner <= 0)
        return 0;
    return double(inner + subWindowFrameHeight(*window)) * TwipsPerPixel;
}

} // namespace

double LyricsWindowServices::ownHeight()
{
    return m_window ? outerTwips(m_window, m_window->ownHeight()) : 0;
}

double LyricsWindowServices::leastHeight()
{
    return m_window ? outerTwips(m_window, m_window->leastHeight()) : 0;
}

void LyricsWindowServices::ShowSongScreen()
{
    m_screen->ShowSongScreen();
}

void LyricsWindowServices::cmdCharP_Click()
{
    if (m_window && m_window->cmdCharP->isEnabled())
        m_window->cmdCharP_Click();
}

void LyricsWindowServices::cmdCharM_Click()
{
    if (m_window && m_window->cmdCharM->isEnabled())
        m_window->cmdCharM_Click();
}

bool LyricsWindowServices::cmdCharPEnabled() const
{
    return m_window && m_window->cmdCharP->isEnabled();
}

bool LyricsWindowServices::cmdCharMEnabled() const
{
    return m_window && m_window->cmdCharM->isEnabled();
}

ChildWindow *LyricsWindowServices::KaraokeForm()
{
    // A loaded second video window takes precedence over the lyric window as the karaoke form.
    if (frmVideo2 *second = m_video2 ? m_video2->window() : nullptr) {
        m_video2Child.setWidget(second);
        return &m_video2Child;
    }
    return m_window ? &m_child : nullptr;
}

void LyricsWindowServices::LayoutLyricPictures()
{
    if (m_window)
        m_window->LayoutLyricPictures();
}

void LyricsWindowServices::cmdVideo2_Click()
{
    if (m_window)
        m_window->cmdVideo2_Click();
}

void LyricsWindowServices::Unload_frmVideo2()
{
    if (m_window && m_window->Video2Loaded())
        m_window->frmVideo2->Unload();
}

void LyricsWindowServices::ClearHighlightRow()
{
    // A highlight row of 0 means no row is highlighted.
    m_renderer->rows.HighlightRow = 0;
}

void LyricsWindowServices::addKaraokeDesktop(const QString &name)
{
    if (m_window)
        m_window->addDesktop(name);
}

// Both pointers are kept, not owned. The info window's callback dereferences the song, so it must
// outlive any use of the callback.
void LyricsWindowServices::setSongInfoSources(const SongState *song, const SongChordSource *chords)
{
    m_song = song;
    m_chords = chords;
}

frmMidiInfo *LyricsWindowServices::midiInfo() const
{
    return m_midiInfo.data();
}

void LyricsWindowServices::frmMidiInfo_Show()
{
    if (!m_midiInfo) {
        frmMidiInfo::Sources sources;
        sources.lyricsFont = m_settings.KaraokeFont;
        sources.song = [this] {
            SongInfoText::Source source;
            if (m_song) {
                source.tagInfo = m_song->Mp3TagInfo;
                source.wordBoxLines = m_song->WordBoxLines;
            }
            source.chords = m_chords;
            source.title = m_window ? m_window->lblTitolo() : QString();
            // Lyric lines are counted from index 1, so slot 0 is skipped and LyricLineCount lines
            // are taken.
            source.lyricLines = lines.LyricLines.mid(1, lines.LyricLineCount);
            return source;
        };
        sources.songFile = [] {
            PlayerServices *player = neighbours().player;
            // With no player, the song file is empty.
            return player ? player->currentSong().file : QString();
        };
        m_midiInfo = new frmMidiInfo(std::move(sources));
    }
    m_midiInfo->show();
    m_midiInfo->raise();
    m_midiInfo->activateWindow();
}

void LyricsWindowServices::Unload_frmMidiInfo()
{
    if (m_midiInfo)
        m_midiInfo->closeWindow();
}
