#pragma once
// How anigif, which links no Qt, runs view and the play of an address: it
// execs anigif-qt with the same words, the same standard streams and the
// same environment, found beside it in the build tree and in the program
// folder once installed. A QtSide; it returns only when no anigif-qt starts.

#include "tools/anigif/anigif_tool.h"

namespace vexmoro {

inline constexpr const char* kQtProgram = "anigif-qt";

ExitCode execQtProgram(std::span<const std::string_view> arguments, std::FILE* out, std::FILE* err);

} // namespace vexmoro
