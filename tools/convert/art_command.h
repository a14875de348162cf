#pragma once
// The commands of the character-art options, export with --columns,
// --invert, --format, --frame or standard input, and play: Qt's side of
// vexmoro-convert, linked into the tests and built as the module the
// program loads for such a command line (art_module.cpp).

#include "tools/exit_code.h"

#include <cstdio>
#include <string>
#include <vector>

namespace vexmoro {

// arguments: the whole command line after the program's name ("export ...", "play ...").
ExitCode runArtCommand(const std::vector<std::string>& arguments, std::FILE* in, std::FILE* out, std::FILE* err);

} // namespace vexmoro
