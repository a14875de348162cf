#pragma once
// anigif: the animated-GIF control's records and pictures without a window.
// One command per file; a command takes the words after its name.
// Exit codes: 0 done, 1 output not written, 2 usage, 3 the GIF does not load.

#include "tools/exit_code.h"

#include <cstdio>
#include <span>
#include <string_view>

namespace vexmoro {

struct ToolCommand {
    std::string_view name;
    std::string_view usage; // the arguments after the name
    ExitCode (*run)(std::span<const std::string_view> args, std::FILE* out, std::FILE* err);
};

// arguments: the command's name first.
ExitCode runAnigif(std::span<const std::string_view> arguments, std::FILE* out, std::FILE* err);

} // namespace vexmoro
