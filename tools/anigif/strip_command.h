#pragma once
// anigif strip FILE OUT.pgm: the frame strip of colour indices once every
// frame is decoded, as a binary PGM, top row first.

#include "tools/anigif/anigif_tool.h"

namespace vexmoro {

ExitCode runStrip(std::span<const std::string_view> args, std::FILE* out, std::FILE* err);

} // namespace vexmoro
