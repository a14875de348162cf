#pragma once
// A GIF held as a running program's control holds it: every frame decoded
// onto the strip during the load, no client area. The commands that read the
// strip start from it; they use the control read-only. Owns both the control
// and its off-screen host.

#include "anigif/control/memory_host.h"
#include "anigif/control/uc_ani_gif.h"

#include <cstdio>
#include <string>

namespace vexmoro {

class RunTimeGif {
public:
    RunTimeGif();
    RunTimeGif(const RunTimeGif&) = delete;
    RunTimeGif& operator=(const RunTimeGif&) = delete;

    // False, with a message on err, when the file does not load.
    bool load(const std::string& fileName, std::FILE* err);
    const anigif::ucAniGIF& control() const noexcept { return m_control; }

private:
    anigif::MemoryHost m_host;
    anigif::ucAniGIF m_control;
};

} // namespace vexmoro
