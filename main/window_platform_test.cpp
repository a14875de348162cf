// The platform the program asks Qt for: xcb only on a Wayland session that
// has XWayland, and never over the user's own choice.

#include "main/window_platform.h"

#include <gtest/gtest.h>

namespace vexmoro {
namespace {

TEST(WindowPlatform, XcbOnlyOnWaylandWithXWaylandAndNothingChosen)
{
    struct Case {
        const char* name;
        std::vector<std::string_view> arguments;
        SessionDisplays displays;
        bool xcb;
    };
    const Case cases[] = {
        {"Wayland with XWayland", {}, {"", "wayland-0", ":0"}, true},
        {"a picture named", {"art.png"}, {"", "wayland-0", ":0"}, true},
        {"Wayland without XWayland", {}, {"", "wayland-0", ""}, false},
        {"an X11 session", {}, {"", "", ":0"}, false},
        {"QT_QPA_PLATFORM chosen", {}, {"wayland", "wayland-0", ":0"}, false},
        {"-platform chosen", {"-platform", "wayland"}, {"", "wayland-0", ":0"}, false},
        {"--platform chosen", {"--platform", "offscreen"}, {"", "wayland-0", ":0"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(choosesXcb(c.arguments, c.displays), c.xcb) << c.name;
}

} // namespace
} // namespace vexmoro
