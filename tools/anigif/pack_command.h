#pragma once
// anigif pack FILE OUT: loads the GIF as a control being designed does and
// writes the control's saved settings to OUT, the file a host restores the
// control from (only "GIF" differs from the defaults).

#include "tools/anigif/anigif_tool.h"

namespace vexmoro {

ExitCode runPack(std::span<const std::string_view> args, std::FILE* out, std::FILE* err);

} // namespace vexmoro
