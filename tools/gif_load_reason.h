#pragma once
// Why the control did not load a GIF, in the words both tools print after
// the file's name: anigif ("anigif: NAME: REASON") and vexmoro-convert's
// --frame and play ("cannot read NAME: REASON"). Without Qt.

#include "anigif/render/frame_surfaces.h"
#include <anigif/control_types.h>

#include <string>

namespace vexmoro {

inline std::string gifLoadReason(const anigif::LoadResult& result)
{
    constexpr std::int64_t kMiB = 1024 * 1024;
    switch (result.failure.value_or(anigif::LoadFailure::OutOfMemory)) {
    case anigif::LoadFailure::NoBytes:
        return "cannot read the file, or it is empty";
    case anigif::LoadFailure::NotAGif:
    case anigif::LoadFailure::NoColorTable:
        return "not a GIF with at least one complete frame";
    case anigif::LoadFailure::OverBudget:
        return "its " + std::to_string(result.extentWidth) + " x " + std::to_string(result.extentHeight)
               + " pixel extent needs " + std::to_string((result.bytesNeeded + kMiB - 1) / kMiB)
               + " MiB of surfaces, more than the " + std::to_string(anigif::kGifSurfaceBudget / kMiB)
               + " MiB a GIF may use";
    case anigif::LoadFailure::OutOfMemory:
        break;
    }
    return "the GIF does not load";
}

} // namespace vexmoro
