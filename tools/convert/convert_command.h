#pragma once
// vexmoro-convert: the character art of a picture file without a window.
//   export IMAGE [-o FILE]                      the text that Save writes
//   preview IMAGE [--box W H] [--at COL ROW]    the preview text of one box
// Exit codes: 0 done, 1 output not written, 2 usage, 3 picture not read.
// No Qt: JPEG, PNG and GIF are read without it, other formats through the
// module of Qt's readers, loaded only for them.

#include "tools/exit_code.h"

#include <cstdio>
#include <string>
#include <vector>

namespace vexmoro {

// arguments: the command line's words as bytes, the program's name left out.
ExitCode runConvert(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);

} // namespace vexmoro
