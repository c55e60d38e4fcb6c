/*
 * Routes the key presses and drops shared by the lyrics windows to the library, main frame and
 * player. Each of these is looked up through neighbours() at call time and skipped when it is
 * absent, but the event still counts as handled.
 */
#include "lyrics/window/LyricWindowKeys.h"

#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/PlayerServices.h"
#include "core/neighbours/SharedState.h"
#include "lyrics/render/LyricRenderer.h"

#include <QDropEvent>
#include <QKeyEvent>

namespace {
constexpr int QuickSelectMenuItem = 6; // the database menu's quick select
}

bool HandleSongListKey(const QKeyEvent &event, LyricRenderer &renderer)
{
    // Only Shift, Ctrl and Alt are compared, so other modifiers such as keypad or meta do not stop
    // a match.
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    LibraryServices *library = neighbours().library;
    const int key = event.key();
    // F2 is consumed even when no library is attached.
    if (key == Qt::Key_F2 && modifiers == Qt::NoModifier) {
        if (library)
            library->ShowSongList();
        return true;
    }
    // Everything below needs Ctrl alone and an open database, so Ctrl+Shift+S and keys without a
    // database fall through as unhandled.
    if (modifiers != Qt::ControlModifier || sharedState().library.DatabaseName.isEmpty())
        return false;
    if (key == Qt::Key_S) {
        if (MainFrame *frame = neighbours().frame)
            frame->mnupData_Click(QuickSelectMenuItem);
        return true;
    }
    // Key codes 48 to 90 run from Qt's Key_0 to Key_Z, and the code itself is passed on as the
    // query's character.
    if (key >= 48 && key <= 90) {
        if (library)
            library->SelectQueryByKey(QChar(key));
        // ShowSongScreen is a callable on the renderer, and it is called only when set and only in
        // full screen, after the query is picked.
        if (sharedState().lyrics.LyricFullScreen && renderer.ShowSongScreen)
            renderer.ShowSongScreen();
        return true;
    }
    return false;
}

void HandDropToPlayer(QDropEvent &event)
{
    if (PlayerServices *player = neighbours().player)
        player->Form_OLEDragDrop(event.mimeData(), int(event.dropAction()), 0, 0,
                                 event.position().x(), event.position().y());
    // The drop is accepted whether or not a player took it.
    event.acceptProposedAction();
}
