#include "popup/popup_window_hints.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace vexmoro {
namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

} // namespace

PopupDesktop popupDesktop()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return PopupDesktop::Other;
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? PopupDesktop::X11 : PopupDesktop::XWayland;
}

Qt::WindowFlags popupWindowFlags(PopupDesktop desktop)
{
    const Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    // An unmanaged window stays where it is put and is never listed by a
    // task bar; it still takes clicks. As a tool window it would be tied to
    // Qt's hidden leader window, which XWayland's window manager places it by.
    if (desktop == PopupDesktop::XWayland)
        return flags | Qt::BypassWindowManagerHint;
    return flags | Qt::Tool;
}

void keepOffTaskBar(QWidget& window)
{
    // The offscreen platform may hold an X11 interface too, without a connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (popupDesktop() == PopupDesktop::Other || connection == nullptr || window.isVisible())
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    // Qt keeps the states it finds on the window when it adds its own (keep-above) at mapping.
    const std::array<xcb_atom_t, 2> states{internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                           internAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, internAtom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM,
                        32, static_cast<std::uint32_t>(states.size()), states.data());
    xcb_flush(connection);
}

} // namespace vexmoro
