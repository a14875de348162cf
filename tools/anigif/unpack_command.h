#pragma once
// anigif unpack FILE: prints the saved settings in a settings file, one
// "key: value" line each in the order written; byte arrays and pictures as
// their size.

#include "tools/anigif/anigif_tool.h"

namespace vexmoro {

ExitCode runUnpack(std::span<const std::string_view> args, std::FILE* out, std::FILE* err);

} // namespace vexmoro
