/*
 * Decides whether the program should ask Qt for its xcb platform, from the command-line words and
 * the three display variables that sessionDisplays reads from the environment.
 */
#include "main/window_platform.h"

#include <algorithm>
#include <cstdlib>

namespace vexmoro {
namespace {

std::string_view environment(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable gives an empty view, so choosesXcb treats unset and set-but-empty alike.
    return value != nullptr ? std::string_view(value) : std::string_view();
}

} // namespace

bool choosesXcb(const std::vector<std::string_view>& arguments, const SessionDisplays& displays)
{
    const bool platformNamed = std::any_of(arguments.begin(), arguments.end(), [](std::string_view word) {
        // Catches the option written alone, with its value as the next word, and written with '='
        // attached, with one or two dashes.
        return word == "-platform" || word == "--platform" || word.starts_with("-platform=")
               || word.starts_with("--platform=");
    });
    // Every condition must hold: no platform named anywhere, and both a Wayland and an X11 display
    // present.
    return !platformNamed && displays.qtPlatform.empty() && !displays.waylandDisplay.empty()
           && !displays.x11Display.empty();
}

SessionDisplays sessionDisplays()
{
    return {environment("QT_QPA_PLATFORM"), environment("WAYLAND_DISPLAY"), environment("DISPLAY")};
}

} // namespace vexmoro
