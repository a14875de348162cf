#pragma once
// vexmoro-convert play: an animated GIF played in the terminal as character
// art, every frame as the ucAniGIF control composes it and at its timing.
// It draws on the alternate screen with the cursor hidden, writes only the
// cells that changed, follows resizes, and gives the terminal back as it was
// on every way out (the last pass, q, Ctrl+C, SIGTERM, SIGHUP). A signal
// that ends it is raised again once the terminal is restored, so the caller
// sees it die of that signal.

#include "tools/exit_code.h"

#include <string>
#include <vector>

#include <cstdio>

namespace vexmoro {

// args: the words after "play"; in: where "-" reads the GIF from; out must
// be a terminal.
ExitCode runPlay(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err);

} // namespace vexmoro
