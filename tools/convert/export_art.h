#pragma once
// vexmoro-convert export with the character-art options: --columns,
// --invert, --format text|html|ansi, --frame K, and the picture on
// standard input ("-").

#include "tools/exit_code.h"

#include <QByteArrayList>

#include <cstdio>

namespace vexmoro {

// args: the words after "export".
ExitCode runExportArt(const QByteArrayList& args, std::FILE* in, std::FILE* out, std::FILE* err);

} // namespace vexmoro
