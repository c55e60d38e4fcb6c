/*
 * Asks the X server, over the application's XCB connection, for the pointer's modifier mask and
 * reads the Lock bit from it; each failed step answers nothing instead of false.
 */
#include "platform/ui/KeyLocks.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

std::optional<bool> capsLockOn()
{
    const auto *x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    // No X11 connection, as under Wayland or the offscreen platform, means the state is unknown,
    // not off.
    if (!connection)
        return std::nullopt;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return std::nullopt;
    // The pointer query answers the modifiers in force, the locked ones among them.
    const std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr),
        &std::free);
    if (!reply)
        return std::nullopt;
    return (reply->mask & XCB_MOD_MASK_LOCK) != 0;
}
