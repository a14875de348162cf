#pragma once
// The program's choice of Qt's window platform. On a Wayland session with
// XWayland the program runs as an X11 client, where its popup can keep its
// corner of the screen and stay above other windows; a platform the user
// names (-platform, QT_QPA_PLATFORM) is always kept.

#include <string_view>
#include <vector>

namespace vexmoro {

struct SessionDisplays {
    std::string_view qtPlatform;     // QT_QPA_PLATFORM
    std::string_view waylandDisplay; // WAYLAND_DISPLAY
    std::string_view x11Display;     // DISPLAY, set when XWayland serves the session
};

// True when the program should ask Qt for its xcb platform itself.
bool choosesXcb(const std::vector<std::string_view>& arguments, const SessionDisplays& displays);

// The session's displays, from the environment.
SessionDisplays sessionDisplays();

} // namespace vexmoro
