#pragma once
// The anigif commands that need Qt: view (a window) and play of an address
// (the network reader). The program anigif-qt runs them, exec'd by anigif;
// the tests call them in-process. A QtSide.

#include "tools/anigif/anigif_tool.h"

namespace vexmoro {

// arguments: the command's name first.
ExitCode runQtSide(std::span<const std::string_view> arguments, std::FILE* out, std::FILE* err);

} // namespace vexmoro
