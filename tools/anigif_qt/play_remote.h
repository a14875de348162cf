#pragma once
// The Qt side of anigif play: an address read with the program's own remote
// reader (Qt Network), on an event loop of its own.

#include <string>

namespace anigif {
class MemoryHost;
class ucAniGIF;
} // namespace anigif

namespace vexmoro {

// Reads the address, waiting for it, and hands the outcome to the control as
// its host's reader would. A RemoteLoader: gives the reader's reason (UTF-8)
// when the read failed.
std::string loadRemote(anigif::MemoryHost& host, anigif::ucAniGIF& control, const std::string& url);

} // namespace vexmoro
