#pragma once
// How the popup asks the desktop to keep it in its corner, above the other
// windows and off the task bar. Under an X11 window manager it is a managed
// tool window that says so in its state; under XWayland the compositor's
// window manager ignores keep-above and places tool windows by Qt's hidden
// leader window, so there it bypasses the window manager and places itself.

#include <qnamespace.h>

class QWidget;

namespace vexmoro {

enum class PopupDesktop {
    X11,      // an X server with its own window manager
    XWayland, // X11 clients of a Wayland compositor
    Other,    // Wayland itself, or a platform without windows on a screen
};

// The desktop the application's windows are on.
PopupDesktop popupDesktop();

Qt::WindowFlags popupWindowFlags(PopupDesktop desktop);

// Makes the window's native window and marks it to be left off the task bar
// and the pager: the window must not be shown yet, so that the window
// manager reads the marks when it maps it.
void keepOffTaskBar(QWidget& window);

} // namespace vexmoro
