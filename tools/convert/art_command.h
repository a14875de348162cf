#pragma once
// The commands of the character art, export (with every option, the picture
// on standard input too) and play. No Qt.

#include "tools/exit_code.h"

#include <cstdio>
#include <string>
#include <vector>

namespace vexmoro {

// arguments: the whole command line after the program's name ("export ...", "play ...").
ExitCode runArtCommand(const std::vector<std::string>& arguments, std::FILE* in, std::FILE* out, std::FILE* err);

} // namespace vexmoro
