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

#include <string>

namespace anigif {
class MemoryHost;
class ucAniGIF;
} // namespace anigif

namespace vexmoro {

// Reads an address into the control through its remote load, for real,
// waiting for the outcome; gives the reader's reason (UTF-8) when the read
// failed, otherwise nothing.
using RemoteLoader = std::string (*)(anigif::MemoryHost& host, anigif::ucAniGIF& control, const std::string& url);

// An address (http://, https://, file://) rather than a file's name.
bool isAddress(std::string_view target);

// remote: how an address is read; null where no reader is linked.
ExitCode runPlay(std::span<const std::string_view> args, std::FILE* out, std::FILE* err, RemoteLoader remote);

} // namespace vexmoro
