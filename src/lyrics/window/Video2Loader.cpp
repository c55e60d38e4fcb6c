/*
 * Holds a guarded pointer to the current frmVideo2 and builds a new one on Show when none is
 * loaded. Every other call is forwarded only while a window is loaded. The QPointer becomes null
 * once the window deletes itself, so isLoaded and window() then report nothing.
 */
#include "lyrics/window/Video2Loader.h"

#include "core/shortcuts/ShortcutKeyFilter.h"
#include "lyrics/window/frmVideo2.h"

Video2Loader::Video2Loader(DisplaySettings &settings, LyricRenderer &renderer, frmLyric &main)
    : m_settings(settings), m_renderer(renderer), m_main(main)
{
}

Video2Loader::~Video2Loader()
{
    // Deleting through data() does nothing when the window is already gone, because the QPointer
    // is null then.
    delete m_window.data();
}

bool Video2Loader::isLoaded() const
{
    return m_window && m_window->isLoaded();
}

frmVideo2 *Video2Loader::window() const
{
    return isLoaded() ? m_window.data() : nullptr;
}

void Video2Loader::Show()
{
    if (!isLoaded()) {
        m_window = new frmVideo2(m_settings, m_renderer, m_main);
        // The shortcut filter is installed before Form_Load runs, and the window is then shown and
        // raised whether it was just built or already loaded.
        ShortcutKeyFilter::install(m_window);
        m_window->Form_Load();
    }
    m_window->show();
    m_window->raise();
}

void Video2Loader::Unload()
{
    if (isLoaded())
        m_window->Unload();
}

void Video2Loader::PreparaPicVideo2()
{
    if (isLoaded())
        m_window->PreparaPicVideo2();
}

void Video2Loader::setHSNextLyr(int value)
{
    if (isLoaded())
        m_window->setHSNextLyr(value);
}

void Video2Loader::RelayoutLyricPictures()
{
    if (isLoaded())
        m_window->RelayoutLyricPictures();
}

KaraokeWindow *Video2Loader::karaokeWindow()
{
    return window();
}
