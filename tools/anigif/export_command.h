#pragma once
// anigif export FILE K OUT.gif: frame K of the GIF, as a running program's
// control holds it, re-encoded as the one-frame GIF that reading AnimatedGIF
// gives, byte for byte.

#include "tools/anigif/anigif_tool.h"

namespace vexmoro {

ExitCode runExport(std::span<const std::string_view> args, std::FILE* out, std::FILE* err);

} // namespace vexmoro
