#pragma once
// vexmoro-convert export with the character-art options: --columns,
// --invert, --format text|html|ansi, --frame K, and the picture on
// standard input ("-").

#include "tools/exit_code.h"

#include <cstdio>
#include <string>
#include <vector>

namespace vexmoro {

// args: the words after "export".
ExitCode runExportArt(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err);

} // namespace vexmoro
