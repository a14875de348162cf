#pragma once
// anigif play FILE|URL [--seconds S] [--min-delay N] [--stepped-delay N] [--delay-animation N]
// Loads the GIF at run time into a control whose host keeps time on a virtual
// clock (an address through the control's remote load, read for real), plays
// it for S seconds of that clock (10 by default) at once, and prints every
// event as it comes, one line each:
//   <ms> RemoteLoadComplete <width> <height>   (host units: twips)
//   <ms> RemoteLoadFailure
//   <ms> FrameChanged <frame> <viaTimer: true|false>
//   <ms> LoopsEnded

#include "tools/anigif/anigif_tool.h"

namespace vexmoro {

ExitCode runPlay(std::span<const std::string_view> args, std::FILE* out, std::FILE* err);

} // namespace vexmoro
