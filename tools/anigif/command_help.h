#pragma once
// What `anigif --help` and `anigif COMMAND --help` print. The manual page is
// rendered from this output at build time, so it is the one place the
// commands are described.

#include <string_view>

namespace vexmoro {

// A command's description and its option lines, after its usage line; empty
// for a name that is not a command.
std::string_view commandHelp(std::string_view command);

// The words that ask for help instead of running a command.
bool isHelpWord(std::string_view word);

} // namespace vexmoro
