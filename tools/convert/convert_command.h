#pragma once
// vexmoro-convert: the character art of a picture file without a window.
//   export IMAGE [-o FILE]                      the text that Save writes
//   export IMAGE|- [-o FILE] [--columns N] [--invert] [--format text|html|ansi] [--frame K]
//   preview IMAGE [--box W H] [--at COL ROW]    the preview text of one box
//   play GIF|- [--columns N] [--invert] [--color] [--loops N]   in the terminal
// Exit codes: 0 done, 1 output not written, 2 usage, 3 picture not read.
// No Qt, so it starts as a C tool does: JPEG, PNG and GIF have readers of
// their own, other formats come through the module of Qt's readers, loaded
// only for such a picture. export and play are art_command's.

#include "tools/exit_code.h"

#include <cstdio>
#include <string>
#include <vector>

namespace vexmoro {

// arguments: the command line's words as bytes, the program's name left out.
// in: where "-" reads the picture from.
ExitCode runConvert(const std::vector<std::string>& arguments, std::FILE* in, std::FILE* out, std::FILE* err);
ExitCode runConvert(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);

} // namespace vexmoro
