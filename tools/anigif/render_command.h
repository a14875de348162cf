#pragma once
// anigif render FILE OUTDIR [--client WxH] [--stretch N] [--mirror N]
//   [--offset X Y] [--solid 0xBBGGRR] [--background 0xRRGGBB] [--format png|ppm]
// Loads the GIF at run time with every frame decoded at once, then draws
// frames 1 to FrameCount in turn as the control paints them, each into the
// client area cleared to the background, one image per frame
// (frame-001.png, ...). The client defaults to the GIF's extent, Stretch to
// 1, the background to white.

#include "tools/anigif/anigif_tool.h"

namespace vexmoro {

ExitCode runRender(std::span<const std::string_view> args, std::FILE* out, std::FILE* err);

} // namespace vexmoro
