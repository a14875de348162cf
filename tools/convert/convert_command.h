#pragma once
// vexmoro-convert: the character art of a picture file without a window.
//   export IMAGE [-o FILE]                      the text that Save writes
//   export IMAGE|- [-o FILE] [--columns N] [--invert] [--format text|html|ansi] [--frame K]
//   preview IMAGE [--box W H] [--at COL ROW]    the preview text of one box
//   play GIF|- [--columns N] [--invert] [--color] [--loops N]   in the terminal
// Exit codes: 0 done, 1 output not written, 2 usage, 3 picture not read.
// No Qt: the help, the plain export and the preview read JPEG, PNG and GIF
// without it, other formats through the module of Qt's readers; the commands
// of the character-art options (art_command) live in a module of their own,
// loaded only when a command line needs them.

#include "tools/exit_code.h"

#include <cstdio>
#include <string>
#include <vector>

namespace vexmoro {

// Runs export with options, or play; arguments as for runConvert.
using ArtCommand = ExitCode (*)(const std::vector<std::string>& arguments, std::FILE* in, std::FILE* out,
                                std::FILE* err);

// The art commands from the module beside the program (vexmoro-convert-art.so).
ExitCode runArtFromModule(const std::vector<std::string>& arguments, std::FILE* in, std::FILE* out, std::FILE* err);

// arguments: the command line's words as bytes, the program's name left out.
// in: where "-" reads the picture from.
ExitCode runConvert(const std::vector<std::string>& arguments, std::FILE* in, std::FILE* out, std::FILE* err,
                    ArtCommand art = runArtFromModule);
ExitCode runConvert(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);

} // namespace vexmoro
