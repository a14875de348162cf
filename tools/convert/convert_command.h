#pragma once
// vexmoro-convert: the character art of a picture file without a window.
//   export IMAGE [-o FILE]                      the text that Save writes
//   export IMAGE|- [-o FILE] [--columns N] [--invert] [--format text|html|ansi] [--frame K]
//   preview IMAGE [--box W H] [--at COL ROW]    the preview text of one box
//   play GIF|- [--columns N] [--invert] [--color] [--loops N]   in the terminal
// Exit codes: 0 done, 1 output not written, 2 usage, 3 picture not read.

#include "tools/exit_code.h"

#include <QByteArrayList>

#include <cstdio>

namespace vexmoro {

// arguments: the command line's words as bytes, the program's name left out.
// in: where "-" reads the picture from.
ExitCode runConvert(const QByteArrayList& arguments, std::FILE* in, std::FILE* out, std::FILE* err);
ExitCode runConvert(const QByteArrayList& arguments, std::FILE* out, std::FILE* err);

} // namespace vexmoro
