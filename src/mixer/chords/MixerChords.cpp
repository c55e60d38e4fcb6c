/*
 * Owns the chord symbols and the chord engine and manages the chords window's lifetime. The window
 * is created when the engine first asks for its view. The state's shown flag either shows it
 * inside the main frame's MDI area or unloads it. While the window is shown, the WidgetWindow
 * wrapping it is registered among the neighbours. LoadChords restores the engine's choices and
 * reads the chord table.
 */
#include "mixer/chords/MixerChords.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/MixerServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/shortcuts/ShortcutKeyFilter.h"
#include "mixer/MixerContext.h"
#include "mixer/chords/frmChords.h"
#include "platform/AppFolder.h"

#include <QMdiArea>
#include <QMdiSubWindow>

MixerChords::MixerChords(const DisplaySettings &display, const PlayerSettings &player)
    : m_player(player), m_engine(display)
{
    // The engine reaches its view only through this callback, so showing a result loads the window
    // if it is not loaded yet.
    m_engine.setView([this]() -> ChordView & { return window(); });
    ChordState &state = m_engine.state();
    QObject::connect(&state, &ChordState::shownChanged, &state,
                     [this](bool shown) { showWindow(shown); });
}

MixerChords::~MixerChords()
{
    if (neighbours().windows.frmChords == &m_frame)
        neighbours().windows.frmChords = nullptr;
    // A window placed in a sub-window is left to the MDI area; only a window shown on its own is
    // deleted here.
    if (m_window && !m_sub)
        delete m_window;
}

frmChords &MixerChords::window()
{
    if (!m_window) {
        m_window = new frmChords(m_engine, m_player);
        ShortcutKeyFilter::install(m_window);
        // The close box acts as the mixer's Chords button, so its flag and panel follow.
        m_window->onCloseBox = [] {
            if (MixerServices *mixer = neighbours().mixer)
                mixer->toggleChordWindow();
        };
        m_window->Form_Load();
    }
    return *m_window;
}

frmChords *MixerChords::loadedWindow() const
{
    return m_window;
}

void MixerChords::showWindow(bool shown)
{
    if (!shown) {
        if (neighbours().windows.frmChords == &m_frame)
            neighbours().windows.frmChords = nullptr;
        QWidget *outer = m_sub ? static_cast<QWidget *>(m_sub) : m_window.data();
        if (outer) {
            outer->hide();
            // deleteLater defers the deletion to the event loop. The QPointers then read null, and
            // the next show builds a fresh window.
            outer->deleteLater();
        }
        m_window = nullptr;
        m_sub = nullptr;
        m_frame.setWidget(nullptr);
        return;
    }
    frmChords &w = window();
    MainFrame *frame = neighbours().frame;
    // The window is added to the MDI area only once; without a main frame or MDI area it is shown
    // on its own.
    if (!m_sub && frame && frame->mdiArea()) {
        m_sub = frame->mdiArea()->addSubWindow(&w);
        m_sub->setWindowTitle(w.windowTitle());
    }
    QWidget *outer = m_sub ? static_cast<QWidget *>(m_sub) : &w;
    m_frame.setWidget(outer);
    outer->show();
    neighbours().windows.frmChords = &m_frame;
}

void MixerChords::LoadChords()
{
    m_engine.KeyboardOctave = 3;
    m_engine.KeyboardOctaves = 6;
    m_engine.state().setChannel(ChordState::Automatic);
    m_engine.state().setScanMode(-1);
    const QString path = AppFolder::findFile(AppFolder::path(), QStringLiteral("Chords.bin"));
    if (m_engine.table().load(path) == ChordTable::Load::Damaged)
        showStatusNotice(GetMessageText(MessageNumber::ChordTableDamaged).arg(path));
}
