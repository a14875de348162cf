#pragma once
// anigif info FILE: the records of a GIF right after parsing, as JSON. A GIF
// cut at the frame limit also says how many images were left out ("framesDropped").

#include "tools/anigif/anigif_tool.h"

namespace vexmoro {

ExitCode runInfo(std::span<const std::string_view> args, std::FILE* out, std::FILE* err);

} // namespace vexmoro
