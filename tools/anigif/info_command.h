#pragma once
// anigif info FILE: the records of a GIF right after parsing, as JSON.

#include "tools/anigif/anigif_tool.h"

namespace vexmoro {

ExitCode runInfo(std::span<const std::string_view> args, std::FILE* out, std::FILE* err);

} // namespace vexmoro
