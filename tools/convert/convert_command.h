#pragma once
// vexmoro-convert: the character art of a picture file without a window.
//   export IMAGE [-o FILE]                      the text that Save writes
//   preview IMAGE [--box W H] [--at COL ROW]    the preview text of one box
// Exit codes: 0 done, 1 output not written, 2 usage, 3 picture not read.

#include <QString>
#include <QStringList>

#include <cstdio>

namespace vexmoro {

enum class ExitCode : int { Ok = 0, WriteFailed = 1, Usage = 2, PictureUnreadable = 3 };

ExitCode runConvert(const QStringList& arguments, std::FILE* out, std::FILE* err);

} // namespace vexmoro
