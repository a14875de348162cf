#pragma once
// anigif view FILE
// Opens a window that plays the GIF in the control's Qt widget, with keys
// for the playback commands and the Stretch and Mirrored modes, until the
// window is closed. The only anigif command that needs a display.

#include "tools/anigif/anigif_tool.h"

namespace vexmoro {

ExitCode runView(std::span<const std::string_view> args, std::FILE* out, std::FILE* err);

} // namespace vexmoro
