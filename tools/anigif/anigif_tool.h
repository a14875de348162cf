#pragma once
// anigif: the animated-GIF control's records and pictures without a window.
// One command per file; a command takes the words after its name.
// Exit codes: 0 done, 1 output not written, 2 usage, 3 the GIF does not load.
// The commands here link no Qt, so they start as a C tool does; the two that
// need it (view, and play of an address) are handed to the Qt side.

#include "tools/exit_code.h"

#include <cstdio>
#include <span>
#include <string_view>

namespace vexmoro {

// Runs a command that needs Qt; arguments: the command's name first.
using QtSide = ExitCode (*)(std::span<const std::string_view> arguments, std::FILE* out, std::FILE* err);

enum class QtUse { Never, Always, ForAnAddress };

struct ToolCommand {
    std::string_view name;
    std::string_view usage; // the arguments after the name
    // Null for a command of the Qt side only.
    ExitCode (*run)(std::span<const std::string_view> args, std::FILE* out, std::FILE* err);
    QtUse qt = QtUse::Never;
};

// arguments: the command's name first. qtSide runs what needs Qt.
ExitCode runAnigif(std::span<const std::string_view> arguments, std::FILE* out, std::FILE* err, QtSide qtSide);

} // namespace vexmoro
